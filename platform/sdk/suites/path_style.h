// The host's "AI Path Style Suite", version 14.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct PathStyleSuite {
  static constexpr char kName[] = "AI Path Style Suite";
  static constexpr int32_t kVersion = 14;
};

}  // namespace sdk
