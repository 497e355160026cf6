/*
 * Turns an image's bytes into a cairo surface. The bytes come from a data URL or from the image's
 * linked bytes. PNG and JPEG are recognised by their first bytes, and each is refused before
 * decoding when its header declares a size beyond cairo's side limit or kMaxImagePixels. A failure
 * yields a DecodedImage carrying one of the problem texts instead of pixels. ImageDrawer keeps the
 * last decoded image and paints it through the SVG preserveAspectRatio fit, and draws nothing when
 * the combined transform cannot be inverted to finite values.
 */
#include "platform/host/io/image_pixels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/host/ascii_case.h"
#include "platform/host/io/json_format.h"

#ifdef KALEIDON_JPEG
#include <cstdio>  // jpeglib.h needs FILE declared
#include <jpeglib.h>
#endif

namespace host::io {

namespace {

constexpr const char* kUnreadableDataUrl = "images whose data URL cannot be read";
constexpr const char* kUnknownImageFormat = "images in formats this host cannot draw";
constexpr const char* kDamagedImage = "images of damaged or truncated pixels";
constexpr const char* kHugeImage = "images of more than 67108864 pixels";
constexpr uint32_t kMaxImageSide = 32767;  // cairo's

DecodedImage imageProblem(const char* problem) {
  DecodedImage result;
  result.problem = problem;
  return result;
}

bool tooLarge(uint64_t width, uint64_t height) {
  // Each side is checked first, and || stops at the first true test, so the product of two sides
  // of at most 32767 cannot overflow 64 bits.
  return width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The bytes a data URL ("data:[type][;base64],data") holds: base64 with blanks and line breaks
// among it and its padding optional, or URL-encoded; nothing for a text that is neither.
std::optional<doc::Binary> dataUrlBytes(std::string_view href) {
  // The first comma ends the header; any later commas belong to the payload.
  const std::size_t comma = href.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view header = href.substr(0, comma), payload = href.substr(comma + 1);
  // ";base64" must end the header, in any case, as in "data:image/png;BASE64,".
  if (header.size() >= 7 && startsWithNoCase(header.substr(header.size() - 7), ";base64")) {
    std::string text;
    text.reserve(payload.size());
    for (const char c : payload)
      if (!std::isspace(static_cast<unsigned char>(c))) text += c;
    // A length of 1 modulo 4 cannot come from base64, because one character carries only 6 bits.
    // Lengths of 2 or 3 modulo 4 get their missing padding, for example "QQ" becomes "QQ==".
    if (text.size() % 4 == 1) return std::nullopt;
    if (text.size() % 4) text.append(4 - text.size() % 4, '=');
    return jsondoc::fromBase64(text);
  }
  doc::Binary bytes;
  bytes.reserve(payload.size());
  // This is only called on characters that isxdigit accepted.
  const auto hex = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (asciiLower(c) - 'a' + 10); };
  for (std::size_t i = 0; i < payload.size(); ++i) {
    if (payload[i] != '%') {
      bytes.push_back(static_cast<uint8_t>(payload[i]));
      continue;
    }
    // A '%' needs two hex digits after it; "%4" at the end, or "%zz", makes the URL unreadable.
    if (i + 2 >= payload.size() || !std::isxdigit(static_cast<unsigned char>(payload[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(payload[i + 2])))
      return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(hex(payload[i + 1]) * 16 + hex(payload[i + 2])));
    i += 2;
  }
  return bytes;
}

uint32_t bigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Its size is read from its header first, so that a huge one is refused before it is decoded.
DecodedImage decodePng(const doc::Binary& bytes) {
  // A PNG begins with an 8-byte signature, then the 4-byte length and the "IHDR" name of its first
  // chunk. Width and height follow big-endian at bytes 16 and 20, so 24 bytes are the least
  // needed.
  if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return imageProblem(kDamagedImage);
  const uint32_t width = bigEndian32(bytes.data() + 16), height = bigEndian32(bytes.data() + 20);
  if (width == 0 || height == 0) return imageProblem(kDamagedImage);
  if (tooLarge(width, height)) return imageProblem(kHugeImage);
  DecodedImage result;
  result.surface = pngSurface({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  // cairo returns an error surface, not null, for bytes it cannot decode, so its status is
  // checked.
  if (cairo_surface_status(result.surface.get()) != CAIRO_STATUS_SUCCESS) return imageProblem(kDamagedImage);
  return result;
}

#ifdef KALEIDON_JPEG
// A decompression, what it makes and where its errors return to (libjpeg reports an error by
// calling a function that must not return), kept apart from the frame the jump returns to.
struct JpegReading {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  std::jmp_buf failed{};
  ImageSurface surface{nullptr, cairo_surface_destroy};
  std::vector<uint8_t> row;
};

// Gray and YCbCr images come as RGB; CMYK ones, as their writers store them inverted, are made RGB
// here.
void readJpegRows(JpegReading& reading) {
  cairo_surface_t* surface = reading.surface.get();
  uint8_t* row = reading.row.data();
  jpeg_decompress_struct& info = reading.info;
  const bool cmyk = info.out_color_space == JCS_CMYK;
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  while (info.output_scanline < info.output_height) {
    // The target row is taken from output_scanline before the read, which then advances it.
    auto* line = reinterpret_cast<uint32_t*>(pixels + static_cast<std::size_t>(info.output_scanline) * stride);
    JSAMPROW rows[] = {row};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    for (JDIMENSION x = 0; x < info.output_width; ++x) {
      const uint8_t* p = row + x * static_cast<std::size_t>(info.output_components);
      uint32_t r = p[0], g = p[1], b = p[2];
      // Each channel is scaled by the fourth component. Example: {200, 100, 0, 128} gives r = 200
      // * 128 / 255 = 100, g = 50, b = 0.
      if (cmyk) r = r * p[3] / 255, g = g * p[3] / 255, b = b * p[3] / 255;
      // cairo's RGB24 pixel is a native 32-bit word with red in bits 16 to 23; the unused top byte
      // is set to 0xff.
      line[x] = 0xff000000u | r << 16 | g << 8 | b;
    }
  }
  // Required after writing into a surface's data directly, so that cairo does not use stale
  // copies.
  cairo_surface_mark_dirty(surface);
}
#endif

DecodedImage decodeJpeg(const doc::Binary& bytes) {
#ifdef KALEIDON_JPEG
  const auto reading = std::make_unique<JpegReading>();
  jpeg_decompress_struct& info = reading->info;
  info.err = jpeg_std_error(&reading->errors);
  // libjpeg may not return from error_exit, so the lambda jumps back to the setjmp below, through
  // the jmp_buf held in client_data.
  reading->errors.error_exit = [](j_common_ptr failing) {
    std::longjmp(*static_cast<std::jmp_buf*>(failing->client_data), 1);
  };
  // Library messages are silenced; a failure reaches the caller only as a problem text.
  reading->errors.output_message = [](j_common_ptr) {};
  info.client_data = &reading->failed;
  jpeg_create_decompress(&info);
  // setjmp returns nonzero when a libjpeg call below fails. The state lives in the heap object, so
  // the return can destroy the decompression and release the surface through `reading`.
  if (setjmp(reading->failed)) {
    jpeg_destroy_decompress(&info);
    return imageProblem(kDamagedImage);
  }
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // CMYK and YCCK data are decoded to four CMYK components, and every other colour space to three
  // RGB components. readJpegRows relies on this.
  info.out_color_space = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK ? JCS_CMYK : JCS_RGB;
  // The size check runs once the header has been read and before jpeg_start_decompress.
  if (tooLarge(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return imageProblem(kHugeImage);
  }
  jpeg_start_decompress(&info);
  reading->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(info.output_width),
                                                    static_cast<int>(info.output_height)));
  // The row buffer holds one scanline of output_components bytes per pixel.
  reading->row.resize(static_cast<std::size_t>(info.output_width) * static_cast<std::size_t>(info.output_components));
  if (cairo_surface_status(reading->surface.get()) == CAIRO_STATUS_SUCCESS) readJpegRows(*reading);
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // A warning tells of data missing or damaged, which libjpeg fills with gray.
  if (reading->errors.num_warnings) return imageProblem(kDamagedImage);
  if (cairo_surface_status(reading->surface.get()) != CAIRO_STATUS_SUCCESS) return imageProblem(kHugeImage);
  DecodedImage result;
  result.surface = std::move(reading->surface);
  return result;
#else
  (void)bytes;
  return imageProblem(kUnknownImageFormat);
#endif
}

}  // namespace

// The match ignores case, so "DATA:" counts.
bool isDataUrl(std::string_view href) { return startsWithNoCase(href, "data:"); }

ImageSurface pngSurface(std::string_view png) {
  // cairo asks for exact lengths. Fewer bytes left than asked yields a read error, and so an error
  // surface for a truncated PNG.
  const auto read = [](void* closure, unsigned char* data, unsigned int length) {
    auto& rest = *static_cast<std::string_view*>(closure);
    if (rest.size() < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, rest.data(), length);
    rest.remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
  };
  return ImageSurface(cairo_image_surface_create_from_png_stream(read, &png), cairo_surface_destroy);
}

DecodedImage decodeImage(const doc::Image& image) {
  std::optional<doc::Binary> fromUrl;
  // Only a data URL that fails to decode is refused here; every other href uses the image's linked
  // bytes.
  if (isDataUrl(image.href) && !(fromUrl = dataUrlBytes(image.href))) return imageProblem(kUnreadableDataUrl);
  const doc::Binary& bytes = fromUrl ? *fromUrl : image.linked;
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return decodePng(bytes);
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xff\xd8\xff", 3) == 0) return decodeJpeg(bytes);
  return imageProblem(kUnknownImageFormat);
}

namespace {

// How SVG fits an image of `width` by `height` pixels into its rectangle: the matrix from its
// pixels to the image's space, and whether what reaches out of the rectangle is cut off.
struct ImageFit {
  cairo_matrix_t matrix;
  bool clip = false;
};

ImageFit fitImage(const doc::Image& image, double width, double height) {
  std::string_view words = image.preserveAspectRatio;
  const auto next = [&] {
    while (!words.empty() && std::isspace(static_cast<unsigned char>(words.front()))) words.remove_prefix(1);
    std::size_t end = 0;
    while (end < words.size() && !std::isspace(static_cast<unsigned char>(words[end]))) ++end;
    const std::string_view word = words.substr(0, end);
    words.remove_prefix(end);
    return word;
  };
  // The value parses as an optional "defer", then the alignment, then "meet" or "slice"; a missing
  // last word means meet.
  std::string_view align = next();
  if (align == "defer") align = next();
  const bool slice = next() == "slice";
  // The rectangle's units per pixel, along each axis.
  const double sx = image.width / width, sy = image.height / height;
  ImageFit fit;
  if (align == "none") {
    // With "none" each axis stretches on its own to fill the rectangle exactly.
    cairo_matrix_init(&fit.matrix, sx, 0, 0, sy, image.x, image.y);
    return fit;
  }
  // xMinYMin ... xMaxYMax; anything else is the default, xMidYMid.
  const auto place = [](std::string_view word) { return word == "Min" ? 0.0 : word == "Max" ? 1.0 : 0.5; };
  // Example: "xMinYMax" has 'x' at 0 and 'Y' at 4, and gives fx = 0 and fy = 1.
  const bool known = align.size() == 8 && align[0] == 'x' && align[4] == 'Y';
  const double fx = known ? place(align.substr(1, 3)) : 0.5, fy = known ? place(align.substr(5, 3)) : 0.5;
  // meet takes the smaller scale so the whole image fits; slice takes the larger so it covers the
  // rectangle. Example: a 200 by 100 rectangle and a 100 by 100 image give sx = 2 and sy = 1. meet
  // uses scale 1, and xMid moves the image right by (200 - 100) * 0.5 = 50.
  const double scale = slice ? std::max(sx, sy) : std::min(sx, sy);
  cairo_matrix_init(&fit.matrix, scale, 0, 0, scale, image.x + (image.width - width * scale) * fx,
                    image.y + (image.height - height * scale) * fy);
  fit.clip = slice;
  return fit;
}

bool finiteMatrix(const cairo_matrix_t& m) {
  return std::isfinite(m.xx) && std::isfinite(m.yx) && std::isfinite(m.xy) && std::isfinite(m.yy) &&
         std::isfinite(m.x0) && std::isfinite(m.y0);
}

}  // namespace

void ImageDrawer::draw(cairo_t* cr, const std::shared_ptr<const doc::Image>& image, const sdk::RealMatrix& matrix) {
  // Written with a negation, so that NaN sizes are skipped as well.
  if (!(image->width > 0 && image->height > 0)) return;
  // The cache compares the shared_ptr's object, not its contents, so an equal image held in
  // another object is decoded again.
  if (image != image_) {
    // Freeing the old pixels first keeps both images from being in memory at once.
    pixels_.reset();  // before the next is decoded
    pixels_ = decodeImage(*image).surface;
    // Recorded even when decoding failed, so a failing image is not decoded again on every draw.
    image_ = image;
  }
  cairo_surface_t* pixels = pixels_.get();
  if (!pixels) return;
  const int width = cairo_image_surface_get_width(pixels), height = cairo_image_surface_get_height(pixels);
  const ImageFit fit = fitImage(*image, width, height);
  // A map without a finite inverse flattens the image to nothing (and would stop cairo).
  const cairo_matrix_t placed{matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty};
  cairo_matrix_t device, inverse;
  cairo_get_matrix(cr, &device);
  // cairo_matrix_multiply applies its second argument first. The product maps pixels through the
  // fit, then the placement, then the device, in the same order as the transforms below.
  cairo_matrix_multiply(&device, &placed, &device);
  cairo_matrix_multiply(&device, &fit.matrix, &device);
  inverse = device;
  if (!finiteMatrix(device) || cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS || !finiteMatrix(inverse)) return;
  cairo_save(cr);
  cairo_transform(cr, &placed);
  if (fit.clip) {
    cairo_rectangle(cr, image->x, image->y, image->width, image->height);
    cairo_clip(cr);
  }
  cairo_transform(cr, &fit.matrix);
  // Its edge pixels reach its edges, not fading into them.
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_clip(cr);
  cairo_set_source_surface(cr, pixels, 0, 0);
  // PAD makes filtering at the border sample the edge pixels, not transparency; the clip above
  // keeps the padding from spreading past the image.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace host::io
