// The host's "AI Paint Style Suite", version 10 (optional).
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct PaintStyleSuite {
  static constexpr char kName[] = "AI Paint Style Suite";
  static constexpr int32_t kVersion = 10;

  // Brings the art's appearance up to date with the paint just written into its path style.
  ErrorCode (*refreshArtPaint)(ArtHandle art, int32_t options);
};

}  // namespace sdk
