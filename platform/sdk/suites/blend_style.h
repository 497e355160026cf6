// The host's "AI Blend Style Suite", version 5.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct BlendStyleSuite {
  static constexpr char kName[] = "AI Blend Style Suite";
  static constexpr int32_t kVersion = 5;
};

}  // namespace sdk
