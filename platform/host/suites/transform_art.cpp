#include "platform/host/suites/transform_art.h"

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

// Leaves and whole containers come to the same here: the document transforms a container by
// transforming everything in it.
sdk::ErrorCode transformArt(sdk::ArtHandle art, const sdk::RealMatrix* matrix, sdk::Real lineScale, int32_t options) {
  if (matrix == nullptr) return sdk::kBadParameter;
  const doc::PaintToMove paint{.gradients = (options & sdk::kTransformGradients) != 0,
                                .fillPatterns = (options & sdk::kTransformFillPatterns) != 0,
                                .strokePatterns = (options & sdk::kTransformStrokePatterns) != 0};
  const double strokeScale = (options & sdk::kTransformLines) != 0 ? lineScale : 1.0;
  return withDocument([&](doc::Document& d) {
    // Geometry and paint are checked together before either moves: a transform that fails leaves both.
    if ((options & sdk::kTransformObjects) != 0)
      d.transform(art, *matrix, strokeScale, paint);
    else if (paint.any())
      d.transformPaint(art, *matrix, paint);
  });
}

constexpr sdk::TransformArtSuite kTransformArtSuite{transformArt};

}  // namespace

const sdk::TransformArtSuite& transformArtSuiteTable() { return kTransformArtSuite; }

}  // namespace host
