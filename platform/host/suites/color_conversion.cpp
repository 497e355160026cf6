#include "platform/host/suites/color_conversion.h"

#include <algorithm>
#include <cmath>

#include "platform/host/suites/color_space.h"

namespace host {
namespace {

// Without colour management: the same four-colour to RGB mapping as the host draws paint with
// (io/paint.cpp); each channel is held to 0..1 first.
sdk::ErrorCode convertSamples(sdk::ColorSpaceHandle sourceSpace, const float* source, sdk::ColorSpaceHandle targetSpace,
                              float* target, int32_t option) {
  const std::optional<sdk::ColorSpaceFamily> from = colorSpaceFamily(sourceSpace);
  const std::optional<sdk::ColorSpaceFamily> to = colorSpaceFamily(targetSpace);
  if (!from || !to) return sdk::kBadHandle;
  if (source == nullptr || target == nullptr || option != sdk::kConvertForDisplay) return sdk::kBadParameter;
  if (*from != sdk::kColorSpaceCMYK || *to != sdk::kColorSpaceRGB) return sdk::kBadParameter;
  float cmyk[4];
  for (int k = 0; k < 4; ++k) {
    if (!std::isfinite(source[k])) return sdk::kBadParameter;
    cmyk[k] = std::clamp(source[k], 0.0f, 1.0f);
  }
  for (int k = 0; k < 3; ++k) target[k] = (1 - cmyk[k]) * (1 - cmyk[3]);
  return sdk::kNoError;
}

constexpr sdk::ColorConversionSuite kColorConversionSuite{convertSamples};

}  // namespace

const sdk::ColorConversionSuite& colorConversionSuiteTable() { return kColorConversionSuite; }

}  // namespace host
