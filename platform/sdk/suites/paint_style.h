// The host's "AI Paint Style Suite", version 10 (optional).
#pragma once

#include <cstdint>

#include "platform/sdk/suites/path_style.h"
#include "platform/sdk/types.h"

namespace sdk {

struct PaintStyleSuite {
  static constexpr char kName[] = "AI Paint Style Suite";
  static constexpr int32_t kVersion = 10;

  // Brings the art's appearance up to date with the paint just written into its path style.
  ErrorCode (*refreshArtPaint)(ArtHandle art, int32_t options);
  // The colour picker: starts on `color` (its kind gives the colour model) and, when the user
  // accepts, answers the picked colour in it.
  ErrorCode (*pickColor)(Color* color, bool* accepted);
};

}  // namespace sdk
