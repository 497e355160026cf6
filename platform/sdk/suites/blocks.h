// The host's "SP Blocks Suite", version 2.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct BlocksSuite {
  static constexpr char kName[] = "SP Blocks Suite";
  static constexpr int32_t kVersion = 2;
};

}  // namespace sdk
