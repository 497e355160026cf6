// The host's "AI Real Bezier Suite", version 4.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct RealBezierSuite {
  static constexpr char kName[] = "AI Real Bezier Suite";
  static constexpr int32_t kVersion = 4;
};

}  // namespace sdk
