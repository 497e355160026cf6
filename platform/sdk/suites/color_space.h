// The host's "AI Color Space Suite", version 7: the colour spaces that colour samples are converted
// between (see the colour conversion suite).
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct ColorSpaceOpaque;
using ColorSpaceHandle = ColorSpaceOpaque*;

// The families of colour space; a sample of each is its channels, as floats in 0..1, in this order.
enum ColorSpaceFamily : int32_t {
  kColorSpaceRGB = 1,   // red, green, blue
  kColorSpaceCMYK = 2,  // cyan, magenta, yellow, black
};

struct ColorSpaceSuite {
  static constexpr char kName[] = "AI Color Space Suite";
  static constexpr int32_t kVersion = 7;

  // A new colour space of the family, held until it is released. kBadParameter for another family.
  ErrorCode (*newColorSpace)(int32_t family, ColorSpaceHandle* space);
  // Gives a space back; kBadHandle for one the host did not hand out or has taken back.
  ErrorCode (*releaseColorSpace)(ColorSpaceHandle space);
};

}  // namespace sdk
