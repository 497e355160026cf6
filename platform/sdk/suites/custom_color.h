// The host's "AI Custom Color Suite", version 8.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct CustomColorSuite {
  static constexpr char kName[] = "AI Custom Color Suite";
  static constexpr int32_t kVersion = 8;
};

}  // namespace sdk
