// The live 3D rotate tool's geometry: the origin a drag moves, the outline colour taken from the
// target's layer, the view pixels of the outline and the guide cross through the origin.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <vector>

#include "document_test_support.h"
#include "geometry/path_engine_3d.h"
#include "geometry/rotate_guide_3d.h"
#include "platform/host/suites/document_view.h"
#include "platform/host/suites/layer.h"

namespace kaleidon::testing {
namespace {

using sdk::ArtHandle;
using sdk::RGBColor16;

// Value of each channel the outline keeps; every dropped channel is 0.
constexpr uint16_t kOn = 0xBFFF;

// One layer colour and the outline colour expected from it. PrintTo lets gtest name a failing case
// by `name` instead of dumping its bytes.
struct GuideColourCase {
  const char* name;
  RGBColor16 layer;
  RGBColor16 outline;
  friend void PrintTo(const GuideColourCase& c, std::ostream* os) { *os << c.name; }
};

class GuideColourOfLayer : public ::testing::TestWithParam<GuideColourCase> {};

TEST_P(GuideColourOfLayer, KeepsTheStrongestChannels) {
  const GuideColourCase& c = GetParam();
  const RGBColor16 outline = GuideColorForLayer(c.layer);
  EXPECT_EQ(outline.red, c.outline.red);
  EXPECT_EQ(outline.green, c.outline.green);
  EXPECT_EQ(outline.blue, c.outline.blue);
}

// With three different strengths the two strongest channels are kept. A single channel strictly
// above two equal ones is kept alone. Red tied with green or blue above the third keeps both, and
// grey gives red alone.
INSTANTIATE_TEST_SUITE_P(
    RotateGuide, GuideColourOfLayer,
    ::testing::Values(GuideColourCase{"BlueWeakest", {0x9000, 0x8000, 0x1000}, {kOn, kOn, 0}},
                      GuideColourCase{"GreenWeakest", {0x9000, 0x1000, 0x8000}, {kOn, 0, kOn}},
                      GuideColourCase{"RedWeakest", {0x1000, 0x9000, 0x8000}, {0, kOn, kOn}},
                      GuideColourCase{"RedGreenAboveBlue", {0x8000, 0x8000, 0x4000}, {kOn, kOn, 0}},
                      GuideColourCase{"RedBlueAboveGreen", {0x8000, 0x4000, 0x8000}, {kOn, 0, kOn}},
                      GuideColourCase{"GreenBlueAboveRed", {0x1000, 0x8000, 0x8000}, {kOn, 0, 0}},
                      GuideColourCase{"RedStrongestOthersEqual", {0x8000, 0x1000, 0x1000}, {kOn, 0, 0}},
                      GuideColourCase{"GreenStrongestOthersEqual", {0x1000, 0x8000, 0x1000}, {0, kOn, 0}},
                      GuideColourCase{"BlueStrongestOthersEqual", {0x1000, 0x1000, 0x8000}, {0, 0, kOn}},
                      GuideColourCase{"Grey", {0x4000, 0x4000, 0x4000}, {kOn, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A 3D record whose bounds are (0, 0)-(200, 100), centred at (100, 50).
_3DTFilterParams BoundsRecord() {
  _3DTFilterParams params{};
  params.perspective = 10;
  // Bounds are given as left, top, right, bottom, with top above bottom.
  Set3DBounds(params, {0, 100, 200, 0});
  return params;
}

class RotateGuideTest : public DocumentTest {
 protected:
  // The layer and view suites are installed only for this fixture and cleared after the base
  // teardown, so no pointer to them stays set after a test.
  void SetUp() override {
    DocumentTest::SetUp();
    sLayer = &host::layerSuiteTable();
    sDocumentView = &host::documentViewSuiteTable();
  }
  void TearDown() override {
    DocumentTest::TearDown();
    sLayer = nullptr;
    sDocumentView = nullptr;
  }
  // Reads the whole layer record and writes it back, so only the colour changes.
  void SetLayerColour(ArtHandle layerGroup, doc::LayerColor colour) {
    doc::LayerInfo info = document().layerInfo(layerGroup);
    info.color = colour;
    document().setLayerInfo(layerGroup, info);
  }
};

TEST_F(RotateGuideTest, DraggingTheOriginSetsTheOffsetAndItsRatiosOfTheBounds) {
  _3DTFilterParams params = BoundsRecord();
  // The drag point (150,75) lies 50 right of and 25 above the centre (100,50). As ratios of the
  // 200 by 100 bounds, that is 0.25 and 0.25.
  Update3DOffsetFromDrag(params, {150, 75});
  EXPECT_DOUBLE_EQ(params.originOffset.h, 50);
  EXPECT_DOUBLE_EQ(params.originOffset.v, 25);
  EXPECT_DOUBLE_EQ(params.centreOffset.h, 0.25);
  EXPECT_DOUBLE_EQ(params.centreOffset.v, 0.25);
  // The ratios give the same origin back.
  Update3DOriginOffset(params);
  EXPECT_DOUBLE_EQ(params.originOffset.h, 50);
  EXPECT_DOUBLE_EQ(params.originOffset.v, 25);
}

TEST_F(RotateGuideTest, TheRatiosStopAtTwoHundredAndAFlatSideCountsAsFivePercent) {
  _3DTFilterParams params = BoundsRecord();
  // A drag far right of and far below the bounds is clamped to the largest ratio and keeps its
  // sign: +h, -v.
  Update3DOffsetFromDrag(params, {1e9, -1e9});
  EXPECT_DOUBLE_EQ(params.centreOffset.h, kMaxCentreOffsetRatio);
  EXPECT_DOUBLE_EQ(params.centreOffset.v, -kMaxCentreOffsetRatio);

  // A horizontal line 200 wide: its height counts as 10.
  Set3DBounds(params, {0, 0, 200, 0});
  // The drag lies 5 above the centre at v 0, so the ratio is 5 / 10 = 0.5.
  Update3DOffsetFromDrag(params, {100, 5});
  EXPECT_DOUBLE_EQ(params.centreOffset.v, 0.5);

  // Bounds without extent keep the ratios.
  Set3DBounds(params, {10, 10, 10, 10});
  params.centreOffset = {0.1, 0.2};
  // With width and height both 0 no ratio can be formed, so the preset 0.1 and 0.2 stay.
  Update3DOffsetFromDrag(params, {50, 50});
  EXPECT_DOUBLE_EQ(params.centreOffset.h, 0.1);
  EXPECT_DOUBLE_EQ(params.centreOffset.v, 0.2);
}

TEST_F(RotateGuideTest, TheOutlineTakesItsColourFromTheTargetsLayer) {
  const ArtHandle target = rectangle(nullptr, 0, 0, 10, 10);
  // Red and green tie above blue, the same layer colour as the RedGreenAboveBlue case, so red and
  // green are kept.
  SetLayerColour(layer(), {0x8000, 0x8000, 0x4000});
  // A preset that no rule yields, so any write by Pick3DGuideColor shows.
  RGBColor16 outline{1, 2, 3};
  Pick3DGuideColor(target, outline);
  EXPECT_EQ(outline.red, kOn);
  EXPECT_EQ(outline.green, kOn);
  EXPECT_EQ(outline.blue, 0);

  // Without a target the colour stays; art the host no longer knows gives red.
  outline = {1, 2, 3};
  // A null target leaves the preset in place; only red is checked.
  Pick3DGuideColor(nullptr, outline);
  EXPECT_EQ(outline.red, 1);
  document().dispose(target);
  // After dispose the handle no longer names host art, and the colour becomes full red instead of
  // being left as it was.
  Pick3DGuideColor(target, outline);
  EXPECT_EQ(outline.red, 0xFFFF);
  EXPECT_EQ(outline.green, 0);
  EXPECT_EQ(outline.blue, 0);
}

TEST_F(RotateGuideTest, TheOutlinesViewPointsAreTheHostsPerPointViewPoints) {
  constexpr double kInf = std::numeric_limits<double>::infinity(), kNaN = std::numeric_limits<double>::quiet_NaN();
  // Offsets from the artboard's top left: halves, the last pixels either way, huge and no numbers.
  const double offsets[] = {0,     0.5,   -0.5,         2.5,          -2.5,          0.49999999999999994,
                            10.4,  -7.25, 1e-300,       -0.0,         123456.5,      2147483647.49,
                            2147483647.5,  -2147483648.49, -2147483648.5, 1e300, -1e300, kInf, -kInf, kNaN};
  const sdk::RealRect artboards[] = {document().artboard(), {-300.25, 1000.5, 700, -20}, {1e9, 3e9 + 0.5, 2e9, 1e9},
                                     {-0.1, 0.3, 0.7, -0.9}};
  // The host's table, and one whose view gives no matrix: the converter then asks point by point.
  const sdk::DocumentViewSuite& host = host::documentViewSuiteTable();
  sdk::DocumentViewSuite withoutMatrix = host;
  withoutMatrix.getDocumentViewMatrix = [](sdk::ViewHandle, sdk::RealMatrix*) { return sdk::kBadParameter; };
  int shown = 0, hidden = 0;
  for (const sdk::RealRect& artboard : artboards) {
    document().setArtboard(artboard);
    for (const sdk::DocumentViewSuite* suite : {&host, static_cast<const sdk::DocumentViewSuite*>(&withoutMatrix)}) {
      sDocumentView = suite;
      // A new converter for each artboard and table, built after sDocumentView is switched.
      const ArtworkToView toView(nullptr);
      for (const double h : offsets)
        for (const double v : offsets) {
          // The artboard's top is its largest v, so vertical offsets are taken downward from it.
          const sdk::RealPoint artwork{artboard.left + h, artboard.top - v};
          // Both start at -1, so where the host refuses a point the converter must also leave the
          // pixel as the host leaves it, not only return false.
          sdk::IntPoint expected{-1, -1}, pixel{-1, -1};
          const bool hostShows = host.artworkPointToViewPoint(nullptr, &artwork, &expected) == sdk::kNoError;
          EXPECT_EQ(toView(artwork, pixel), hostShows) << artwork.h << ", " << artwork.v;
          EXPECT_EQ(pixel.h, expected.h) << artwork.h << ", " << artwork.v;
          EXPECT_EQ(pixel.v, expected.v) << artwork.h << ", " << artwork.v;
          ++(hostShows ? shown : hidden);
        }
    }
  }
  // About 3200 points are tried (4 artboards, 2 tables, 20 by 20 offsets). More than 500 of each
  // kind keeps both outcomes in use.
  EXPECT_GT(shown, 500);
  EXPECT_GT(hidden, 500);
  // Points sDocumentView back at the host table, since the last pass left the local copy installed
  // and that copy goes out of scope at the end of this test.
  sDocumentView = &host;
}

// The pixels an outline covers, kept before rounding: the bounds of the shown points' pixels, also
// where the points round away from each other by halves and where the view gives no matrix.
TEST_F(RotateGuideTest, APixelSpanBoundsThePixelsOfItsPoints) {
  const double offsets[] = {0, 0.5, -0.5, 2.5, -2.5, 0.49999999999999994, 10.4, -7.25, -0.0, 123456.5, 2147483647.49,
                            -2147483648.49, 1e300, std::numeric_limits<double>::quiet_NaN()};
  const sdk::RealRect artboards[] = {document().artboard(), {-300.25, 1000.5, 700, -20}, {-0.1, 0.3, 0.7, -0.9}};
  const sdk::DocumentViewSuite& host = host::documentViewSuiteTable();
  sdk::DocumentViewSuite withoutMatrix = host;
  withoutMatrix.getDocumentViewMatrix = [](sdk::ViewHandle, sdk::RealMatrix*) { return sdk::kBadParameter; };
  for (const sdk::RealRect& artboard : artboards) {
    document().setArtboard(artboard);
    for (const sdk::DocumentViewSuite* suite : {&host, static_cast<const sdk::DocumentViewSuite*>(&withoutMatrix)}) {
      sDocumentView = suite;
      const ArtworkToView toView(nullptr);
      // Each run of points from one offset on: growing spans, in either order of the coordinates.
      for (size_t from = 0; from < std::size(offsets); ++from) {
        // A new span for each starting offset begins empty.
        PixelSpan span;
        // Inverted start: the first shown pixel sets all four sides, and left > right afterwards
        // means no point was shown.
        sdk::IntRect expected{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (size_t i = from; i < std::size(offsets); ++i) {
          // h reads the offsets forward and v backward, so the pairs mix small values with huge
          // ones and NaN, in both orders.
          const sdk::RealPoint artwork{artboard.left + offsets[i], artboard.top - offsets[std::size(offsets) - 1 - i]};
          sdk::IntPoint pixel;
          ViewPosition at;
          // Points the view cannot show add nothing. The span takes the unrounded position `at`,
          // while the expected rect takes the rounded pixel.
          if (!toView(artwork, pixel, at)) continue;
          span.Add(at);
          expected = {std::min(expected.left, pixel.h), std::min(expected.top, pixel.v),
                      std::max(expected.right, pixel.h), std::max(expected.bottom, pixel.v)};
        }
        // The span is empty exactly when no point of the run was shown.
        ASSERT_EQ(span.empty(), expected.left > expected.right) << from;
        if (span.empty()) continue;
        // Rounding the span's extremes must give the same rect as rounding each point and taking
        // the extremes, halves included.
        const sdk::IntRect rect = span.Rect();
        EXPECT_EQ(rect.left, expected.left) << from;
        EXPECT_EQ(rect.top, expected.top) << from;
        EXPECT_EQ(rect.right, expected.right) << from;
        EXPECT_EQ(rect.bottom, expected.bottom) << from;
      }
    }
  }
  // Restores the host table for the same reason as in the test above.
  sDocumentView = &host;
}

TEST_F(RotateGuideTest, TheGuideCrossesTheViewThroughThePointOnTopOfTheTargetsLayer) {
  const ArtHandle target = rectangle(nullptr, 0, 0, 10, 10);
  // A second layer, made after the target's, must stay empty: the guide goes to the target's
  // layer.
  const ArtHandle other = document().newLayer(doc::LayerInfo{"other"});
  ArtHandle guide = nullptr;
  Build3DRotateGuide(target, {100, -200}, guide);
  ASSERT_NE(guide, nullptr);
  // On top means first among the layer's children.
  EXPECT_EQ(document().children(layer()).front(), guide);
  EXPECT_TRUE(document().children(other).empty());

  const std::vector<ArtHandle> lines = document().children(guide);
  ASSERT_EQ(lines.size(), 2u);
  const sdk::RealRect view = document().artboard();
  const std::vector<sdk::PathSegment> across = document().segments(lines[0]);
  const std::vector<sdk::PathSegment> down = document().segments(lines[1]);
  ASSERT_EQ(across.size(), 2u);
  ASSERT_EQ(down.size(), 2u);
  // The horizontal line spans the artboard's full width at v -200, and the vertical line its full
  // height at h 100.
  EXPECT_EQ(across[0].p.h, view.left);
  EXPECT_EQ(across[1].p.h, view.right);
  EXPECT_EQ(across[0].p.v, -200);
  EXPECT_EQ(across[1].p.v, -200);
  EXPECT_EQ(down[0].p.v, view.top);
  EXPECT_EQ(down[1].p.v, view.bottom);
  EXPECT_EQ(down[0].p.h, 100);
  // Each line is open and straight: every handle lies on its anchor.
  for (const ArtHandle line : lines) {
    EXPECT_FALSE(document().closed(line));
    for (const sdk::PathSegment& s : document().segments(line)) {
      EXPECT_TRUE(sRealMath->pointsEqual(s.in, s.p));
      EXPECT_TRUE(sRealMath->pointsEqual(s.out, s.p));
    }
    sdk::PathStyle style;
    ASSERT_EQ(sPathStyle->getPathStyle(line, &style), sdk::kNoError);
    // Stroked only, in gray with component 1 and width 0.
    EXPECT_FALSE(style.fillPaint);
    EXPECT_TRUE(style.strokePaint);
    EXPECT_EQ(style.stroke.color.kind, sdk::kColorGray);
    EXPECT_EQ(style.stroke.color.c[0], 1);
    EXPECT_EQ(style.stroke.width, 0);
  }
}

TEST_F(RotateGuideTest, WithoutATargetNoGuideIsMade) {
  ArtHandle guide = rectangle(nullptr, 0, 0, 10, 10);
  // guide holds a rectangle beforehand. Without a target it is set to null, and the rectangle
  // still sits in the layer, so nothing is disposed.
  Build3DRotateGuide(nullptr, {0, 0}, guide);
  EXPECT_EQ(guide, nullptr);
  EXPECT_EQ(document().children(layer()).size(), 1u);
}

}  // namespace
}  // namespace kaleidon::testing
