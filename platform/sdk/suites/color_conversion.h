// The host's "AI Color Conversion Suite", version 10: colour samples from one colour space into
// another.
#pragma once

#include <cstdint>

#include "platform/sdk/suites/color_space.h"
#include "platform/sdk/types.h"

namespace sdk {

// What a conversion is for.
enum ColorConversionOption : int32_t {
  kConvertForDisplay = 1,  // a colour to draw on the screen
};

struct ColorConversionSuite {
  static constexpr char kName[] = "AI Color Conversion Suite";
  static constexpr int32_t kVersion = 10;

  // Converts one colour: `source` holds the channels of `sourceSpace`, `target` receives those of
  // `targetSpace`. kBadHandle for a space that is not held; kBadParameter for a sample that is not
  // finite, an option other than kConvertForDisplay, or a pair of families the host does not
  // convert between (the target is then left alone).
  ErrorCode (*convertSamples)(ColorSpaceHandle sourceSpace, const float* source, ColorSpaceHandle targetSpace,
                              float* target, int32_t option);
};

}  // namespace sdk
