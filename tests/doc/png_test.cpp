// PNG rendering: fills by their rule, strokes, opacity, clipping, hidden art and plug-in results,
// checked pixel by pixel.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/host/doc/text_layout.h"
#include "platform/host/io/files.h"
#include "platform/host/io/png_renderer.h"
#include "platform/host/io/svg_reader.h"
#include "platform/host/io/svg_writer.h"

namespace host::io {
namespace {

struct Image {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{nullptr, cairo_surface_destroy};

  explicit Image(const std::string& png) {
    struct Reader {
      const std::string& bytes;
      std::size_t at = 0;
    } reader{png};
    surface.reset(cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
          auto* r = static_cast<Reader*>(closure);
          if (r->at + length > r->bytes.size()) return CAIRO_STATUS_READ_ERROR;
          std::copy_n(r->bytes.data() + r->at, length, data);
          r->at += length;
          return CAIRO_STATUS_SUCCESS;
        },
        &reader));
  }
  int width() const { return cairo_image_surface_get_width(surface.get()); }
  int height() const { return cairo_image_surface_get_height(surface.get()); }
  // 0xRRGGBB of an opaque pixel (SVG coordinates: y down).
  uint32_t rgb(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get());
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
  }
};

TEST(PngRenderer, DrawsTheArtAsTheSvgDescribesIt) {
  auto d = parseSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 60">
  <rect x="0" y="0" width="20" height="20" fill="#ff0000"/>
  <path d="M30 0h20v20h-20z M35 5h10v10h-10z" fill="#0000ff" fill-rule="evenodd"/>
  <path d="M60 0h20v20h-20z M65 5h10v10h-10z" fill="#0000ff"/>
  <rect x="0" y="30" width="20" height="20" fill="#000000" opacity="0.5"/>
  <defs><clipPath id="c"><rect x="30" y="30" width="5" height="20"/></clipPath></defs>
  <rect x="30" y="30" width="20" height="20" fill="#00ff00" clip-path="url(#c)"/>
  <rect x="60" y="30" width="20" height="20" fill="#00ff00" display="none"/>
  <line x1="85" y1="30" x2="85" y2="50" stroke="#ff0000" stroke-width="4"/>
</svg>)svg",
                    "t.svg");
  Image image(renderPng(*d));
  ASSERT_EQ(cairo_surface_status(image.surface.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(image.width(), 100);
  EXPECT_EQ(image.height(), 60);
  EXPECT_EQ(image.rgb(10, 10), 0xff0000u);
  EXPECT_EQ(image.rgb(25, 10), 0xffffffu) << "white background";
  EXPECT_EQ(image.rgb(40, 10), 0xffffffu) << "even-odd leaves the hole";
  EXPECT_EQ(image.rgb(32, 10), 0x0000ffu);
  EXPECT_EQ(image.rgb(70, 10), 0x0000ffu) << "nonzero fills the inner square drawn the same way";
  EXPECT_NEAR(static_cast<int>(image.rgb(10, 40) & 0xff), 0x80, 1) << "half opacity";
  EXPECT_EQ(image.rgb(32, 40), 0x00ff00u);
  EXPECT_EQ(image.rgb(40, 40), 0xffffffu) << "clipped away";
  EXPECT_EQ(image.rgb(70, 40), 0xffffffu) << "hidden";
  EXPECT_EQ(image.rgb(85, 40), 0xff0000u) << "stroke";
}

// A paint's opacity blends the fill and the stroke apart.
// Text is drawn in the font its family names, in its paint and transform; a family the system
// lacks is drawn in the fallback font, which fontconfig finds by its name as it finds the others.
TEST(PngRenderer, TextIsDrawnInItsFontOrTheFallbackFont) {
  EXPECT_EQ(doc::installedFontFamily("DejaVu Sans"), "DejaVu Sans");
  EXPECT_EQ(doc::installedFontFamily("'No Such Font', \"DejaVu Serif\""), "DejaVu Serif");
  EXPECT_EQ(doc::installedFontFamily("sans-serif"), "sans-serif");
  EXPECT_EQ(doc::installedFontFamily("No Such Font, Another Missing One"), doc::kFallbackFontFamily);
  EXPECT_EQ(doc::installedFontFamily(""), doc::kFallbackFontFamily);
  const auto draw = [](const std::string& family) {
    return renderPng(*parseSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 40">
  <text x="50" y="15" text-anchor="middle" font-size="20" fill="#ff0000" font-family=")svg" + family +
                                   R"svg(" transform="rotate(180 50 20)">A日本</text></svg>)svg",
                               "t.svg"));
  };
  const std::string missing = draw("No Such Font"), fallback = draw(doc::kFallbackFontFamily);
  EXPECT_EQ(missing, fallback);
  EXPECT_NE(draw("DejaVu Sans"), fallback) << "DejaVu Sans sets the A, the fallback the characters it lacks";
  const Image image(fallback);
  // Turned about the middle: the glyphs stand upside down below it, centred.
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.rgb(x, y) == 0xff0000) {
        ++red;
        EXPECT_TRUE(y > 20 && x > 15 && x < 85) << x << " " << y;
      }
  EXPECT_GT(red, 20);
}

TEST(PngRenderer, PaintOpacityBlendsFillAndStrokeApart) {
  auto d = parseSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20">
  <rect x="0" y="0" width="20" height="20" fill="#ff0000" fill-opacity="0.5"/>
  <rect x="25" y="5" width="10" height="10" fill="#0000ff" stroke="#000000" stroke-width="4" stroke-opacity="0"/>
</svg>)svg",
                    "t.svg");
  Image image(renderPng(*d));
  EXPECT_EQ(image.rgb(10, 10) & 0xff0000, 0xff0000u);
  EXPECT_NEAR(static_cast<int>(image.rgb(10, 10) & 0xff), 0x80, 1) << "half the red fill";
  EXPECT_EQ(image.rgb(30, 10), 0x0000ffu) << "the fill stays opaque";
  EXPECT_EQ(image.rgb(24, 10), 0xffffffu) << "the stroke shows nothing";
}

TEST(PngRenderer, PlugInArtShowsItsResultGroup) {
  doc::Document d;
  d.setArtboard({0, 10, 10, 0});
  doc::ArtHandle live = d.newArt(doc::ArtType::kPluginArt, doc::PaintOrder::kInsideOnTop, nullptr);
  auto square = [&](doc::ArtHandle group, doc::Color color) {
    doc::ArtHandle path = d.newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, group);
    d.setSegments(path, {{{0, 0}, {0, 0}, {0, 0}, true}, {{10, 0}, {10, 0}, {10, 0}, true},
                         {{10, 10}, {10, 10}, {10, 10}, true}, {{0, 10}, {0, 10}, {0, 10}, true}});
    d.setClosed(path, true);
    doc::PathStyle style;
    style.fillPaint = true;
    style.fill.color = color;
    d.setPathStyle(path, style);
  };
  square(d.editGroup(live), doc::ThreeColor{1, 0, 0});
  square(d.resultGroup(live), doc::FourColor{1, 0, 0, 0});
  EXPECT_EQ(Image(renderPng(d)).rgb(5, 5), 0x00ffffu);
}

// Art far beyond the canvas, huge strokes and dashes cairo refuses: what shows on the canvas is
// drawn, and nothing stops the drawing of the art above it.
TEST(PngRenderer, DrawsWhatShowsOfArtFarBeyondTheCanvas) {
  struct Case {
    const char* what;
    std::string art;
    std::vector<std::tuple<int, int, uint32_t>> pixels;  // x, y, 0xRRGGBB
  };
  const std::string star = R"svg(<path fill="#ffff00" stroke="#ff0000" stroke-width="18"
      d="M150 70 L185.3 151.5 L273.6 159.8 L207.1 218.5 L226.4 305.2 L150 260 L73.6 305.2 L92.9 218.5 L26.4 159.8 L114.7 151.5 Z"/>)svg";
  const Case cases[] = {
      {"the top of a circle's stroke, the circle millions of pixels wide",
       R"svg(<g transform="translate(-1.5e7 -0.4e7) scale(1e5)"><circle cx="150" cy="70" r="30" stroke="#ff0000" stroke-width="18" fill="none"/></g>)svg",
       {{50, 50, 0xff0000}, {2, 97, 0xff0000}}},
      {"a line between points 1e29 away, crossing the canvas",
       R"svg(<path d="M-1e29 50 L1e29 60" stroke="#ff0000" stroke-width="10"/>)svg",
       {{50, 55, 0xff0000}, {50, 45, 0xffffff}, {50, 65, 0xffffff}}},
      {"the band of a star's stroke 1e30 wide",
       R"svg(<g transform="translate(-1.5e31 -0.7e31) scale(1e29) translate(0 -1)">)svg" + star + "</g>",
       {{0, 0, 0xff0000}, {99, 99, 0xff0000}}},
      {"the inside of a star 1e31 wide", R"svg(<g transform="translate(-1.5e31 -2e31) scale(1e29)">)svg" + star + "</g>",
       {{0, 0, 0xffff00}, {99, 99, 0xffff00}}},
      {"a fill whose edge crosses the canvas, its corners 1e29 away",
       R"svg(<path d="M-1e29 -1e29 H1e29 V50 H-1e29 Z" fill="#0000ff"/>)svg", {{50, 40, 0x0000ff}, {50, 60, 0xffffff}}},
      {"a small circle stroked 1e29 wide", R"svg(<circle cx="50" cy="50" r="10" stroke="#00ff00" stroke-width="1e29" fill="none"/>)svg",
       {{0, 0, 0x00ff00}, {50, 50, 0x00ff00}, {99, 99, 0x00ff00}}},
      // 4e6 = 235294 * 17 + 2: the dashes stand 2 into their pattern where the line meets the canvas.
      {"dashes of a line from 4e6 pixels away",
       R"svg(<path d="M-4e6 30 L4e6 30" stroke="#ff0000" stroke-width="6" stroke-dasharray="10 7"/>)svg",
       {{4, 30, 0xff0000}, {11, 30, 0xffffff}, {20, 30, 0xff0000}}},
      {"a symbol shown at no size", R"svg(<defs><symbol id="s"><rect width="10" height="10"/></symbol></defs>
         <use href="#s" transform="scale(0)"/><rect x="20" y="20" width="60" height="60" fill="#0000ff"/>)svg",
       {{50, 50, 0x0000ff}}},
      {"dashes of no length", R"svg(<path d="M0 50h100" stroke="#ff0000" stroke-dasharray="0 0" stroke-width="10" fill="none"/>
         <rect x="40" y="40" width="20" height="20" fill="#0000ff"/>)svg",
       {{10, 50, 0xff0000}, {50, 50, 0x0000ff}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto d = parseSvg(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">)svg" + c.art + "</svg>", "t.svg");
    Image image(renderPng(*d));
    for (const auto& [x, y, rgb] : c.pixels) EXPECT_EQ(image.rgb(x, y), rgb) << x << "," << y;
  }
}

// Cairo spends a fifth of a second stroking a circle 1e29 times larger than the canvas and away
// from it: a thousand of them took minutes. Art that cannot show costs nothing.
TEST(PngRenderer, DrawsArtScaledBeyondCairosRangeInBoundedTime) {
  std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 640 400"><g transform="scale(1e29)">)svg";
  for (int i = 0; i < 1000; ++i)
    svg += "<circle cx=\"" + std::to_string(600 + i) + "\" cy=\"10\" r=\"6\" fill=\"#ff0000\" stroke=\"#0000ff\"/>";
  svg += "</g></svg>";
  auto d = parseSvg(svg, "t.svg");
  Image image(renderPng(*d));
  EXPECT_EQ(image.rgb(320, 200), 0xffffffu);
}

TEST(PngRenderer, RefusesAnArtboardTooLargeForAnImage) {
  doc::Document d;
  d.setArtboard({0, 0, 100000, -10});
  EXPECT_THROW(renderPng(d), FileError);
}

// Art is drawn as deep as the files hold it; a symbol's art counts below its instance, so a symbol
// shown inside itself stops there too instead of drawing without end.
TEST(PngRenderer, RefusesArtNestedDeeperThanTheFilesHold) {
  doc::Document d;
  d.setArtboard({0, 0, 10, -10});
  doc::ArtHandle container = d.layers().front();
  for (int level = 1; level < kMaxNestingDepth; ++level)
    container = d.newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, container);
  doc::ArtHandle deepest = d.newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, container);
  EXPECT_NO_THROW(renderPng(d));
  d.reorder(deepest, doc::PaintOrder::kInsideOnTop, d.newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, container));
  EXPECT_THROW(renderPng(d), FileError);

  doc::Document looped;
  looped.setArtboard({0, 0, 10, -10});
  doc::SymbolHandle symbol = looped.newSymbol("loop");
  looped.newSymbolInstance(symbol, {1, 0, 0, 1, 0, 0}, doc::PaintOrder::kInsideOnTop, looped.symbolArt(symbol));
  looped.newSymbolInstance(symbol, {1, 0, 0, 1, 0, 0}, doc::PaintOrder::kInsideOnTop, looped.layers().front());
  try {
    renderPng(looped);
    ADD_FAILURE() << "a symbol inside itself was drawn";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("art nested deeper than 1000 levels"), std::string::npos) << e.what();
  }
}

// The forms of SVG fixtures (tests/doc/fixtures/forms-*) hold, each drawn as renderers draw it:
// green squares drawn over red ones where the form is read right, the red showing where it is not.
// Each names what it leaves out, and saves to a file that opens and saves the same again.
TEST(SvgFixtures, FormsDrawGreenWhereTheyAreReadRight) {
  struct Case {
    const char* file;
    int squares;          // of 16 by 16 pixels
    const char* leftOut;  // the end of the line; empty for none
  };
  const Case cases[] = {
      {"forms-switch.svg", 4, ""},
      {"forms-em.svg", 4, ""},
      {"forms-use-itself.svg", 2, "<use> of elements that hold it (1 element)"},
      {"forms-important.svg", 4, ""},
      {"forms-use-other-file.svg", 1, ""},
      {"forms-paint-other-file.svg", 2, "paint of files outside the file's folder (1 element)"},
      {"forms-import.svg", 2, "@import of files outside the file's folder (1 rule)"},
      {"forms-compressed.svgz", 1, ""},
  };
  const std::filesystem::path folder = std::filesystem::path(KALEIDON_SOURCE_DIR) / "tests/doc/fixtures";
  for (const Case& c : cases) {
    std::string leftOut;
    const auto d = readSvg(folder / c.file, &leftOut);
    EXPECT_TRUE(leftOut.ends_with(c.leftOut)) << c.file << ": " << leftOut;
    EXPECT_EQ(leftOut.empty(), !*c.leftOut) << c.file << ": " << leftOut;
    const Image image(renderPng(*d));
    int red = 0, green = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const uint32_t rgb = image.rgb(x, y);
        const uint32_t r = rgb >> 16, g = rgb >> 8 & 0xff, b = rgb & 0xff;
        red += r > 160 && g < 100 && b < 100;
        green += r < 64 && g > 100 && b < 64;
      }
    EXPECT_EQ(red, 0) << c.file;
    EXPECT_EQ(green, c.squares * 16 * 16) << c.file;
    const std::string once = writeSvg(*d);
    EXPECT_EQ(writeSvg(*parseSvg(once, "once.svg")), once) << c.file;
  }
}

}  // namespace
}  // namespace host::io
