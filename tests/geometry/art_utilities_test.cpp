// The shared helpers that work on document art: colour shading by kind, the default and the visible
// paint, moving art, anchor insertion into a path and the centre mark.
#include <optional>
#include <vector>

#include "document_test_support.h"
#include "geometry/art_utilities.h"
#include "geometry/path_utilities.h"
#include "geometry/segment_deformer.h"
#include "platform/host/suites/document_view.h"
#include "platform/host/suites/paint_style.h"
#include "platform/host/suites/transform_art.h"

namespace kaleidon::testing {
namespace {

using sdk::ArtHandle;

// Installs the document view, transform art and paint style suite tables into the globals the art
// helpers call through, after the base fixture has made the document, and clears them again before
// the base fixture tears it down, in the reverse order of SetUp.
class ArtUtilitiesTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    sDocumentView = &host::documentViewSuiteTable();
    sTransformArt = &host::transformArtSuiteTable();
    sPaintStyle = &host::paintStyleSuiteTable();
  }
  void TearDown() override {
    sDocumentView = nullptr;
    sTransformArt = nullptr;
    sPaintStyle = nullptr;
    DocumentTest::TearDown();
  }
};

// Sets the kind and the first values.size() channels of c, leaving the rest as the default colour
// has them; values must not outnumber the channels of c.
sdk::Color Colored(int16_t kind, std::vector<double> values) {
  sdk::Color color;
  color.kind = kind;
  std::copy(values.begin(), values.end(), color.c);
  return color;
}

// One shading case: the test name, the colour before, the shade factor f (positive darkens,
// negative lightens in the cases below) and the channels expected after.
struct ShadeCase {
  const char* name;
  sdk::Color color;
  double f;
  std::vector<double> expected;
};

class ShadeColorByKind : public ArtUtilitiesTest, public ::testing::WithParamInterface<ShadeCase> {};

// Overprint is set beforehand so the test can see ShadeColor clear it; only as many channels as
// the case lists are compared.
TEST_P(ShadeColorByKind, ShadesTheValuesOfItsKindAndClearsOverprint) {
  const ShadeCase& c = GetParam();
  sdk::FillStyle style;
  style.color = c.color;
  style.overprint = true;
  ASSERT_EQ(ShadeColor(style, c.f), sdk::kNoError);
  EXPECT_EQ(style.color.kind, c.color.kind);
  for (size_t k = 0; k < c.expected.size(); ++k) EXPECT_NEAR(style.color.c[k], c.expected[k], 1e-12) << k;
  EXPECT_FALSE(style.overprint);
}

INSTANTIATE_TEST_SUITE_P(
    ArtUtilities, ShadeColorByKind,
    ::testing::Values(
        ShadeCase{"GrayDarkerCappedAtBlack", Colored(sdk::kColorGray, {0.5}), 0.5, {1}},
        ShadeCase{"GrayLighter", Colored(sdk::kColorGray, {0.5}), -0.5, {0.25}},
        ShadeCase{"FourDarker", Colored(sdk::kColorFour, {0.2, 0.4, 0.6, 0.5}), 0.5, {0.3, 0.6, 0.9, 1}},
        ShadeCase{"FourLighterBlackWithoutOffset", Colored(sdk::kColorFour, {0.2, 0.4, 0.6, 0.5}), -0.5,
                  {0.1, 0.2, 0.3, 0.25}},
        ShadeCase{"ThreeLighter", Colored(sdk::kColorThree, {0.5, 0.2, 1}), -0.5, {1, 0.8, 1}},
        ShadeCase{"ThreeDarker", Colored(sdk::kColorThree, {0.5, 0.2, 1}), 0.5, {0.25, 0.1, 0.5}},
        ShadeCase{"NoLowerCap", Colored(sdk::kColorThree, {0.5, 0.2, 1}), 2, {-0.5, -0.2, -1}},
        ShadeCase{"PatternUnchanged", Colored(sdk::kColorPattern, {0.3, 0.3}), 0.5, {0.3, 0.3}},
        ShadeCase{"NoneUnchanged", Colored(sdk::kColorNone, {}), 0.5, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArtUtilitiesTest, ACustomColourIsShadedAsItsProcessColourAtItsTint) {
  const uint64_t four = document().addCustomColor({"spot", doc::FourColor{0.2, 0.4, 0.6, 0.5}});
  const uint64_t three = document().addCustomColor({"light", doc::ThreeColor{0.5, 0.2, 1}});
  auto custom = [](uint64_t id, double tint) {
    sdk::Color color;
    color.kind = sdk::kColorCustom;
    // A custom colour is looked up by the id the document returned, carried in the colour's object
    // pointer.
    color.object = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    color.tint = tint;
    return color;
  };

  sdk::StrokeStyle stroke;
  stroke.color = custom(four, 0.5);
  stroke.overprint = true;
  ASSERT_EQ(ShadeColor(stroke, 0.5), sdk::kNoError);
  EXPECT_EQ(stroke.color.kind, sdk::kColorFour);
  // The spot values are first scaled by the tint 0.5 to {0.1, 0.2, 0.3, 0.25}, then darkened as a
  // four-kind colour: 0.1·1.5 = 0.15, and black 0.25·1.5+0.5 = 0.875.
  const double expected[] = {0.15, 0.3, 0.45, 0.875};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(stroke.color.c[k], expected[k], 1e-12);
  EXPECT_FALSE(stroke.overprint);

  sdk::FillStyle fill;
  fill.color = custom(three, 0);
  ASSERT_EQ(ShadeColor(fill, -0.5), sdk::kNoError);
  EXPECT_EQ(fill.color.kind, sdk::kColorThree);
  // At tint 0 the three-kind colour shades from its own values, so this gives the same 0.8 as the
  // ThreeLighter case.
  EXPECT_NEAR(fill.color.c[1], 0.8, 1e-12);

  // A colour the document does not have: the error, nothing changed.
  fill.color = custom(four + three + 100, 0.25);
  fill.overprint = true;
  EXPECT_EQ(ShadeColor(fill, 0.5), sdk::kBadHandle);
  EXPECT_EQ(fill.color.kind, sdk::kColorCustom);
  EXPECT_EQ(fill.color.tint, 0.25);
  EXPECT_TRUE(fill.overprint);
}

// A path that already has a fill keeps it and only loses its stroke.
TEST_F(ArtUtilitiesTest, TheDefaultPaintDropsTheStrokeAndFillsAnUnfilledPathWithTheModelsWhite) {
  const ArtHandle filled = rectangle(nullptr, 0, 0, 10, 10);
  doc::PathStyle red = doc::defaultPathStyle();
  red.fill.color = doc::ThreeColor{1, 0, 0};
  document().setPathStyle(filled, red);
  ASSERT_EQ(ApplyDefaultPaint(filled), sdk::kNoError);
  EXPECT_FALSE(document().pathStyle(filled).strokePaint);
  EXPECT_EQ(document().pathStyle(filled).fill.color, doc::Color(doc::ThreeColor{1, 0, 0}));

  // The white the default paint uses depends on the document's colour model: 0 for gray, all ones
  // for three, all zeros for four.
  const struct {
    doc::ColorModel model;
    doc::Color white;
  } models[] = {{doc::ColorModel::kGray, doc::GrayColor{0}},
                {doc::ColorModel::kThree, doc::ThreeColor{1, 1, 1}},
                {doc::ColorModel::kFour, doc::FourColor{0, 0, 0, 0}}};
  for (const auto& m : models) {
    document().setColorModel(m.model);
    const ArtHandle bare = rectangle(nullptr, 0, 0, 10, 10);
    doc::PathStyle none;
    none.strokePaint = true;
    none.stroke.color = doc::GrayColor{1};
    document().setPathStyle(bare, none);
    ASSERT_EQ(ApplyDefaultPaint(bare), sdk::kNoError);
    const doc::PathStyle style = document().pathStyle(bare);
    EXPECT_TRUE(style.fillPaint);
    EXPECT_EQ(style.fill.color, m.white);
    EXPECT_FALSE(style.strokePaint);
  }
  // A group is not a path, so it is refused rather than painted.
  EXPECT_EQ(ApplyDefaultPaint(group()), sdk::kBadParameter);
}

// The move reaches paths nested in a compound path and in an inner group, and it shifts both
// handles along with each anchor by the same (3, −4).
TEST_F(ArtUtilitiesTest, MovingAGroupMovesEveryPathInsideItsCompoundPathsAlike) {
  const ArtHandle outer = group();
  const ArtHandle holes = compound(outer);
  const ArtHandle inner = group(outer);
  const std::vector<ArtHandle> paths = {rectangle(holes, 0, 0, 10, 10), rectangle(holes, 2, 2, 8, 8),
                                        path(inner, {Smooth(0, 0, -5, 1, 5, -1), Corner(20, 30)})};
  std::vector<std::vector<sdk::PathSegment>> before;
  for (ArtHandle p : paths) before.push_back(document().segments(p));
  ASSERT_EQ(TranslateArt(outer, 3, -4), sdk::kNoError);
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::vector<sdk::PathSegment> after = document().segments(paths[i]);
    ASSERT_EQ(after.size(), before[i].size());
    for (size_t k = 0; k < after.size(); ++k)
      for (auto member : {&sdk::PathSegment::p, &sdk::PathSegment::in, &sdk::PathSegment::out}) {
        EXPECT_NEAR((after[k].*member).h, (before[i][k].*member).h + 3, 1e-12) << i << " " << k;
        EXPECT_NEAR((after[k].*member).v, (before[i][k].*member).v - 4, 1e-12) << i << " " << k;
      }
  }
}

// One case of EnsureVisiblePaint: the colour model set on the document, the style before, whether
// caps and joins are rounded, and the style expected after.
struct VisiblePaintCase {
  const char* name;
  doc::ColorModel model;
  doc::PathStyle before;
  bool round;
  doc::PathStyle after;
};

// A missing colour leaves that paint off; the stroke width is set even when there is no stroke,
// because the expected styles compare it.
doc::PathStyle Painted(std::optional<doc::Color> fill, std::optional<doc::Color> stroke, double width = 1) {
  doc::PathStyle style;
  style.fillPaint = fill.has_value();
  if (fill) style.fill.color = *fill;
  style.strokePaint = stroke.has_value();
  if (stroke) style.stroke.color = *stroke;
  style.stroke.width = width;
  return style;
}

doc::PathStyle Rounded(doc::PathStyle style) {
  style.stroke.cap = doc::LineCap::kRound;
  style.stroke.join = doc::LineJoin::kRound;
  return style;
}

class VisiblePaint : public ArtUtilitiesTest, public ::testing::WithParamInterface<VisiblePaintCase> {};

TEST_P(VisiblePaint, GivesThePathAFillAndAStrokeItShowsWith) {
  const VisiblePaintCase& c = GetParam();
  document().setColorModel(c.model);
  const ArtHandle shape = rectangle(nullptr, 0, 0, 10, 10);
  document().setPathStyle(shape, c.before);
  ASSERT_EQ(EnsureVisiblePaint(shape, c.round), sdk::kNoError);
  EXPECT_EQ(document().pathStyle(shape), c.after);
}

const doc::Color kRed = doc::ThreeColor{1, 0, 0};

// A fill-only path is stroked in the fill's colour, and its new fill is white in that colour's own
// kind (three-kind white under the four model) with the width kept. An unpainted path, or one
// whose fill has no colour, instead takes the model's white fill and black stroke at width 10.
INSTANTIATE_TEST_SUITE_P(
    ArtUtilities, VisiblePaint,
    ::testing::Values(
        VisiblePaintCase{"AFillOnlyPathIsStrokedInItsFillOverWhite", doc::ColorModel::kFour,
                         Painted(kRed, std::nullopt, 2), false, Painted(doc::ThreeColor{1, 1, 1}, kRed, 2)},
        VisiblePaintCase{"RoundAlsoRoundsCapsAndJoins", doc::ColorModel::kFour, Painted(kRed, std::nullopt, 2), true,
                         Rounded(Painted(doc::ThreeColor{1, 1, 1}, kRed, 2))},
        VisiblePaintCase{"AnUnpaintedPathTakesTheModelsWhiteAndBlack", doc::ColorModel::kFour,
                         Painted(std::nullopt, std::nullopt), false,
                         Painted(doc::FourColor{0, 0, 0, 0}, doc::FourColor{0, 0, 0, 1}, 10)},
        VisiblePaintCase{"AStrokeOnlyPathIsFilledWithTheWhiteOfItsStroke", doc::ColorModel::kThree,
                         Painted(std::nullopt, doc::GrayColor{0.5}, 3), false,
                         Painted(doc::GrayColor{0}, doc::GrayColor{0.5}, 3)},
        VisiblePaintCase{"AFillOfNoColourCountsAsNone", doc::ColorModel::kGray,
                         Painted(doc::Color(doc::NoColor{}), std::nullopt), false,
                         Painted(doc::GrayColor{0}, doc::GrayColor{1}, 10)},
        VisiblePaintCase{"APaintedPathStaysAsItWas", doc::ColorModel::kGray, Painted(kRed, doc::GrayColor{1}, 4),
                         false, Painted(kRed, doc::GrayColor{1}, 4)}),
    [](const auto& info) { return std::string(info.param.name); });

// Index 1 names the curve that ends at anchor 1; the new anchor goes in at that index with its
// point and both handles on the hit, as a smooth anchor, and the old anchors 1 and 2 become 2 and
// 3.
TEST_F(ArtUtilitiesTest, AnAnchorInsertedOnAStraightCurveLiesOnTheHitAndLaterAnchorsMoveUp) {
  const ArtHandle line = path(nullptr, {Corner(0, 0), Corner(100, 0), Corner(100, 100)});
  ASSERT_EQ(InsertAnchorInPath(line, 1, {25, 0}, 0.25), sdk::kNoError);
  const std::vector<sdk::PathSegment> result = document().segments(line);
  ASSERT_EQ(result.size(), 4u);
  for (sdk::RealPoint p : {result[1].p, result[1].in, result[1].out}) {
    EXPECT_EQ(p.h, 25);
    EXPECT_EQ(p.v, 0);
  }
  EXPECT_FALSE(result[1].corner);
  EXPECT_EQ(result[2].p.h, 100);
  EXPECT_EQ(result[3].p.v, 100);

  // An index that ends no curve of an open path, or a path already full, is refused untouched.
  EXPECT_EQ(InsertAnchorInPath(line, 0, {0, 0}, 0.5), sdk::kBadParameter);
  EXPECT_EQ(InsertAnchorInPath(line, 4, {0, 0}, 0.5), sdk::kBadParameter);
  EXPECT_EQ(document().segmentCount(line), 4u);
  // A path of 32000 anchors is treated as full, so one more is refused.
  const ArtHandle full = path(nullptr, std::vector<sdk::PathSegment>(32000, Corner(1, 1)));
  EXPECT_EQ(InsertAnchorInPath(full, 1, {1, 1}, 0.5), sdk::kBadParameter);
  EXPECT_EQ(InsertAnchorInPath(group(), 1, {1, 1}, 0.5), sdk::kBadParameter);
}

// Index 0 on a closed path names the closing curve from the last anchor back to the first.
TEST_F(ArtUtilitiesTest, AClosedPathsClosingCurveSplitAtItsMiddleGetsTheNewAnchorLast) {
  const std::vector<sdk::PathSegment> source{Smooth(0, 0, -10, 20, 10, -20), Smooth(100, 0, 90, -20, 110, 20),
                                             Smooth(50, 80, 70, 80, 30, 80)};
  const ArtHandle shape = path(nullptr, source, true);
  ASSERT_EQ(InsertAnchorInPath(shape, 0, {0, 0}, 0.5), sdk::kNoError);

  // SplitCurveAtMidpoint rewrites the handles of its two anchors and returns the middle one, so
  // the first anchor must come back with the new end handles, the old last anchor with the new
  // start handles, and the new anchor must be appended after it.
  sdk::PathSegment start = source[2], end = source[0];
  const sdk::PathSegment middle = SplitCurveAtMidpoint(start, end);
  const std::vector<sdk::PathSegment> result = document().segments(shape);
  ASSERT_EQ(result.size(), 4u);
  EXPECT_TRUE(document().closed(shape));
  const std::pair<sdk::PathSegment, sdk::PathSegment> expected[] = {
      {result[0], end}, {result[1], source[1]}, {result[2], start}, {result[3], middle}};
  for (const auto& [got, want] : expected)
    for (auto member : {&sdk::PathSegment::p, &sdk::PathSegment::in, &sdk::PathSegment::out}) {
      EXPECT_NEAR((got.*member).h, (want.*member).h, 1e-12);
      EXPECT_NEAR((got.*member).v, (want.*member).v, 1e-12);
    }
}

// The mark is built as a group and becomes the layer's first child, ahead of the rectangle made
// before it.
TEST_F(ArtUtilitiesTest, TheCentreMarkIsALockedCrossOfTwoGuidesAboveAllArt) {
  const ArtHandle existing = rectangle(nullptr, 0, 0, 10, 10);
  ASSERT_EQ(MakeCenterMark(nullptr, {100, 100}), sdk::kNoError);
  const ArtHandle mark = document().firstChild(layer());
  ASSERT_NE(mark, existing);
  EXPECT_EQ(document().type(mark), doc::ArtType::kGroup);
  EXPECT_TRUE(document().attributes(mark) & doc::kArtLocked);

  const std::vector<ArtHandle> lines = document().children(mark);
  ASSERT_EQ(lines.size(), 2u);
  // Each arm reaches 8 pt to either side of the centre (100, 100), with every handle on its
  // anchor, so both guides are straight.
  const sdk::RealPoint vertical[] = {{100, 92}, {100, 100}, {100, 108}};
  const sdk::RealPoint horizontal[] = {{92, 100}, {100, 100}, {108, 100}};
  const sdk::RealPoint* expected[] = {vertical, horizontal};  // the second one made lies on top
  for (size_t l = 0; l < 2; ++l) {
    bool guide = false;
    EXPECT_EQ(sPath->getPathGuide(lines[l], &guide), sdk::kNoError);
    EXPECT_TRUE(guide);
    EXPECT_FALSE(document().closed(lines[l]));
    const std::vector<sdk::PathSegment> segments = document().segments(lines[l]);
    ASSERT_EQ(segments.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
      for (sdk::RealPoint p : {segments[k].p, segments[k].in, segments[k].out}) {
        EXPECT_EQ(p.h, expected[l][k].h);
        EXPECT_EQ(p.v, expected[l][k].v);
      }
  }

  // With a reference art the mark goes inside it, on top.
  const ArtHandle target = group();
  rectangle(target, 0, 0, 10, 10);
  ASSERT_EQ(MakeCenterMark(target, {0, 0}), sdk::kNoError);
  EXPECT_EQ(document().children(document().firstChild(target)).size(), 2u);
  EXPECT_EQ(document().children(target).size(), 2u);
}

// Making a mark switches the guides on, and a second mark leaves them on.
TEST_F(ArtUtilitiesTest, TheCentreMarkTurnsTheViewsGuidesOn) {
  document().setGuidesShown(false);
  ASSERT_EQ(MakeCenterMark(nullptr, {0, 0}), sdk::kNoError);
  EXPECT_TRUE(document().guidesShown());
  ASSERT_EQ(MakeCenterMark(nullptr, {5, 5}), sdk::kNoError);
  EXPECT_TRUE(document().guidesShown()) << "shown guides stay shown";

  // With no document, the document view's kNoDocument is the answer, before anything else is
  // checked.
  app.setDocument(nullptr);
  EXPECT_EQ(MakeCenterMark(nullptr, {0, 0}), sdk::kNoDocument) << "the view's error comes first";
}

}  // namespace
}  // namespace kaleidon::testing
