// The host's "AI Paint Style Suite", version 10.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct PaintStyleSuite {
  static constexpr char kName[] = "AI Paint Style Suite";
  static constexpr int32_t kVersion = 10;
};

}  // namespace sdk
