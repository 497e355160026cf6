// The host's "AI Runtime Suite", version 14.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct RuntimeSuite {
  static constexpr char kName[] = "AI Runtime Suite";
  static constexpr int32_t kVersion = 14;
};

}  // namespace sdk
