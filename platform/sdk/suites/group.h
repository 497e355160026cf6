// The host's "AI Group Suite", version 5.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct GroupSuite {
  static constexpr char kName[] = "AI Group Suite";
  static constexpr int32_t kVersion = 5;
};

}  // namespace sdk
