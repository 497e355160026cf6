/*
 * Creates placed or raster art that holds shared pixels under a matrix, and reads that image and
 * matrix back. newImage checks the type, the pixels and every number before it places and creates
 * the record, so a rejected image adds nothing; both readers fail with a bad parameter on art that
 * is not an image.
 */
#include <cmath>
#include <memory>
#include <utility>

#include "platform/host/doc/document.h"
#include "platform/host/doc/document_state.h"

namespace host::doc {

// ---- Images

ArtHandle Document::newImage(ArtType type, std::shared_ptr<const Image> image, const sdk::RealMatrix& matrix,
                             PaintOrder order, ArtHandle reference) {
  if ((type != ArtType::kPlaced && type != ArtType::kRaster) || !image)
    fail(sdk::kBadParameter, "an image is placed or raster art with its pixels");
  requireFinite(isFinite(matrix) && std::isfinite(image->x) && std::isfinite(image->y) &&
                    std::isfinite(image->width) && std::isfinite(image->height),
                "an image's rectangle and matrix");
  Impl::Place place = impl_->placement(type, order, reference);
  Id id = impl_->create(type, place.parent, place.before);
  // The extras are filled before notifyEdit, so what is told of the edit already sees the image
  // and its matrix.
  ArtExtras& extras = impl_->edit(id).extras.forWrite();
  extras.image = std::move(image);
  extras.matrix = matrix;
  impl_->notifyEdit(id);
  return toHandle<ArtHandle>(id);
}

std::shared_ptr<const Image> Document::sharedImage(ArtHandle art) const {
  const ArtRecord& record = impl_->get(art);
  if (!record.isImage()) fail(sdk::kBadParameter, "the art is no image");
  return record.extras.get().image;
}

// The reference is into the image the record shares, not into a copy.
const Image& Document::image(ArtHandle art) const { return *sharedImage(art); }

sdk::RealMatrix Document::imageMatrix(ArtHandle art) const {
  const ArtRecord& record = impl_->get(art);
  if (!record.isImage()) fail(sdk::kBadParameter, "the art is no image");
  return record.extras.get().matrix;
}

}  // namespace host::doc
