// The pixels of placed and raster art: their encoded bytes (a data URL's, or a linked file's)
// decoded for drawing, within bounds that keep a small file from asking for much memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <cairo.h>

#include "platform/host/doc/image.h"
#include "platform/sdk/types.h"

namespace host::io {

// Decoded, an image of this many pixels takes 256 MB.
inline constexpr uint64_t kMaxImagePixels = uint64_t{1} << 26;
// A linked file is read into the document up to this size.
inline constexpr uint64_t kMaxLinkedImageBytes = uint64_t{1} << 28;

using ImageSurface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

struct DecodedImage {
  ImageSurface surface{nullptr, cairo_surface_destroy};
  // Where there are no pixels, the kind of images it is among, as a warning names them.
  const char* problem = nullptr;
};

// The PNG's pixels; a surface in an error state for bytes that are none, or damaged.
ImageSurface pngSurface(std::string_view png);

// Whether an image's link is a data URL, which holds its pixels (raster art), rather than a file's.
bool isDataUrl(std::string_view href);

// The image's pixels: those of its data URL, else its linked bytes.
DecodedImage decodeImage(const doc::Image& image);

// Draws images into their rectangles as SVG fits them. The copies of an image, drawn one after
// another, decode it once; only the last one decoded is kept, as one may take 256 MB.
class ImageDrawer {
 public:
  // `matrix` places the image's own space in the user space of `cr`. An image that cannot be
  // decoded draws nothing.
  void draw(cairo_t* cr, const std::shared_ptr<const doc::Image>& image, const sdk::RealMatrix& matrix);

 private:
  std::shared_ptr<const doc::Image> image_;  // the last decoded
  ImageSurface pixels_{nullptr, cairo_surface_destroy};
};

}  // namespace host::io
