// The host's "AI Real Math Suite", version 5.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct RealMathSuite {
  static constexpr char kName[] = "AI Real Math Suite";
  static constexpr int32_t kVersion = 5;
};

}  // namespace sdk
