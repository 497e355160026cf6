// The host's "AI Transform Art Suite", version 3: moving, turning and scaling art by a matrix.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

// What a transformation changes, combined as bits.
enum TransformOption : int32_t {
  kTransformObjects = 0x1,    // the art's geometry
  kTransformGradients = 0x2,  // fill and stroke gradient paint
  kTransformFillPatterns = 0x4,
  kTransformStrokePatterns = 0x8,
  kTransformLines = 0x10,     // stroke widths, multiplied by the line scale
  kTransformChildren = 0x400, // the leaves of groups and compound paths one by one
};

struct TransformArtSuite {
  static constexpr char kName[] = "AI Transform Art Suite";
  static constexpr int32_t kVersion = 3;

  // Transforms the art and its contents by `matrix`; option bits the host does not know are
  // ignored.
  ErrorCode (*transformArt)(ArtHandle art, const RealMatrix* matrix, Real lineScale, int32_t options);
};

}  // namespace sdk
