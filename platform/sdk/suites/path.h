// The host's "AI Path Suite", version 13.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct PathSuite {
  static constexpr char kName[] = "AI Path Suite";
  static constexpr int32_t kVersion = 13;
};

}  // namespace sdk
