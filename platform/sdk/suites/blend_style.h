// The host's "AI Blend Style Suite", version 5: the opacity of art.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct BlendStyleSuite {
  static constexpr char kName[] = "AI Blend Style Suite";
  static constexpr int32_t kVersion = 5;

  // 0 transparent to 1 opaque; a number beyond that range is brought into it, NaN is refused
  // with kBadParameter.
  ErrorCode (*getOpacity)(ArtHandle art, Real* opacity);
  ErrorCode (*setOpacity)(ArtHandle art, Real opacity);
};

}  // namespace sdk
