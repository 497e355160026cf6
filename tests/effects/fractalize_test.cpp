// Fractalize kernels: the generator shapes as parsed, the subdivision's pieces and flags at its
// edge cases and limits, the fractal's point counts and shapes, the record's legacy rule, and
// hostile parameters that must stay bounded and finite.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "core/host_call.h"
#include "effects/fractalize_ctrlr.h"
#include "effects/fractalize_paths.h"
#include "platform/host/actions.h"
#include "platform/sdk/suites/action_manager.h"
#include "effects/fractalize_shapes.h"
#include "platform/host/effects.h"
#include "presets/records/fractalize.h"
#include "suites/host_suites.h"
#include "ui/ui_resources.h"
#include "tests/filters/running_plugin.h"
#include "tests/support/decimal_comma_locale.h"

namespace kaleidon::testing {
namespace {

using sdk::PathSegment;
using sdk::RealPoint;

// Tests for the fractalize code at three layers: the generator-shape parser, the subdivision and
// path building run against the RunningPlugin fixture's document, and the controller's
// recorded-action, live-effect and interpolation paths. The helpers at the top build parameter
// sets from the defaults and call the parser twice, once to count and once to fill. The Fractalize
// fixture makes path art in the document and wraps subdivision and FractalizePath. FractalizeLive
// adds a controller over its own parameters, instance dictionaries and a GoLive call. Tests that
// distort set the random seed, or gGlobals' seed fields, before each run so that results can be
// compared exactly.
constexpr double kShapeTolerance = 1e-4;
// Used for lengths and positions that come out of subdivision, where the shape tolerance would be
// too tight.
constexpr double kLengthTolerance = 1e-3;

// Starts from SetDefaultFractalizeParams, so each test states only the fields it changes. The
// default generator 4 has a 100-wide base and a peak 86.6 high, which the line tests rely on.
FractalizeParams Params(int32_t generator = 4) {
  FractalizeParams p{};
  SetDefaultFractalizeParams(p);
  p.generator = generator;
  return p;
}

// Two passes. With a null buffer the parser only sets count; the vector is then sized to that
// count and filled by the second pass.
std::vector<PathSegment> Shape(const FractalizeParams& params) {
  int16_t count = 0;
  ParseGeneratorShape(params, nullptr, count);
  std::vector<PathSegment> segments(static_cast<std::size_t>(count));
  ParseGeneratorShape(params, segments.data(), count);
  return segments;
}

// All three points equal and the corner flag set, so the segment is straight with no handles.
PathSegment Corner(double x, double y) { return {{x, y}, {x, y}, {x, y}, true}; }

double Distance(RealPoint a, RealPoint b) { return std::hypot(b.h - a.h, b.v - a.v); }

// All six coordinates are checked, so a NaN or infinity in a handle fails as surely as one in an
// anchor.
bool Finite(const PathSegment& s) {
  return std::isfinite(s.p.h) && std::isfinite(s.p.v) && std::isfinite(s.in.h) && std::isfinite(s.in.v) &&
         std::isfinite(s.out.h) && std::isfinite(s.out.v);
}

// Anchors are the shape's own coordinates as its text gives them, unscaled. They match to 1e-4
// because the parser reads numbers in single precision.
TEST(FractalizeShapes, EveryShapeParsesToItsAnchors) {
  struct Case {
    int32_t generator;
    std::vector<RealPoint> anchors;
    bool flipMark;
  };
  // flipMark marks the shapes on which reverseV has an effect; FlipsAndHeight shows shape 4,
  // unmarked, ignoring it.
  const Case cases[] = {
      {1, {{84.9849, 602.5654}, {155.6948, 673.2764}, {226.4058, 602.5654}}, false},
      {2, {{129.6089, 553.6523}, {204.6089, 596.9531}, {229.6089, 553.6523}}, true},
      {3, {{122, 533}, {222, 583}, {222, 533}}, true},
      {4, {{124.1738, 529.7393}, {174.1738, 616.3418}, {224.1733, 529.7393}}, false},
      {5, {{124.1738, 529.7393}, {174.1738, 616.3418}, {224.1733, 529.7393}, {324.1738, 529.7393}}, true},
      {6,
       {{69.8262, 578.6523}, {99.8262, 578.6523}, {114.8262, 604.6328}, {129.8262, 578.6519}, {159.8262, 578.6519}},
       false},
      {7, {{66.5654, 558}, {116.5654, 644.6025}, {216.5654, 644.6025}, {266.5654, 558}}, false},
      {8, {{66.5654, 558}, {116.5654, 644.6025}, {216.5654, 644.6025}, {266.5654, 558}, {366.5654, 558}}, true},
      {9,
       {{-33.4346, 558}, {66.5654, 558}, {116.5654, 644.6025}, {216.5654, 644.6025}, {266.5654, 558}, {366.5654, 558}},
       false},
      {10, {{141.5654, 487.3477}, {141.5654, 587.3477}, {241.5654, 587.3477}, {241.5654, 487.3477}}, false},
      {11,
       {{114.3911, 535.1738}, {114.3911, 635.1738}, {214.3911, 635.1738}, {214.3911, 535.1738}, {314.3906, 535.1738}},
       true},
      {12,
       {{60.0435, 589.522}, {90.0435, 589.522}, {90.0435, 619.522}, {120.0435, 619.522}, {120.0435, 589.522},
        {150.0435, 589.522}},
       false},
      {13,
       {{66.5654, 558}, {166.5654, 558}, {116.5654, 644.6025}, {216.5654, 644.6025}, {166.5654, 558}, {266.5654, 558}},
       false},
      {14, {{110.0435, 565.6089}, {160.0435, 615.6089}, {210.0435, 565.6089}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.generator);
    const std::vector<PathSegment> shape = Shape(Params(c.generator));
    ASSERT_EQ(shape.size(), c.anchors.size());
    for (std::size_t i = 0; i < shape.size(); ++i) {
      EXPECT_NEAR(shape[i].p.h, c.anchors[i].h, kShapeTolerance);
      EXPECT_NEAR(shape[i].p.v, c.anchors[i].v, kShapeTolerance);
    }
    // The base runs along +x.
    EXPECT_NEAR(shape.front().p.v, shape.back().p.v, 1e-3);
    // Last anchor to the right of the first, so every shape runs left to right. This also keeps
    // the picture test's width from being zero.
    EXPECT_GT(shape.back().p.h, shape.front().p.h);
    // The flip mark is looked up apart from parsing, so the table checks it for each shape.
    EXPECT_EQ(GeneratorHasFlipMark(c.generator), c.flipMark);
  }
}

// The dialog's pictures of the shapes: each drawn from the shape's own anchors, fitted into the
// picture with a 5-pixel margin, y up, on black (the colour the dialog leaves out).
TEST(FractalizeShapes, EachPictureDrawsItsOwnShape) {
  for (int32_t generator = 1; generator <= kGeneratorShapeCount; ++generator) {
    SCOPED_TRACE(generator);
    // The bitmap for each shape is found by a resource id offset by the generator number.
    const std::span<const win::ResourceEntry> bitmaps = BitmapResources();
    const auto entry = std::find_if(bitmaps.begin(), bitmaps.end(),
                                    [&](const win::ResourceEntry& e) { return e.id == 1924 + generator; });
    ASSERT_NE(entry, bitmaps.end());
    // Cursor over the embedded PNG bytes; cairo pulls chunks through the callback below.
    struct Reader {
      const unsigned char* data;
      std::size_t size, at = 0;
    } reader{entry->data, entry->size};
    cairo_surface_t* image = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int length) {
          auto* r = static_cast<Reader*>(closure);
          // A request past the end returns an error instead of copying out of bounds, so a
          // truncated resource fails the status check below.
          if (r->at + length > r->size) return CAIRO_STATUS_READ_ERROR;
          std::copy_n(r->data + r->at, length, out);
          r->at += length;
          return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    // Cross-multiplied so no division rounds. For example, 64 by 42 passes because 64 × 21 = 42 ×
    // 32 = 1344.
    EXPECT_EQ(width * 21, height * 32) << "the dialog's 32:21";
    const unsigned char* pixels = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // Pixels outside the picture count as blank. Each pixel is read as a 32-bit word with its top
    // byte masked off, so any non-black colour counts as ink.
    auto inked = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= width || y >= height) return false;
      return (reinterpret_cast<const uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride)[x] & 0xFFFFFF) != 0;
    };
    const std::vector<PathSegment> shape = Shape(Params(generator));
    // The box spans anchors only; handles are left out.
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    for (const PathSegment& s : shape) {
      left = std::min(left, s.p.h), right = std::max(right, s.p.h);
      bottom = std::min(bottom, s.p.v), top = std::max(top, s.p.v);
    }
    constexpr double kMargin = 5;
    // The tighter of the two fits wins. For a 64 by 42 picture and a 100 by 50 shape: min(54/100,
    // 32/50) = 0.54. The height is floored at 1e-9 so a flat shape cannot divide by zero.
    const double scale = std::min((width - 2 * kMargin) / (right - left), (height - 2 * kMargin) / std::max(top - bottom, 1e-9));
    // Offsets that centre the fitted shape in each direction.
    const double x0 = (width - (right - left) * scale) / 2, y0 = (height - (top - bottom) * scale) / 2;
    for (const PathSegment& s : shape) {
      // Image rows grow downward while the shape's v grows upward, so y is measured from the
      // bottom.
      const int x = static_cast<int>(x0 + (s.p.h - left) * scale), y = static_cast<int>(height - y0 - (s.p.v - bottom) * scale);
      bool near = false;
      // A 5 by 5 neighbourhood absorbs the truncation to int and the stroke's position.
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) near = near || inked(x + dx, y + dy);
      EXPECT_TRUE(near) << "anchor (" << s.p.h << ", " << s.p.v << ") at pixel " << x << ", " << y;
    }
    // The four corners must stay black, the background the dialog leaves out.
    for (int x : {0, width - 1})
      for (int y : {0, height - 1}) EXPECT_FALSE(inked(x, y)) << "corner " << x << ", " << y;
    cairo_surface_destroy(image);
  }
}

TEST(FractalizeShapes, HandlesCornersAndOutOfRangeShapes) {
  // Shape 3 is all straight lines: each handle sits on its anchor, and no anchor is flagged as a
  // corner.
  const std::vector<PathSegment> straight = Shape(Params(3));
  for (const PathSegment& s : straight) {
    EXPECT_FALSE(s.corner);
    EXPECT_EQ(s.in.h, s.p.h);
    EXPECT_EQ(s.out.v, s.p.v);
  }
  // The half circle: two quarter curves through a smooth top.
  const std::vector<PathSegment> half = Shape(Params(14));
  ASSERT_EQ(half.size(), 3u);
  EXPECT_FALSE(half[1].corner);
  // The handle offsets are 27.6142 = 0.5523 × 50, the usual quarter-circle constant for radius 50.
  // So 160.0435 ∓ 27.6142 gives the middle handles 132.4292 and 187.6577, and 565.6089 + 27.6142
  // gives 593.2231.
  EXPECT_NEAR(half[0].out.h, 110.0435, kShapeTolerance);
  EXPECT_NEAR(half[0].out.v, 593.2231, kShapeTolerance);
  EXPECT_NEAR(half[1].in.h, 132.4292, kShapeTolerance);
  EXPECT_NEAR(half[1].out.h, 187.6577, kShapeTolerance);
  EXPECT_NEAR(half[2].in.v, 593.2231, kShapeTolerance);
  // The middle anchor is the top of a circle of radius 50.
  EXPECT_NEAR(Distance(half[1].p, {160.0435, 565.6089}), 50, kShapeTolerance);
  // Shape 6 has corner operators (L) except for its last line.
  const std::vector<PathSegment> six = Shape(Params(6));
  // Anchors 1 to 3 are corners and anchor 4 is not.
  EXPECT_TRUE(six[1].corner && six[2].corner && six[3].corner);
  EXPECT_FALSE(six[4].corner);
  // Numbers outside the shape list (zero, negative, just past the end, far past) all parse as
  // shape 1, whose middle anchor has h 155.6948 in the first table.
  for (const int32_t outside : {0, 15, -3, 1000}) {
    const std::vector<PathSegment> shape = Shape(Params(outside));
    ASSERT_EQ(shape.size(), 3u);
    EXPECT_NEAR(shape[1].p.h, 155.6948, kShapeTolerance) << outside;
  }
}

// Shape 3's base is 100 long with its peak 50 above the far end. reverseV moves the peak to the
// start of the base, and reverseH negates its height. genHeight scales the height, so 200 gives 50
// × 200 / 100 = 100 and −50 gives −25.
TEST(FractalizeShapes, FlipsAndHeight) {
  struct Case {
    int32_t generator;
    int32_t reverseH, reverseV;
    double height;
    // Offsets from the first anchor, so the shape's absolute position does not matter.
    std::vector<RealPoint> relative;  // to the first anchor
  };
  const Case cases[] = {
      {3, 0, 1, 100, {{0, 0}, {0, 50}, {100, 0}}},
      {3, 1, 0, 100, {{0, 0}, {100, -50}, {100, 0}}},
      {3, 1, 1, 100, {{0, 0}, {0, -50}, {100, 0}}},
      {3, 0, 0, 0, {{0, 0}, {100, 0}, {100, 0}}},
      {3, 0, 0, -50, {{0, 0}, {100, -25}, {100, 0}}},
      {3, 0, 0, 200, {{0, 0}, {100, 100}, {100, 0}}},
      // No flip mark: reverseV changes nothing.
      {4, 0, 1, 100, {{0, 0}, {50, 86.6025}, {99.9995, 0}}},
  };
  for (const Case& c : cases) {
    // The trace carries all four inputs, since several cases share a generator.
    SCOPED_TRACE(::testing::Message() << c.generator << " H" << c.reverseH << " V" << c.reverseV << " " << c.height);
    FractalizeParams params = Params(c.generator);
    params.reverseH = c.reverseH;
    params.reverseV = c.reverseV;
    params.genHeight = c.height;
    const std::vector<PathSegment> shape = Shape(params);
    ASSERT_EQ(shape.size(), c.relative.size());
    for (std::size_t i = 0; i < shape.size(); ++i) {
      EXPECT_NEAR(shape[i].p.h - shape[0].p.h, c.relative[i].h, kShapeTolerance);
      EXPECT_NEAR(shape[i].p.v - shape[0].p.v, c.relative[i].v, kShapeTolerance);
    }
  }
  // A flipped curve shape keeps its handles with their anchors, reversed.
  FractalizeParams flipped = Params(14);
  flipped.reverseH = 1;
  const std::vector<PathSegment> half = Shape(flipped);
  // The top's 50 and its handle's 27.6142 offsets from the base both appear negated, and the
  // handle stays attached to its own anchor.
  EXPECT_NEAR(half[1].p.v, -50, kShapeTolerance);
  EXPECT_NEAR(half[0].out.v, -27.6142, kShapeTolerance);
}

TEST(FractalizeShapes, TokenizerSkipsTheLayerAroundThePath) {
  // A full layer as a drawing file writes it: paint and style operators, a layer name, and trailer
  // lines around a three-operator path. A further line comes after the end-of-file mark.
  const std::string layer =
      "%AI5_BeginLayer\n1 1 1 1 0 0 1 0 79 128 255 0 50 Lb\n(\x83\x8c\x83\x43\x83\x84\x81\x5b 1) Ln\n0 A\n0 O\n"
      "0 0 0 0 k\n0 R\n0 0 0 1 K\n0 J 0 j 1 w 4 M []0 d\n0 XR\n"
      "122 533 m\n222 583 l\n222 533 L\nS\n/BBAccumRotation (0.785398) XT\nLB\n%AI5_EndLayer--\n%%PageTrailer\n"
      "gsave annotatepage grestore showpage\n%%Trailer\n%%EOF\n999 999 l\nS\n";
  int16_t count = 0;
  ParseGeneratorText(layer, nullptr, count);
  // Only m, l and L make segments, and the line after the trailer adds nothing, so the count is
  // exactly 3.
  ASSERT_EQ(count, 3);
  std::vector<PathSegment> segments(3);
  ParseGeneratorText(layer, segments.data(), count);
  EXPECT_EQ(segments[1].p.h, 222);
  EXPECT_EQ(segments[1].p.v, 583);
  // Lowercase l leaves the anchor smooth, and uppercase L marks it as a corner.
  EXPECT_FALSE(segments[1].corner);
  EXPECT_TRUE(segments[2].corner);
  // Numbers are read in single precision; a closing operator gives segment 0 the last in-handle.
  const std::string closed = "0.1 0 m\n10 0 l\n5 5 10 10 0.1 0 c\nb\n10 0 l S\n";
  count = 0;
  ParseGeneratorText(closed, nullptr, count);
  ASSERT_EQ(count, 4);
  std::vector<PathSegment> curve(4);
  ParseGeneratorText(closed, curve.data(), count);
  // 0.1 has no exact binary value, so equality with the float's widening proves the
  // single-precision read.
  EXPECT_EQ(curve[0].p.h, static_cast<double>(0.1f));
  EXPECT_EQ(curve[0].in.h, 10);
  EXPECT_EQ(curve[1].out.h, 5);
  // Operators short of operands, unknown words and over-long numbers do nothing harmful.
  const std::string hostile = "m\nl\n1 c\n" + std::string(400, '9') + " 1 m\nxyz q\n%\nS";
  count = 0;
  ParseGeneratorText(hostile, nullptr, count);
  EXPECT_EQ(count, 1);
}

// The shape texts write "." as the decimal point; a process in a decimal-comma locale reads them
// as any other does.
TEST(FractalizeShapes, ShapesReadTheSameInADecimalCommaLocale) {
  // Parsed once in the process's starting locale; these are the expected values.
  std::vector<std::vector<PathSegment>> shapes;
  for (int32_t generator = 1; generator <= kGeneratorShapeCount; ++generator) shapes.push_back(Shape(Params(generator)));
  DecimalCommaLocale locale;
  // Skipped, not failed, when the system cannot provide such a locale.
  if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma could be made";
  for (int32_t generator = 1; generator <= kGeneratorShapeCount; ++generator) {
    SCOPED_TRACE(GeneratorShapeName(generator));
    const std::vector<PathSegment> shape = Shape(Params(generator));
    const std::vector<PathSegment>& expected = shapes[static_cast<std::size_t>(generator - 1)];
    ASSERT_EQ(shape.size(), expected.size());
    const auto points = [](const PathSegment& s) { return std::array{s.p.h, s.p.v, s.in.h, s.in.v, s.out.h, s.out.v}; };
    // Compared exactly, all six coordinates of each segment at once.
    for (std::size_t i = 0; i < shape.size(); ++i) EXPECT_EQ(points(shape[i]), points(expected[i])) << "segment " << i;
  }
}

class Fractalize : public RunningPlugin {
 protected:
  // Makes a new path art in the fixture's document with the given anchors and closed flag, and
  // returns its handle.
  sdk::ArtHandle path(const std::vector<PathSegment>& segments, bool closed = false) {
    const sdk::ArtHandle art = document().newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, nullptr);
    document().setSegments(art, segments);
    document().setClosed(art, closed);
    return art;
  }
  // The buffer has kFractalSegmentSlots entries and is cut down to the count the call reports. A
  // non-zero error is recorded as a test failure while the vector is still returned.
  std::vector<FractalSegment> subdivide(const FractalizeParams& params, sdk::ArtHandle art) {
    std::vector<FractalSegment> work(kFractalSegmentSlots);
    int32_t count = 0;
    EXPECT_EQ(FractalizeSubdivideSegments(params, art, work.data(), count), sdk::kNoError);
    work.resize(static_cast<std::size_t>(count));
    return work;
  }
  // The shape is parsed from the same parameters, so generator, flips and height reach
  // FractalizePath together.
  sdk::ErrorCode fractalize(const FractalizeParams& params, sdk::ArtHandle art) {
    const std::vector<PathSegment> shape = Shape(params);
    return FractalizePath(params, shape.data(), static_cast<int32_t>(shape.size()), art);
  }
};

TEST_F(Fractalize, SubdivisionPieces) {
  struct Case {
    const char* what;
    double length, density, skip, shift;
    int32_t constant;
    std::vector<std::pair<double, int32_t>> pieces;  // length and replace flag
  };
  // At density 5 a 100-long line splits into 6 pieces of 16.667. With skip 50, each piece becomes
  // a replaced 12.5 and a kept 16.667 × 0.25 = 4.1667.
  const double solid = 12.5, gap = 100.0 / 6 * 0.25;
  std::vector<std::pair<double, int32_t>> alternating;
  for (int i = 0; i < 11; ++i) alternating.push_back(i % 2 == 0 ? std::pair{solid, 1} : std::pair{gap, 0});
  alternating.push_back({gap, 0});
  // Shift 50 moves half a gap to the start, so the pieces begin and end with 2.0833 of kept line.
  std::vector<std::pair<double, int32_t>> shifted{{gap / 2, 0}};
  for (int i = 0; i < 11; ++i) shifted.push_back(i % 2 == 0 ? std::pair{solid, 1} : std::pair{gap, 0});
  shifted.push_back({gap / 2, 0});
  const Case cases[] = {
      {"equal", 100, 5, 0, 0, 0, std::vector<std::pair<double, int32_t>>(6, {100.0 / 6, 1})},
      {"constant", 100, 5, 0, 0, 1,
       {{14.4, 1}, {14.4, 1}, {14.4, 1}, {14.4, 1}, {14.4, 1}, {14.4, 1}, {13.6, 0}}},
      {"short", 10, 5, 0, 0, 0, {{10, 1}}},
      {"short constant", 10, 5, 0, 0, 1, {{10, 0}}},
      {"skips", 100, 5, 50, 0, 0, alternating},
      {"shifted skips", 100, 5, 50, 50, 0, shifted},
      {"density 0", 5000, 0, 0, 0, 0, {{5000, 1}}},
      {"density below 0.01", 7300, 0.001, 0, 0, 0, {{7300, 1}}},
      {"densest", 2, 144, 0, 0, 0, {{0.5, 1}, {0.5, 1}, {0.5, 1}, {0.5, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FractalizeParams params = Params();
    params.density = c.density;
    params.gapSpaceRatio = c.skip;
    params.shiftGapRatio = c.shift;
    params.constantSize = c.constant;
    const std::vector<FractalSegment> work = subdivide(params, path({Corner(0, 0), Corner(c.length, 0)}));
    // One more entry than pieces: the last entry is the end point and starts no piece.
    ASSERT_EQ(work.size(), c.pieces.size() + 1);
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      EXPECT_NEAR(work[i + 1].p.h - work[i].p.h, c.pieces[i].first, kLengthTolerance) << i;
      // The replace flag sits on the entry that starts the piece.
      EXPECT_EQ(work[i].replace, c.pieces[i].second) << i;
      EXPECT_EQ(work[i].p.v, 0);
    }
    // The end point is exact, not the sum of rounded piece lengths.
    EXPECT_EQ(work.back().p.h, c.length);
  }
}

TEST_F(Fractalize, SubdivisionOfCurvesAndClosedPaths) {
  // A quarter circle cut into equal arcs: every cut lies on the curve, and the pieces' handles
  // trace the same curve.
  const double k = 0.5522847498 * 100;
  const sdk::ArtHandle quarter = path({{{100, 0}, {100, 0}, {100, k}, false}, {{0, 100}, {k, 100}, {0, 100}, false}});
  const std::vector<FractalSegment> arc = subdivide(Params(), quarter);
  ASSERT_EQ(arc.size(), 11u);  // about 157 pt at 14.4 pt: ten pieces
  // 0.03 absorbs the cubic's small departure from a true circle.
  for (const FractalSegment& s : arc) EXPECT_NEAR(Distance(s.p, {0, 0}), 100, 0.03);
  for (std::size_t i = 0; i + 1 < arc.size(); ++i) {
    // Each piece's length is measured from its start, its out-handle, the next entry's in-handle
    // and the next anchor. 15.708 is the quarter's 157.08 split into ten.
    const double piece = sRealBezier->bezierLength({arc[i].p, arc[i].out, arc[i + 1].in, arc[i + 1].p}, 0.001);
    EXPECT_NEAR(piece, 15.708, 0.02) << i;
  }
  // A closed square: the closing side is cut too and adds no end entry.
  FractalizeParams params = Params();
  // At density 0.72 the 800 pt perimeter is 8 pieces of 100. Entry 7 is the midpoint of the
  // closing side at (0, 100), and no entry repeats the start.
  params.density = 0.72;  // 100 pt pieces
  const sdk::ArtHandle square = path({Corner(0, 0), Corner(200, 0), Corner(200, 200), Corner(0, 200)}, true);
  const std::vector<FractalSegment> closed = subdivide(params, square);
  ASSERT_EQ(closed.size(), 8u);
  EXPECT_NEAR(closed[7].p.v, 100, kLengthTolerance);
  EXPECT_NEAR(closed[7].p.h, 0, kLengthTolerance);
  // A single anchor gives no subdivision.
  EXPECT_TRUE(subdivide(Params(), path({Corner(0, 0)})).empty());
}

TEST_F(Fractalize, SubdivisionLimits) {
  FractalizeParams params = Params();
  // Density 0 leaves each short side as one piece, so the entry count follows the anchor count.
  params.density = 0;
  for (const bool closed : {false, true}) {
    for (const int32_t anchors : {31998, 31999}) {
      SCOPED_TRACE(::testing::Message() << anchors << (closed ? " closed" : " open"));
      // Out and back, so that the closing segment is short too.
      std::vector<PathSegment> zigzag;
      for (int32_t i = 0; i < anchors; ++i) zigzag.push_back(Corner(std::min(i, anchors - i) * 0.1, i % 2));
      const std::vector<FractalSegment> work = subdivide(params, path(zigzag, closed));
      // 31998 anchors give 31998 entries whether open (31997 sides plus the end) or closed (31998
      // sides, no end). One anchor more overflows, and the result is empty rather than cut short.
      EXPECT_EQ(work.size(), anchors == 31998 ? 31998u : 0u);
    }
  }
  // One long segment that would need more pieces than fit.
  params.density = 144;
  // At 0.5 pt pieces, 16000 needs 32000 pieces and does not fit. 15990 needs 31980 pieces plus the
  // end, 31981 entries.
  EXPECT_TRUE(subdivide(params, path({Corner(0, 0), Corner(16000, 0)})).empty());
  EXPECT_EQ(subdivide(params, path({Corner(0, 0), Corner(15990, 0)})).size(), 31981u);

  // The work follows the pieces, not the art's size: a quarter circle of radius 1e29 has too many
  // pieces at any detail, one of 1e-29 is one piece, and one of 1e7 in pieces of constant size
  // takes no longer to cut than a small one would.
  const auto quarter = [&](double r) {
    const double k = 0.5522847498 * r;
    return path({{{r, 0}, {r, 0}, {r, k}, false}, {{0, r}, {k, r}, {0, r}, false}});
  };
  params.density = 0;
  for (const int32_t constant : {0, 1}) {
    params.constantSize = constant;
    // Radius 1e29 needs too many pieces even at the largest piece length; radius 1e-29 is one
    // piece plus its end.
    EXPECT_TRUE(subdivide(params, quarter(1e29)).empty()) << constant;
    EXPECT_EQ(subdivide(params, quarter(1e-29)).size(), 2u) << constant;
  }
  const std::vector<FractalSegment> large = subdivide(params, quarter(1e7));
  ASSERT_EQ(large.size(), 2183u);  // 2181 pieces of 7200 pt and the rest of the quarter's 1.5708e7 pt
  for (std::size_t i : {std::size_t{0}, std::size_t{1000}, std::size_t{2180}})
    EXPECT_NEAR(Distance(large[i].p, large[i + 1].p), 7200, 0.01) << i;
  // The end is exact: the quarter's last anchor sits on the v axis.
  EXPECT_EQ(large.back().p.h, 0);
}

TEST_F(Fractalize, DistortionMovesHandlesWithTheirAnchors) {
  FractalizeParams params = Params();
  // uneven_f switches distortion on and uneven sets its amount.
  params.uneven_f = 1;
  params.uneven = 50;
  const double k = 0.5522847498 * 100;
  const sdk::ArtHandle quarter = path({{{100, 0}, {100, 0}, {100, k}, false}, {{0, 100}, {k, 100}, {0, 100}, false}});
  FractalizeParams still = params;
  still.uneven_f = 0;
  // The undistorted run gives each anchor's position before its move.
  const std::vector<FractalSegment> plain = subdivide(still, quarter);
  sRandom->setRandomSeed(77);
  const std::vector<FractalSegment> moved = subdivide(params, quarter);
  ASSERT_EQ(moved.size(), plain.size());
  double largest = 0;
  for (std::size_t i = 0; i < moved.size(); ++i) {
    const double dx = moved[i].p.h - plain[i].p.h, dy = moved[i].p.v - plain[i].p.v;
    // Every move stays within 3.6 in each direction.
    EXPECT_LE(std::abs(dx), 3.6);
    EXPECT_LE(std::abs(dy), 3.6);
    largest = std::max({largest, std::abs(dx), std::abs(dy)});
    // Handles shift by exactly their anchor's move, so the curve's shape around each anchor is
    // kept.
    EXPECT_NEAR(moved[i].in.h - plain[i].in.h, dx, 1e-9);
    EXPECT_NEAR(moved[i].out.v - plain[i].out.v, dy, 1e-9);
  }
  // At least one move above 1 shows that distortion really took place.
  EXPECT_GT(largest, 1);
  // The same seed gives the same points.
  sRandom->setRandomSeed(77);
  const std::vector<FractalSegment> again = subdivide(params, quarter);
  for (std::size_t i = 0; i < moved.size(); ++i) EXPECT_EQ(again[i].p.h, moved[i].p.h);
}

TEST_F(Fractalize, PointCountsByLevel) {
  struct Case {
    const char* what;
    int32_t generator, level;
    double density;
    bool square;
    std::size_t anchors;
  };
  const Case cases[] = {
      {"line, level 1", 4, 1, 5, false, 13},
      {"line, level 2", 4, 2, 5, false, 25},
      {"line, generator 9, level 3", 9, 3, 5, false, 6 * 125 + 1},
      {"square, level 3", 1, 3, 0, true, 32},
      {"square, half circle", 14, 2, 0, true, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FractalizeParams params = Params(c.generator);
    params.level = c.level;
    params.density = c.density;
    const sdk::ArtHandle art = c.square ? path({Corner(0, 0), Corner(100, 0), Corner(100, 100), Corner(0, 100)}, true)
                                        : path({Corner(0, 0), Corner(100, 0)});
    ASSERT_EQ(fractalize(params, art), sdk::kNoError);
    const std::vector<PathSegment> result = document().segments(art);
    ASSERT_EQ(result.size(), c.anchors);
    for (const PathSegment& s : result) EXPECT_TRUE(Finite(s));
    if (!c.square) {
      // An open result's first in-handle and last out-handle stay on their anchors, and the end
      // lands on 100.
      EXPECT_EQ(result.front().in.h, result.front().p.h);
      EXPECT_EQ(result.back().out.h, result.back().p.h);
      EXPECT_NEAR(result.back().p.h, 100, 1e-9);
    }
  }
}

TEST_F(Fractalize, PeaksSitOnEveryPiece) {
  FractalizeParams params = Params(4);
  const sdk::ArtHandle art = path({Corner(0, 0), Corner(100, 0)});
  ASSERT_EQ(fractalize(params, art), sdk::kNoError);
  const std::vector<PathSegment> up = document().segments(art);
  const double piece = 100.0 / 6;
  for (int i = 0; i < 6; ++i) {
    // Piece starts lie on the line at multiples of 16.667.
    EXPECT_NEAR(up[2 * i].p.h, i * piece, 1e-6);
    EXPECT_NEAR(up[2 * i].p.v, 0, 1e-6);
    // The generator's base is 99.9995 wide, its peak 86.6025 high and 50 from its start.
    EXPECT_NEAR(up[2 * i + 1].p.h, i * piece + piece * 50 / 99.9995, 1e-4);
    EXPECT_NEAR(up[2 * i + 1].p.v, piece * 86.6025 / 99.9995, 1e-4);
    EXPECT_TRUE(up[2 * i].corner);
  }
  params.reverseH = 1;
  const sdk::ArtHandle down = path({Corner(0, 0), Corner(100, 0)});
  ASSERT_EQ(fractalize(params, down), sdk::kNoError);
  // reverseH puts the same peak as far below the line as it was above.
  EXPECT_NEAR(document().segments(down)[1].p.v, -up[1].p.v, 1e-9);
}

TEST_F(Fractalize, KeptPiecesKeepTheirCurveThroughEveryLevel) {
  FractalizeParams params = Params(1);
  params.constantSize = 1;
  params.level = 3;
  const double k = 0.5522847498 * 100;
  const sdk::ArtHandle quarter = path({{{100, 0}, {100, 0}, {100, k}, false}, {{0, 100}, {k, 100}, {0, 100}, false}});
  const std::vector<FractalSegment> pieces = subdivide(params, quarter);
  // At constant size the quarter's 157.08 gives 10 pieces of 14.4 and a kept 13.08.
  ASSERT_EQ(pieces.back().replace, 0);  // the remainder is shorter than the detail length
  const FractalSegment& keptStart = pieces[pieces.size() - 2];
  ASSERT_EQ(keptStart.replace, 0);
  ASSERT_EQ(fractalize(params, quarter), sdk::kNoError);
  const std::vector<PathSegment> result = document().segments(quarter);
  // Each of the 10 replaced pieces becomes 2³ = 8 sides at level 3, and the kept piece adds its
  // start and end: 82 anchors.
  ASSERT_EQ(result.size(), (pieces.size() - 2) * 8 + 2);
  const PathSegment& a = result[result.size() - 2];
  const PathSegment& b = result.back();
  // The kept piece's anchors and handles come through from subdivision unchanged, with both ends
  // as corners.
  EXPECT_NEAR(a.p.h, keptStart.p.h, 1e-9);
  EXPECT_NEAR(a.out.h, keptStart.out.h, 1e-9);
  EXPECT_NEAR(a.out.v, keptStart.out.v, 1e-9);
  EXPECT_NEAR(b.in.h, pieces.back().in.h, 1e-9);
  EXPECT_NEAR(b.p.v, 100, 1e-9);
  EXPECT_TRUE(a.corner && b.corner);
}

TEST_F(Fractalize, TooManyPointsLeaveThePathAsItWas) {
  // 2000 pieces of generator 9 at level 2: 25 x 2000 + 1 points.
  FractalizeParams params = Params(9);
  params.level = 2;
  params.density = 0;
  std::vector<PathSegment> zigzag = Zigzag(2001);
  const sdk::ArtHandle art = path(zigzag);
  // 25 × 2000 + 1 exceeds the anchor limit. The call refuses, and the art keeps its 2001 anchors.
  EXPECT_EQ(fractalize(params, art), kTooManyAnchors);
  EXPECT_EQ(document().segments(art).size(), 2001u);
  // The same at level 1 fits: 5 x 2000 + 1.
  params.level = 1;
  EXPECT_EQ(fractalize(params, art), sdk::kNoError);
  // The same art, still unchanged, fits at level 1.
  EXPECT_EQ(document().segments(art).size(), 10001u);
}

TEST_F(Fractalize, HostileParametersStayBoundedAndFinite) {
  struct Case {
    const char* what;
    void (*spoil)(FractalizeParams&);
  };
  const Case cases[] = {
      {"level 0", [](FractalizeParams& p) { p.level = 0; }},
      {"level -5", [](FractalizeParams& p) { p.level = -5; }},
      {"level 99", [](FractalizeParams& p) { p.level = 99; }},
      {"density 1e9", [](FractalizeParams& p) { p.density = 1e9; }},
      {"density NaN", [](FractalizeParams& p) { p.density = std::nan(""); }},
      {"density -1", [](FractalizeParams& p) { p.density = -1; }},
      {"height NaN", [](FractalizeParams& p) { p.genHeight = std::nan(""); }},
      {"height 1e300", [](FractalizeParams& p) { p.genHeight = 1e300; }},
      {"distortion infinite", [](FractalizeParams& p) {
         p.uneven_f = 1;
         p.uneven = INFINITY;
       }},
      {"skip NaN", [](FractalizeParams& p) { p.gapSpaceRatio = std::nan(""); }},
      {"skip 1e9, shift -1", [](FractalizeParams& p) {
         p.gapSpaceRatio = 1e9;
         p.shiftGapRatio = -1;
       }},
      {"shape 99", [](FractalizeParams& p) { p.generator = 99; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Generator 5 at level 3 on a three-anchor path is the base that each case spoils.
    FractalizeParams params = Params(5);
    params.level = 3;
    c.spoil(params);
    const sdk::ArtHandle art = path({Corner(0, 0), Corner(300, 40), Corner(10, 90)});
    const sdk::ErrorCode result = fractalize(params, art);
    // A refusal for too many anchors is allowed; any other error fails.
    EXPECT_TRUE(result == sdk::kNoError || result == kTooManyAnchors);
    const std::vector<PathSegment> segments = document().segments(art);
    // Whatever the result, the art never exceeds kFractalPointLimit anchors, and every coordinate
    // is finite.
    EXPECT_LE(segments.size(), static_cast<std::size_t>(kFractalPointLimit));
    for (const PathSegment& s : segments) ASSERT_TRUE(Finite(s));
  }
}

TEST_F(Fractalize, RecordFromAnInstanceDictionary) {
  struct Case {
    const char* what;
    bool hasSwitch;
    double uneven;
    int32_t unit;
    int32_t expectedSwitch;
  };
  const Case cases[] = {
      {"older, distorted", false, 30, 0, 1},
      {"older again", false, 30, 0, 1},
      {"older, undistorted", false, 0, 0, 0},
      {"current, unit 1", true, 30, 1, 0},
  };
  // Resets the once-only warning, so the count below starts from this test.
  ResetFractalizeLegacyWarning();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const sdk::DictionaryHandle dictionary = app.effects().newDictionary();
    FractalizeParams written = Params(7);
    written.uneven = c.uneven;
    written.unevenUnit = c.unit;
    written.level = 3;
    ASSERT_EQ(FirstHostError([&] { WriteDictionaryRows(dictionary, written.header, FractalizeParamKeys()); }),
              sdk::kNoError);
    // Erasing the switch row turns the written record into an older one.
    if (!c.hasSwitch) app.effects().findDictionary(dictionary)->erase("uneven_f");
    FractalizeParams read{};
    FractalizeReadDictionary(dictionary, read);
    EXPECT_EQ(read.generator, 7);
    EXPECT_EQ(read.level, 3);
    EXPECT_EQ(read.uneven, c.uneven);
    EXPECT_EQ(read.uneven_f, c.expectedSwitch);
    EXPECT_EQ(read.unevenUnit, 0);
    EXPECT_EQ(read.unevenGen_f, 1);
  }
  // The warning shows once while the host runs, for the first older instance only.
  std::size_t warnings = 0;
  for (const auto& alert : app.alerts().log()) {
    if (alert.kind != "warning") continue;
    ++warnings;
    // Every warning must carry the expected text.
    EXPECT_NE(alert.text.find("旧「KALEIDON4: フラクタル化 効果」"), std::string::npos);
  }
  EXPECT_EQ(warnings, 1u);
  // Values no dialog offers: held as the dialog holds them, the level as its list shows it; a shape
  // beyond the list is kept and drawn as shape 1.
  const sdk::DictionaryHandle hostile = app.effects().newDictionary();
  ASSERT_EQ(sDictionary->setInteger(hostile, "generator", 40), sdk::kNoError);
  ASSERT_EQ(sDictionary->setInteger(hostile, "level", 1000), sdk::kNoError);
  ASSERT_EQ(sDictionary->setReal(hostile, "density", 1e9), sdk::kNoError);
  ASSERT_EQ(sDictionary->setReal(hostile, "genHeight", -1e9), sdk::kNoError);
  ASSERT_EQ(sDictionary->setReal(hostile, "uneven", -5), sdk::kNoError);
  ASSERT_EQ(sDictionary->setBoolean(hostile, "uneven_f", true), sdk::kNoError);
  FractalizeParams read{};
  FractalizeReadDictionary(hostile, read);
  EXPECT_EQ(read.generator, 40);
  // Each value is held in range: level 1000 becomes 14, density 1e9 becomes 144, height −1e9
  // becomes −20000, and distortion −5 becomes 0.
  EXPECT_EQ(read.level, 14);
  EXPECT_EQ(read.density, 144);
  EXPECT_EQ(read.genHeight, -20000);
  EXPECT_EQ(read.uneven, 0);
}

TEST_F(Fractalize, ARecordedRunReplaysToTheSameArt) {
  FractalizeParams own = Params(2);
  FractalizeEffectCtrlr controller(nullptr, own);
  controller.currentRecord = nullptr;  // the record is the test's: nothing to save at the end
  // Registers the action against this controller so that playing it can reach the controller
  // below.
  ASSERT_EQ(FractalizeRegisterAction(controller, CurrentPluginRef()), sdk::kNoError);
  FractalizeParams params = Params(11);
  params.reverseV = 1;
  params.level = 2;
  params.density = 3;
  params.uneven_f = 1;
  params.uneven = 12.5;
  params.gapSpaceRatio = 20;
  // Nothing is recorded while the host does not record.
  EXPECT_EQ(FractalizeRecordAction(params), sdk::kNoError);
  // FractalizeRecordAction returns no error even when the host is not recording, and records
  // nothing.
  EXPECT_TRUE(app.actions().recordedEvents().empty());
  app.actions().setRecording(true);
  ASSERT_EQ(FractalizeRecordAction(params), sdk::kNoError);
  ASSERT_EQ(app.actions().recordedEvents().size(), 1u);
  const host::Actions::RecordedEvent& event = app.actions().recordedEvents().front();
  EXPECT_EQ(event.name, "KdN4_Fractalize_Action");
  EXPECT_EQ(event.dialogState, 1);
  // Looks up a parameter by its four-character key, converted with fourCC. at throws if the key is
  // missing.
  const auto value = [&](const char (&key)[5]) { return event.parameters.at(static_cast<uint32_t>(sdk::fourCC(key))); };
  // Thirteen parameters are recorded: enumerated shape, booleans, integers, and reals with units.
  EXPECT_EQ(event.parameters.size(), 13u);
  EXPECT_EQ(value("gene").type, sdk::kActionEnumerated);
  EXPECT_EQ(value("gene").enumName, "正方形２");
  EXPECT_EQ(std::get<int32_t>(value("gene").value), 11);
  EXPECT_EQ(std::get<bool>(value("rvsV").value), true);
  EXPECT_EQ(std::get<int32_t>(value("levl").value), 2);
  EXPECT_EQ(value("dens").unit, sdk::kUnitResolution);
  EXPECT_EQ(std::get<double>(value("unev").value), 12.5);
  EXPECT_EQ(value("skSz").unit, sdk::kUnitPercent);

  // The replay, without the dialog, makes the art of a filter run with the same values and seed
  // and leaves the effect's own settings alone.
  const auto runOnce = [&](const std::function<sdk::ErrorCode()>& run) {
    const sdk::ArtHandle art = path({Corner(0, 0), Corner(100, 0), Corner(100, 60)});
    select({art});
    gGlobals->fractalizeReuseSeed = 1;
    gGlobals->fractalizeSeed = 4242;
    EXPECT_EQ(run(), sdk::kNoError);
    document().deselectAll();
    return document().segments(art);
  };
  const std::vector<PathSegment> direct = runOnce([&] { return FractalizeSelectedPaths(params); });
  host::ActionParams replayed = event.parameters;
  const std::vector<PathSegment> played = runOnce([&] {
    sdk::DoActionMessage message;
    // The message carries a handle to a copy of the recorded parameters, and beginReplay and
    // endReplay bracket the play.
    message.parameters = reinterpret_cast<sdk::ActionParamsHandle>(&replayed);
    app.actions().beginReplay(replayed);
    const sdk::ErrorCode result = FractalizePlayAction(message, controller);
    app.actions().endReplay();
    return result;
  });
  ASSERT_EQ(played.size(), direct.size());
  for (std::size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i].p.h, direct[i].p.h) << i;
  // The controller's own settings still hold generator 2 and level 1 after the replay.
  EXPECT_EQ(own.generator, 2);
  EXPECT_EQ(own.level, 1);
}

class FractalizeLive : public Fractalize {
 protected:
  // currentRecord is cleared so the controller has no record of its own to save.
  FractalizeLive() : controller_(nullptr, own_) { controller_.currentRecord = nullptr; }

  // Writes the parameters' rows into a new dictionary, as an effect instance holds them.
  sdk::DictionaryHandle instance(const FractalizeParams& params) {
    const sdk::DictionaryHandle dictionary = app.effects().newDictionary();
    EXPECT_EQ(FirstHostError([&] { WriteDictionaryRows(dictionary, params.header, FractalizeParamKeys()); }),
              sdk::kNoError);
    return dictionary;
  }
  // The same art is passed as both art and instanceArt.
  sdk::ErrorCode goLive(sdk::DictionaryHandle dictionary, sdk::ArtHandle art) {
    sdk::LiveEffectGoMessage message;
    message.parameters = dictionary;
    message.art = art;
    message.instanceArt = art;
    return controller_.GoLive(message);
  }
  // Reads the randSeed string tag from the art; if getTag fails, it returns "none".
  std::string seedTag(sdk::ArtHandle art) {
    char text[32] = {};
    return sTag->getTag(art, "randSeed", "string", text, sizeof text) == sdk::kNoError ? text : "none";
  }

  // Declared before controller_, so it is built before the controller's constructor receives it.
  FractalizeParams own_ = Params();
  FractalizeEffectCtrlr controller_;
};

TEST_F(FractalizeLive, TheInstanceKeepsItsSeedOnItsArt) {
  FractalizeParams params = Params(4);
  params.uneven_f = 1;
  params.uneven = 30;
  const sdk::DictionaryHandle dictionary = instance(params);
  const std::vector<PathSegment> source{Corner(0, 0), Corner(100, 0)};
  const sdk::ArtHandle art = path(source);
  // A new instance draws a new seed and keeps it on its art.
  gGlobals->fractalizeReuseSeed = 0;
  gGlobals->fractalizeSeed = 5;
  ASSERT_EQ(goLive(dictionary, art), sdk::kNoError);
  const std::vector<PathSegment> first = document().segments(art);
  const std::string tag = seedTag(art);
  EXPECT_EQ(tag, std::to_string(gGlobals->fractalizeSeed));
  EXPECT_NE(gGlobals->fractalizeSeed, 5);
  // Made again (the document reopened) with the seed reused: the same art.
  gGlobals->fractalizeReuseSeed = 1;
  // The global seed is 77, yet the art matches the first run, so the seed comes from the art's
  // tag. Restoring the source anchors first gives each run the same input.
  gGlobals->fractalizeSeed = 77;
  document().setSegments(art, source);
  ASSERT_EQ(goLive(dictionary, art), sdk::kNoError);
  const std::vector<PathSegment> again = document().segments(art);
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].p.v, first[i].p.v) << i;
  // A damaged tag draws a new seed and is written anew.
  ASSERT_EQ(sTag->setTag(art, "randSeed", "string", "x17"), sdk::kNoError);
  document().setSegments(art, source);
  ASSERT_EQ(goLive(dictionary, art), sdk::kNoError);
  EXPECT_EQ(seedTag(art), std::to_string(gGlobals->fractalizeSeed));
  // Without distortion no seed is kept.
  const sdk::ArtHandle plain = path(source);
  ASSERT_EQ(goLive(instance(Params(4)), plain), sdk::kNoError);
  EXPECT_EQ(seedTag(plain), "none");
  // An undistorted instance writes no tag and draws the plain 6 pieces × 2 + 1 anchors.
  EXPECT_EQ(document().segments(plain).size(), 13u);
}

TEST_F(FractalizeLive, TheFilterAppliesTheLastPreview) {
  // The filter's dialog with distortion: a preview, a new random sequence, then OK. The applied
  // art is the last preview's, not the first's.
  own_.uneven_f = 1;
  own_.uneven = 40;
  const std::vector<PathSegment> source{Corner(0, 0), Corner(100, 0)};
  const sdk::ArtHandle art = path(source);
  select({art});
  std::vector<PathSegment> firstPreview, lastPreview, applied;
  // Everything runs inside one user action, so undoChanges can take back the previews.
  app.userAction([&] {
    controller_.liveMode = 0;
    controller_.workingRecord = &own_.header;
    gGlobals->fractalizeReuseSeed = 1;
    gGlobals->fractalizeSeed = 99;
    controller_.UpdatePreview(true);
    firstPreview = document().segments(art);
    controller_.UpdatePreview(false);
    lastPreview = document().segments(art);
    // OK: the dialog's previews are undone and the filter runs with the seed reused.
    gGlobals->fractalizeReuseSeed = 1;
    sUndo->undoChanges();
    // The undo leaves the 2-anchor source in place before the filter runs.
    EXPECT_EQ(document().segments(art).size(), 2u);
    sdk::FilterMessage message;
    EXPECT_EQ(controller_.GoFilter(message), sdk::kNoError);
    applied = document().segments(art);
  });
  ASSERT_EQ(applied.size(), lastPreview.size());
  for (std::size_t i = 0; i < applied.size(); ++i) {
    EXPECT_EQ(applied[i].p.h, lastPreview[i].p.h) << i;
    EXPECT_EQ(applied[i].p.v, lastPreview[i].p.v) << i;
  }
  // The two previews differ, so matching the last one shows which preview the filter applied.
  EXPECT_NE(firstPreview[1].p.v, lastPreview[1].p.v);
}

TEST_F(FractalizeLive, TooManyPointsWarnAndLeaveTheArt) {
  FractalizeParams params = Params(9);
  // 100 / 7.2 gives 13 pieces at density 10, and generator 9 at level 5 gives 5⁵ = 3125 sides
  // each, over 40000 anchors.
  params.level = 5;
  params.density = 10;
  const sdk::ArtHandle art = path({Corner(0, 0), Corner(100, 0)});
  EXPECT_EQ(goLive(instance(params), art), sdk::kNoError);
  // GoLive returns no error; the refusal shows in lastLiveResult, while the art is left as it was
  // and a warning is logged.
  EXPECT_EQ(controller_.lastLiveResult, kTooManyAnchors);
  EXPECT_EQ(document().segments(art).size(), 2u);
  ASSERT_FALSE(app.alerts().log().empty());
  EXPECT_EQ(app.alerts().log().back().kind, "warning");
  EXPECT_EQ(app.alerts().log().back().text,
            "「フラクタル化」を実行するにはアンカーポイントが多すぎます。レベルを下げるかセグメントを減らしてください。");
  // A dictionary of another effect leaves the art alone.
  const sdk::DictionaryHandle foreign = app.effects().newDictionary();
  // A dictionary holding only a density row is not taken as this effect's instance.
  ASSERT_EQ(sDictionary->setReal(foreign, "density", 5), sdk::kNoError);
  EXPECT_EQ(goLive(foreign, art), sdk::kNoError);
  EXPECT_EQ(document().segments(art).size(), 2u);
}

TEST_F(FractalizeLive, Interpolation) {
  struct Case {
    const char* what;
    bool first, second;
    double t;
    int32_t generator;
    double height, density;
  };
  // The first instance: shape 3, height 100, density 8; the second: shape 9, height 50, density 4.
  const Case cases[] = {
      {"both, a quarter", true, true, 0.25, 3, 62.5, 5},
      {"both, t = 1 gives the first", true, true, 1, 3, 100, 8},
      {"only the first", true, false, 0.25, 3, 25, 8},
      {"only the second", false, true, 0.25, 9, 37.5, 4},
      {"t not a number", true, true, std::nan(""), 3, 50, 4},
  };
  FractalizeParams first = Params(3);
  first.density = 8;
  FractalizeParams second = Params(9);
  second.genHeight = 50;
  second.density = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sdk::LiveEffectInterpolateMessage message;
    // A missing side is an empty dictionary, not a null handle.
    message.first = c.first ? instance(first) : app.effects().newDictionary();
    message.second = c.second ? instance(second) : app.effects().newDictionary();
    message.output = app.effects().newDictionary();
    message.t = c.t;
    ASSERT_EQ(controller_.InterpolateParameters(message), sdk::kNoError);
    FractalizeParams out{};
    FractalizeReadDictionary(message.output, out);
    EXPECT_EQ(out.generator, c.generator);
    EXPECT_DOUBLE_EQ(out.genHeight, c.height);
    EXPECT_DOUBLE_EQ(out.density, c.density);
  }
  // Neither side: nothing written.
  sdk::LiveEffectInterpolateMessage none;
  none.first = app.effects().newDictionary();
  none.second = app.effects().newDictionary();
  none.output = app.effects().newDictionary();
  ASSERT_EQ(controller_.InterpolateParameters(none), sdk::kNoError);
  bool known = true;
  // With neither side present, not even the shape row is written.
  ASSERT_EQ(sDictionary->isKnown(none.output, "generator", &known), sdk::kNoError);
  EXPECT_FALSE(known);
}

}  // namespace
}  // namespace kaleidon::testing
