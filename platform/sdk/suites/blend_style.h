// The host's "AI Blend Style Suite", version 5.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct BlendStyleSuite {
  static constexpr char kName[] = "AI Blend Style Suite";
  static constexpr int32_t kVersion = 5;

  // The art's opacity, 0 (transparent) to 1.
  ErrorCode (*getOpacity)(ArtHandle art, Real* opacity);
  // Sets it; a value outside 0..1 is brought into it, one that is not a number refused.
  ErrorCode (*setOpacity)(ArtHandle art, Real opacity);
};

}  // namespace sdk
