// Images: <image> elements open as placed art (a linked file) and raster art (a data URL), keep
// what the file says of them through SVG and JSON, are measured, copied and moved as art, and are
// drawn; broken, huge or forbidden pixels are kept, named in the warning and draw nothing.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/host/io/image_pixels.h"
#include "platform/host/io/json_document.h"
#include "platform/host/io/json_format.h"
#include "platform/host/io/png_renderer.h"
#include "platform/host/io/svg_reader.h"
#include "platform/host/io/svg_writer.h"

namespace host::io {
namespace images_test {

namespace fs = std::filesystem;
using doc::ArtHandle;
using doc::ArtType;

// A red PNG of 4 by 3 pixels, a blue JPEG of 4 by 4, a green GIF, and a PNG whose header declares
// 10000 by 10000 pixels.
constexpr char kRedPng[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAQAAAADCAIAAAA7ljmRAAAAEElEQVR4nGP4z8AARww4OQD1MQv1NXv7ggAAAABJRU5ErkJggg==";
constexpr char kBlueJpeg[] =
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAIBAQEBAQIBAQECAgICAgQDAgICAgUEBAMEBgUGBgYFBgYGBwkIBgcJBwYGCAsICQoKCgoKBggLDAsK"
    "DAkKCgr/2wBDAQICAgICAgUDAwUKBwYHCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgoKCgr/wAARCAAEAAQD"
    "AREAAhEBAxEB/8QAFAABAAAAAAAAAAAAAAAAAAAACf/EABQQAQAAAAAAAAAAAAAAAAAAAAD/xAAVAQEBAAAAAAAAAAAAAAAAAAAHCf/EABQRAQAAAAAA"
    "AAAAAAAAAAAAAAD/2gAMAwEAAhEDEQA/ABzX8Fb/2Q==";
constexpr char kGreenGif[] = "R0lGODlhAgACAPAAAAD/AAAAACH5BAAAAAAALAAAAAACAAIAAAIChFEAOw==";
constexpr char kHugePng[] = "iVBORw0KGgoAAAANSUhEUgAAJxAAACcQCAIAAAA1LPVwAAAAAElFTkSuQmCC";

std::string svg(const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"100\" "
         "height=\"60\">\n" + body + "\n</svg>\n";
}

std::string dataUrl(const char* type, const std::string& base64) {
  return std::string("data:") + type + ";base64," + base64;
}

ArtHandle named(const doc::Document& d, const std::string& name) {
  auto found = d.findArtByName(name);
  if (found.size() != 1) throw std::runtime_error("no single art named " + name);
  return found.front();
}

void expectBounds(const doc::Document& d, ArtHandle art, const sdk::RealRect& expected) {
  const auto bounds = d.bounds(art);
  ASSERT_TRUE(bounds);
  EXPECT_EQ(bounds->left, expected.left);
  EXPECT_EQ(bounds->top, expected.top);
  EXPECT_EQ(bounds->right, expected.right);
  EXPECT_EQ(bounds->bottom, expected.bottom);
}

// A folder of its own for files that link others.
class ImageFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("kaleidon-images-" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "pictures");
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return folder_ / name;
  }
  fs::path folder_;
};

std::string decoded(const std::string& base64) {
  const auto bytes = jsondoc::fromBase64(base64);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// 0xRRGGBB of a pixel of a rendered PNG (y down).
class Pixels {
 public:
  explicit Pixels(const std::string& png) : surface_(pngSurface(png)) {}
  uint32_t rgb(int x, int y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(surface_.get()) + y * cairo_image_surface_get_stride(surface_.get());
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
  }

 private:
  ImageSurface surface_;
};

TEST_F(ImageFolder, ImagesOpenAsRasterAndPlacedArtThatSaveAsTheyOpen) {
  write("pictures/red.png", decoded(kRedPng));
  // The JPEG's data broken over lines, of no media type, as editors write it.
  std::string jpeg = kBlueJpeg;
  jpeg.insert(76, "\n  ");
  const fs::path file = write("a.svg", svg(
      "<image id=\"png\" x=\"10\" y=\"5\" width=\"40\" height=\"30\" preserveAspectRatio=\"xMinYMax slice\" "
      "xlink:href=\"" + dataUrl("image/png", kRedPng) + "\" transform=\"translate(5 0)\" opacity=\"0.5\"/>\n"
      "<image id=\"jpeg\" x=\"50\" width=\"20\" height=\"20\" href=\"" + dataUrl("", jpeg) + "\"/>\n"
      "<image id=\"linked\" y=\"40\" href=\"pictures/red.png\"/>"));
  std::string leftOut = "not cleared";
  const auto d = readSvg(file, &leftOut);
  EXPECT_EQ(leftOut, "");
  const ArtHandle png = named(*d, "png"), jpegArt = named(*d, "jpeg"), linked = named(*d, "linked");
  EXPECT_EQ(d->type(png), ArtType::kRaster);
  EXPECT_EQ(d->type(jpegArt), ArtType::kRaster);
  EXPECT_EQ(d->type(linked), ArtType::kPlaced);
  const doc::Image& image = d->image(png);
  EXPECT_EQ(image.href, dataUrl("image/png", kRedPng));
  EXPECT_EQ(image.preserveAspectRatio, "xMinYMax slice");
  EXPECT_EQ(d->opacity(png), 0.5);
  // Its rectangle through its matrix, in artwork coordinates (y up).
  expectBounds(*d, png, {15, -5, 55, -35});
  // A linked file's bytes come with it; without a width and height it takes its pixels' size.
  EXPECT_EQ(d->image(linked).href, "pictures/red.png");
  EXPECT_EQ(std::string(d->image(linked).linked.begin(), d->image(linked).linked.end()), decoded(kRedPng));
  EXPECT_EQ(d->image(linked).width, 4);
  EXPECT_EQ(d->image(linked).height, 3);
  // Saved, opened and saved again: the same file, through SVG and through JSON.
  const std::string saved = writeSvg(*d);
  EXPECT_NE(saved.find("<image id=\"png\" x=\"10\" y=\"5\" width=\"40\" height=\"30\" "
                       "preserveAspectRatio=\"xMinYMax slice\" href=\"data:image/png;base64,"),
            std::string::npos)
      << saved;
  write("b.svg", saved);
  EXPECT_EQ(writeSvg(*readSvg(folder_ / "b.svg")), saved);
  const std::string json = writeJson(*d);
  const auto fromJson = parseJson(json, "a.json");
  EXPECT_EQ(writeSvg(*fromJson), saved);
  EXPECT_EQ(writeJson(*fromJson), json);
}

TEST(Images, AreMeasuredCopiedAndMovedAsArt) {
  doc::Document d;
  auto image = std::make_shared<const doc::Image>(doc::Image{dataUrl("image/png", kRedPng), {}, 0, 0, 10, 20, ""});
  const ArtHandle art = d.newImage(ArtType::kRaster, image, {1, 0, 0, -1, 5, 5}, doc::PaintOrder::kInsideOnTop, nullptr);
  expectBounds(d, art, {5, 5, 15, -15});
  const ArtHandle copy = d.duplicate(art, doc::PaintOrder::kAbove, art);
  EXPECT_EQ(d.type(copy), ArtType::kRaster);
  EXPECT_EQ(d.sharedImage(copy), image);
  d.transform(copy, {2, 0, 0, 1, 10, 0});
  expectBounds(d, copy, {20, 5, 40, -15});
  expectBounds(d, art, {5, 5, 15, -15});
  EXPECT_THROW(d.newArt(ArtType::kRaster, doc::PaintOrder::kInsideOnTop, nullptr), doc::DocError);
  EXPECT_THROW(d.newArt(ArtType::kPlaced, doc::PaintOrder::kInsideOnTop, nullptr), doc::DocError);
}

// Fitted as SVG fits them: stretched, whole and centred, or cut to fill the rectangle.
TEST(Images, AreDrawnInTheirRectangles) {
  const auto d = parseSvg(svg(
      "<image x=\"0\" y=\"0\" width=\"40\" height=\"30\" preserveAspectRatio=\"none\" href=\"" +
      dataUrl("image/png", kRedPng) + "\"/>\n"
      "<image x=\"50\" y=\"0\" width=\"40\" height=\"40\" href=\"" + dataUrl("image/png", kRedPng) + "\"/>\n"
      "<image x=\"0\" y=\"35\" width=\"40\" height=\"20\" preserveAspectRatio=\"xMinYMin slice\" href=\"" +
      dataUrl("image/jpeg", kBlueJpeg) + "\"/>"), "t.svg");
  const std::string png = renderPng(*d);
  const Pixels pixels(png);
  EXPECT_EQ(pixels.rgb(20, 15), 0xff0000u);
  EXPECT_EQ(pixels.rgb(38, 28), 0xff0000u) << "stretched to its corner";
  EXPECT_EQ(pixels.rgb(70, 2), 0xffffffu) << "whole: above the centred image";
  EXPECT_EQ(pixels.rgb(70, 20), 0xff0000u);
  EXPECT_EQ(pixels.rgb(20, 45) & 0xf0f0f0, 0x0000f0u) << "blue, within what JPEG keeps";
  EXPECT_EQ(pixels.rgb(20, 57), 0xffffffu) << "cut at its rectangle";
}

// Data that cannot be drawn, and files a <use> could not show, are kept as the file gives them and
// named in the warning; they draw nothing, and the file saves as it opened.
TEST_F(ImageFolder, BrokenHugeAndForbiddenImagesAreKeptAndNamed) {
  write("pictures/red.png", decoded(kRedPng));
  write("pictures/notes.png", "not an image");
  write("pictures/empty.png", "");
  // The JPEG's frame header made to declare 60000 by 60000 pixels.
  std::string hugeJpeg = kBlueJpeg;
  hugeJpeg.replace(hugeJpeg.find("wAARCAAEAAQD"), 12, "wAARCOpg6mAD");
  struct Case {
    std::string href;
    ArtType type;
    const char* warning;
  };
  const Case cases[] = {
      {"data:image/png;base64,@@@@", ArtType::kRaster, "images whose data URL cannot be read"},
      {dataUrl("image/png", std::string(kRedPng).substr(0, 60)), ArtType::kRaster, "images of damaged or truncated pixels"},
      {dataUrl("image/jpeg", std::string(kBlueJpeg).substr(0, 300)), ArtType::kRaster,
       "images of damaged or truncated pixels"},
      {dataUrl("image/gif", kGreenGif), ArtType::kRaster, "images in formats this host cannot draw"},
      {dataUrl("image/png", kHugePng), ArtType::kRaster, "images of more than 67108864 pixels"},
      {dataUrl("image/jpeg", hugeJpeg), ArtType::kRaster, "images of more than 67108864 pixels"},
      {"pictures/notes.png", ArtType::kPlaced, "images in formats this host cannot draw"},
      {"pictures/empty.png", ArtType::kPlaced, "images in formats this host cannot draw"},
      {"pictures/none.png", ArtType::kPlaced, "<image> of files it cannot read"},
      {"../red.png", ArtType::kPlaced, "<image> of files outside the file's folder"},
      {(folder_ / "pictures/red.png").string(), ArtType::kPlaced, "<image> of files outside the file's folder"},
      {"file:pictures/red.png", ArtType::kPlaced, "<image> of files outside the file's folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.href);
    const fs::path file = write("broken.svg", svg("<image id=\"i\" width=\"40\" height=\"30\" href=\"" + c.href + "\"/>"));
    std::string leftOut;
    const auto d = readSvg(file, &leftOut);
    EXPECT_EQ(leftOut, file.string() + ": left out what the document cannot hold: " + c.warning +
                           ", kept and drawn as nothing (1 element)");
    const ArtHandle art = named(*d, "i");
    EXPECT_EQ(d->type(art), c.type);
    EXPECT_EQ(d->image(art).href, c.href);
    const std::string png = renderPng(*d);
    EXPECT_EQ(Pixels(png).rgb(20, 15), 0xffffffu);
    const std::string saved = writeSvg(*d);
    write("saved.svg", saved);
    EXPECT_EQ(writeSvg(*readSvg(folder_ / "saved.svg")), saved);
  }
}

}  // namespace images_test
}  // namespace host::io
