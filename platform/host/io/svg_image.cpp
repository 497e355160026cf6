#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/host/io/files.h"
#include "platform/host/io/image_pixels.h"
#include "platform/host/io/svg_reading.h"

namespace host::io::svgreader {

// An <image>: raster art of the pixels a data URL holds, or placed art of a linked file that a
// <use> could show (read when the file is opened; one it may not read is kept, and draws nothing).
// Either keeps its rectangle, its fitting and its link as the file gives them; pixels that cannot be
// drawn are kept too, and named in a warning. Its copies through <use> share one image.
ArtHandle SvgReader::readImage(Node node, const Context& context, ArtHandle container) {
  const std::string_view href = hrefOf(node);
  if (href.empty()) return nullptr;  // it shows nothing
  const double fontSize = context.style.fontSize;
  doc::Image placement;
  placement.x = lengthAttribute(node, "x", fontSize);
  placement.y = lengthAttribute(node, "y", fontSize);
  placement.width = lengthAttribute(node, "width", fontSize);
  placement.height = lengthAttribute(node, "height", fontSize);
  const bool sized = node.attribute("width") && node.attribute("height");
  placement.preserveAspectRatio = std::string(trim(node.attribute("preserveAspectRatio").value()));
  const ArtType type = isDataUrl(href) ? ArtType::kRaster : ArtType::kPlaced;
  std::shared_ptr<const doc::Image>& made = images_[node.key()];
  // What the element makes again where a <use> shows it in the same place.
  const auto madeAlike = [&](const doc::Image& image) {
    return image.x == placement.x && image.y == placement.y && image.preserveAspectRatio == placement.preserveAspectRatio &&
           (!node.attribute("width") || image.width == placement.width) &&
           (!node.attribute("height") || image.height == placement.height);
  };
  if (!made || !madeAlike(*made)) {
    const auto note = [&](const std::string& what) { ++leftOut_[what + ", kept and drawn as nothing"]; };
    placement.href = std::string(href);
    // Whether there are bytes to decode: a data URL's, or the linked file's.
    const bool bytes = type == ArtType::kRaster || [&] {
      const auto allowed = files_.allowed(folderOf(node), href);
      if (const auto* why = std::get_if<const char*>(&allowed)) {
        note(std::string("<image>") + *why);
        return false;
      }
      const std::filesystem::path& path = std::get<std::filesystem::path>(allowed);
      std::error_code failed;
      if (std::filesystem::file_size(path, failed) > kMaxLinkedImageBytes && !failed) {
        note("<image> of files larger than 256 MB");
        return false;
      }
      try {
        const FileBytes read = readFileBytes(path);
        placement.linked.assign(read.bytes.get(), read.bytes.get() + read.size);
        return true;
      } catch (const FileError&) {
        note(std::string("<image>") + OtherFiles::kUnreadable);
        return false;
      }
    }();
    const DecodedImage pixels = bytes ? decodeImage(placement) : DecodedImage{};
    if (pixels.problem) note(pixels.problem);
    // Without a width or height, the image's own size in pixels, or its shape at the one given.
    if (!sized && pixels.surface) {
      const double width = cairo_image_surface_get_width(pixels.surface.get());
      const double height = cairo_image_surface_get_height(pixels.surface.get());
      if (node.attribute("width")) placement.height = placement.width * height / width;
      else if (node.attribute("height")) placement.width = placement.height * width / height;
      else placement.width = width, placement.height = height;
    }
    made = std::make_shared<const doc::Image>(std::move(placement));
  }
  return document_->newImage(type, made, context.ctm, PaintOrder::kInsideOnTop, container);
}

}  // namespace host::io::svgreader
