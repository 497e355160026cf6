// The border filter: the art it generates for paths, groups, compound paths and clip groups, its
// colour rules, its recorded action and its live objects' release and expand.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "core/pg_filters.h"
#include "filters/border_actions.h"
#include "filters/border_generator.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "platform/host/suites/pathfinder.h"
#include "platform/sdk/suites/action_manager.h"
#include "presets/records/border.h"
#include "suites/host_suites.h"
#include "tests/filters/running_plugin.h"

namespace kaleidon::testing {
namespace {

// Absolute tolerance for every near comparison in this file.
constexpr double kTolerance = 1e-9;

doc::ThreeColor RgbThreeColor(double r, double g, double b) { return {r, g, b}; }

// SetUp resets the shared border parameters to their defaults after the base setup, so a test that
// changes them leaves no trace in the next.
class Border : public RunningPlugin {
 protected:
  void SetUp() override {
    RunningPlugin::SetUp();
    SetDefaultBorderParams(params());
  }
  // Looks the border up in the filter table and dereferences the answer, so the border must be
  // registered.
  const PGFilter& filter() { return *FindPGFilter(kPGBorder); }
  BorderPGParams& params() { return *PGParamsAs<BorderPGParams>(); }

  // A path painted with `fill` and a stroke of `strokeColor` and `width`.
  sdk::ArtHandle paintedSquare(const std::string& name, double x, doc::Color fill, doc::Color strokeColor,
                               double width, sdk::ArtHandle container = nullptr) {
    const sdk::ArtHandle path = square(name, x, container);
    doc::PathStyle style;
    style.fillPaint = true;
    style.fill.color = fill;
    style.strokePaint = true;
    style.stroke.color = strokeColor;
    style.stroke.width = width;
    document().setPathStyle(path, style);
    return path;
  }
  // Red against yellow differs only in green, which makes the mix of the copies readable from one
  // channel.
  sdk::ArtHandle redOnYellow(const std::string& name, double width, sdk::ArtHandle container = nullptr) {
    return paintedSquare(name, 0, RgbThreeColor(1, 1, 0), RgbThreeColor(1, 0, 0), width, container);
  }

  // Applies the filter to the art as one user action; answers the live object.
  sdk::ArtHandle apply(sdk::ArtHandle art) {
    // Runs the filter inside one user action so that it is one undo step, and takes the top of the
    // layer as the new live object.
    select({art});
    app.userAction([&] { ApplyPGFilter(filter()); });
    const sdk::ArtHandle live = document().firstChild(layer());
    EXPECT_EQ(document().type(live), doc::ArtType::kPluginArt);
    return live;
  }
  // The generated group of an outside-style live object.
  sdk::ArtHandle generated(sdk::ArtHandle live) {
    // The outside style leaves exactly one group in the result group; a null is answered when
    // there is none, so callers fail on expectations rather than index an empty vector.
    const std::vector<sdk::ArtHandle> result = document().children(document().resultGroup(live));
    EXPECT_EQ(result.size(), 1u);
    return result.empty() ? nullptr : result[0];
  }
  // The copies of an outside-style live object, bottom first (the widest first), without the
  // closing fill copy.
  std::vector<sdk::ArtHandle> stepCopies(sdk::ArtHandle live) {
    std::vector<sdk::ArtHandle> copies = document().children(generated(live));
    EXPECT_FALSE(copies.empty());
    if (copies.empty()) return copies;
    // The first child is the fill copy on top; dropping it and reversing turns the 9 children made
    // for an 8-point stroke into 8 steps of widths 8 down to 1.
    copies.erase(copies.begin());
    std::reverse(copies.begin(), copies.end());
    return copies;
  }
  doc::PathStyle style(sdk::ArtHandle art) { return document().pathStyle(art); }
  std::vector<double> strokeWidths(const std::vector<sdk::ArtHandle>& arts) {
    std::vector<double> widths;
    for (sdk::ArtHandle art : arts) widths.push_back(style(art).stroke.width);
    return widths;
  }
  // Dereferences the optional bounds, so the art must have bounds.
  sdk::RealRect bounds(sdk::ArtHandle art) { return *document().bounds(art); }
};

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  // A size mismatch stops the comparison before any element is read.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], kTolerance) << "at " << i;
}

void ExpectRgb(const doc::Color& color, double r, double g, double b) {
  // Fails and returns when the colour is not three-colour, before std::get could throw.
  ASSERT_TRUE(std::holds_alternative<doc::ThreeColor>(color));
  const auto& rgb = std::get<doc::ThreeColor>(color);
  EXPECT_NEAR(rgb.red, r, kTolerance);
  EXPECT_NEAR(rgb.green, g, kTolerance);
  EXPECT_NEAR(rgb.blue, b, kTolerance);
}

// std::get throws unless the colour is gray, so it is used only on art whose stroke and fill are
// gray.
double Gray(const doc::Color& color) { return std::get<doc::GrayColor>(color).gray; }

// ---- Kernels

TEST(BorderSteps, TheStepCountFollowsTheStrokeWidthAndTheDensity) {
  struct Case {
    int32_t mode;
    double width;
    int32_t steps;
  };
  // Mode 3 is the given count, so the width alone gives 0 there; the other modes grow with the
  // width at their own density (7.9 gives 7 in mode 1 and 14 in mode 0; 7 gives 4 but 6.9 gives 3
  // in mode 2), and a huge width is held at 32767, the top the panel's count field also keeps.
  const Case cases[] = {
      {1, 2.5, 3}, {1, 7.9, 7}, {0, 7.9, 14}, {0, 2, 6},  {2, 7, 4},
      {2, 6.9, 3}, {2, 1, 2},   {3, 50, 0},   {1, 1e9, 32767},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BorderStepsForWidth(c.mode, c.width), c.steps) << "mode " << c.mode << " width " << c.width;
}

TEST(BorderGradation, TheCurveBendsTheMixBetweenStrokeAndFillColour) {
  for (const double d : {0.0, 0.2, 0.5, 0.8, 1.0}) {
    // With curve 0 the share of the stroke colour falls linearly; -1 follows a quarter circle, 1
    // the opposite arc, and -0.5 is the halfway blend of linear and -1. At d = 0.5 these give 0.5,
    // √0.75 ≈ 0.866 and 1 − √0.75 ≈ 0.134.
    EXPECT_NEAR(BorderGradationMix(0, d), 1 - d, kTolerance);
    EXPECT_NEAR(BorderGradationMix(-1, d), std::sqrt(1 - d * d), kTolerance);
    EXPECT_NEAR(BorderGradationMix(1, d), 1 - std::sqrt(1 - (d - 1) * (d - 1)), kTolerance);
    EXPECT_NEAR(BorderGradationMix(-0.5, d), 0.5 * (1 - d) + 0.5 * std::sqrt(1 - d * d), kTolerance);
  }
  // A negative curve keeps the stroke colour longer, a positive one gives it up sooner.
  EXPECT_GT(BorderGradationMix(-1, 0.5), BorderGradationMix(0, 0.5));
  EXPECT_LT(BorderGradationMix(1, 0.5), BorderGradationMix(0, 0.5));
}

// ---- The outside style

TEST_F(Border, OutsideStyleStacksNarrowingCopiesFromStrokeToFillColourUnderAFillCopy) {
  const sdk::ArtHandle source = redOnYellow("star", 8);
  const sdk::ArtHandle live = apply(source);

  // Medium density: 8 steps for a stroke of 8 points, then the copy that shows the fill.
  const std::vector<sdk::ArtHandle> all = document().children(generated(live));
  ASSERT_EQ(all.size(), 9u);
  // The first child, on top, is the fill copy: fill only, in the source's yellow.
  const doc::PathStyle fillCopy = style(all.front());
  EXPECT_FALSE(fillCopy.strokePaint);
  EXPECT_TRUE(fillCopy.fillPaint);
  ExpectRgb(fillCopy.fill.color, 1, 1, 0);

  const std::vector<sdk::ArtHandle> copies = stepCopies(live);
  ExpectNear(strokeWidths(copies), {8, 7, 6, 5, 4, 3, 2, 1});
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const doc::PathStyle s = style(copies[i]);
    const double m = 1 - i / 8.0;  // the share of the stroke colour
    // With red stroke and yellow fill green is 1 − m: the bottom copy, m = 1, is pure red and the
    // top one, m = 1/8, has green 0.875.
    ExpectRgb(s.stroke.color, 1, 1 - m, 0);
    // Each copy is filled with its own stroke colour, and the automatic stroke style rounds it.
    EXPECT_EQ(s.fill.color, s.stroke.color);
    EXPECT_EQ(s.stroke.cap, doc::LineCap::kRound);
    EXPECT_EQ(s.stroke.join, doc::LineJoin::kRound);
    EXPECT_FALSE(s.clip);
  }
  // The source itself is untouched in the edit group; the working copy is gone.
  EXPECT_EQ(document().children(document().editGroup(live)), std::vector<sdk::ArtHandle>{source});
  // The round caps are set on the copies only; the source keeps its butt cap.
  EXPECT_EQ(style(source).stroke.cap, doc::LineCap::kButt);
}

TEST_F(Border, OneGivenStepIsOneFullWidthCopyInTheStrokeColour) {
  // One given step has the whole stroke share, m = 1, so the only copy is the stroke colour at the
  // stroke's full width.
  params().stepMode = 3;
  params().stepCount = 1;
  const sdk::ArtHandle live = apply(redOnYellow("a", 4));
  const std::vector<sdk::ArtHandle> copies = stepCopies(live);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_DOUBLE_EQ(style(copies[0]).stroke.width, 4);
  ExpectRgb(style(copies[0]).stroke.color, 1, 0, 0);
}

TEST_F(Border, ReverseGradationRunsTheMixTheOtherWay) {
  params().stepMode = 3;
  params().stepCount = 4;
  // Unreversed, the four copies would run 1, 0.75, 0.5, 0.25 bottom up; reversed, the widest copy
  // carries the least stroke ink.
  params().reverseGradation = 1;
  // Gray is ink: the stroke's black (1) against the fill's white (0) makes each gray the mix.
  const sdk::ArtHandle live = apply(paintedSquare("a", 0, doc::GrayColor{0}, doc::GrayColor{1}, 4));
  std::vector<double> grays;
  for (sdk::ArtHandle copy : stepCopies(live)) grays.push_back(Gray(style(copy).stroke.color));
  ExpectNear(grays, {0.25, 0.5, 0.75, 1});
}

TEST_F(Border, TheGradationCurveShapesTheColours) {
  params().stepMode = 3;
  params().stepCount = 4;
  // With curve -1 the shares are √(1 − d²) for d = 0, 0.25, 0.5, 0.75: 1, √0.9375, √0.75 and
  // √0.4375.
  params().gradationCurve = -1;
  const sdk::ArtHandle live = apply(paintedSquare("a", 0, doc::GrayColor{0}, doc::GrayColor{1}, 4));
  std::vector<double> grays;
  for (sdk::ArtHandle copy : stepCopies(live)) grays.push_back(Gray(style(copy).stroke.color));
  ExpectNear(grays, {1, std::sqrt(1 - 0.0625), std::sqrt(0.75), std::sqrt(1 - 0.5625)});
}

TEST_F(Border, StrokeAndFillOfDifferentKindsAreNotBlendedOnlyNarrowed) {
  params().stepMode = 3;
  params().stepCount = 3;
  // A four-colour fill against a three-colour stroke: the widths still narrow by 6 × (1 − i/3), to
  // 6, 4, 2, while every copy keeps the stroke's own colour.
  const sdk::ArtHandle live = apply(paintedSquare("a", 0, doc::FourColor{0, 0, 1, 0}, RgbThreeColor(0, 0.5, 1), 6));
  const std::vector<sdk::ArtHandle> copies = stepCopies(live);
  ExpectNear(strokeWidths(copies), {6, 4, 2});
  for (sdk::ArtHandle copy : copies) ExpectRgb(style(copy).stroke.color, 0, 0.5, 1);
}

TEST_F(Border, ProcessColoursBlendChannelByChannelAndCustomColoursAsTheirProcessColours) {
  sdk::FillStyle stroke{{sdk::kColorFour, {0.2, 0.4, 0.6, 0.8}}, true};
  const sdk::FillStyle fill{{sdk::kColorFour, {1, 0, 0, 0}}, false};
  // At mix 0.5 each channel is half stroke, half fill: cyan 0.5 × 0.2 + 0.5 × 1 = 0.6, magenta
  // 0.2, black 0.4; a shadow level of -1 applies none, and the result drops the stroke's
  // overprint.
  ASSERT_EQ(BorderBlendColor(stroke, fill, 0.5, -1), sdk::kNoError);
  EXPECT_NEAR(stroke.color.c[0], 0.6, kTolerance);
  EXPECT_NEAR(stroke.color.c[1], 0.2, kTolerance);
  EXPECT_NEAR(stroke.color.c[3], 0.4, kTolerance);
  EXPECT_FALSE(stroke.overprint);
  // A shadow level replaces the black ink (four-colour, gray) or the light (three-colour).
  sdk::FillStyle rgb{{sdk::kColorThree, {1, 1, 1}}, false};
  // With mix 1 only the stroke side counts, and the 0.75 shadow level replaces the white's light:
  // each channel becomes 1 − 0.75 = 0.25.
  ASSERT_EQ(BorderBlendColor(rgb, {{sdk::kColorThree, {0, 0, 0}}, false}, 1, 0.75), sdk::kNoError);
  EXPECT_NEAR(rgb.color.c[0], 0.25, kTolerance);

  const uint64_t spot = document().addCustomColor({"spot", doc::FourColor{0, 1, 1, 0}});
  const uint64_t paper = document().addCustomColor({"paper", doc::FourColor{0, 0, 0, 0.5}});
  // A custom colour carries the document's id for it in its object pointer, with its tint.
  auto custom = [](uint64_t id, double tint) {
    sdk::Color color;
    color.kind = sdk::kColorCustom;
    color.object = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    color.tint = tint;
    return color;
  };
  sdk::FillStyle spotStroke{custom(spot, 0.5), true};
  // Both custom colours become their four-colour values first: the spot's magenta at tint 0.5 is
  // 0.5, the paper at tint 0 keeps its full black 0.5, and the 0.5 mix halves each to 0.25; the
  // result is four-colour.
  ASSERT_EQ(BorderBlendColor(spotStroke, {custom(paper, 0), false}, 0.5, -1), sdk::kNoError);
  EXPECT_EQ(spotStroke.color.kind, sdk::kColorFour);
  EXPECT_NEAR(spotStroke.color.c[1], 0.25, kTolerance);  // the tint halves the magenta first
  EXPECT_NEAR(spotStroke.color.c[3], 0.25, kTolerance);
  EXPECT_FALSE(spotStroke.overprint);
}

TEST_F(Border, TheShadowPutsADarkenedCopyAwayFromTheLightUnderEachStep) {
  params().stepMode = 3;
  params().stepCount = 2;
  params().shadowOn = 1;
  // Density 1 makes each shadow full ink, and the offset puts it 2 points away from the light.
  params().shadowDensity = 1;
  params().shadowOffset = 2;
  params().lightAngle = 0;  // the light from the right: shadows move left
  const sdk::ArtHandle source = paintedSquare("a", 0, doc::GrayColor{0}, doc::GrayColor{0.5}, 4);
  const sdk::ArtHandle live = apply(source);
  const std::vector<sdk::ArtHandle> copies = stepCopies(live);
  ASSERT_EQ(copies.size(), 4u);
  // Bottom up: shadow of step 1, step 1, shadow of step 2, step 2.
  const sdk::RealRect home = bounds(document().firstChild(document().editGroup(live)));
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const bool shadow = i % 2 == 0;
    // Only the shadows sit 2 points left of the source; the steps stay in place.
    EXPECT_NEAR(bounds(copies[i]).left, home.left - (shadow ? 2 : 0), kTolerance) << i;
  }
  // The shadow's density replaces the stroke's ink before the blend towards the white fill.
  std::vector<double> grays;
  for (sdk::ArtHandle copy : copies) grays.push_back(Gray(style(copy).stroke.color));
  // A 0.5 stroke over a white fill: step 1 (m = 1) is 0.5 with a shadow of 1; step 2 (m = 0.5) is
  // 0.25 with a shadow of 1 × 0.5 = 0.5.
  ExpectNear(grays, {1, 0.5, 0.5, 0.25});
}

TEST_F(Border, TheEccentricOffsetMovesTheCopiesLessAndLessTowardsItsDirection) {
  params().stepMode = 3;
  params().stepCount = 4;
  params().offsetAmount = 1;  // the widest stroke's width, 4 points
  params().offsetAngle = M_PI / 2;
  const sdk::ArtHandle live = apply(redOnYellow("a", 4));
  const sdk::RealRect home = bounds(document().firstChild(document().editGroup(live)));
  std::vector<double> shifts;
  for (sdk::ArtHandle copy : stepCopies(live)) shifts.push_back(bounds(copy).top - home.top);
  // Each copy moves by its own stroke width times the amount: widths 4, 3, 2, 1 give top shifts 4,
  // 3, 2, 1, so the narrower copies move less.
  ExpectNear(shifts, {4, 3, 2, 1});
}

TEST_F(Border, APathWithoutAnyUsableStrokeIsGivenOneAndWidthZeroGeneratesNothing) {
  // No paint at all: a white fill and a black stroke of 10 in the document's colour model.
  const sdk::ArtHandle bare = square("bare", 0);
  doc::PathStyle none;
  document().setPathStyle(bare, none);
  const std::vector<sdk::ArtHandle> copies = stepCopies(apply(bare));
  // The stroke of 10 given in place of none makes 10 copies at the default density, the widest 10
  // points wide and black.
  ASSERT_EQ(copies.size(), 10u);
  EXPECT_DOUBLE_EQ(style(copies[0]).stroke.width, 10);
  ExpectRgb(style(copies[0]).stroke.color, 0, 0, 0);

  // A stroke of width 0 gives no steps, so the generated group stays empty, without even a fill
  // copy.
  const sdk::ArtHandle hairline = redOnYellow("hairline", 0);
  document().reorder(hairline, doc::PaintOrder::kInsideOnTop, layer());
  const sdk::ArtHandle live = apply(hairline);
  EXPECT_EQ(document().firstChild(generated(live)), nullptr);
}

// ---- The inside style

TEST_F(Border, InsideStyleClipsTheCopiesByTheSourceWidestAtTheBottomWithTheFill) {
  params().style = 1;
  params().stepMode = 3;
  params().stepCount = 3;
  const sdk::ArtHandle live = apply(redOnYellow("a", 6));
  const std::vector<sdk::ArtHandle> result = document().children(document().resultGroup(live));
  ASSERT_EQ(result.size(), 1u);
  const sdk::ArtHandle clipGroup = result[0];
  // The result is one clip group: the unpainted clipping path first, then a group of the copies.
  EXPECT_TRUE(document().isClipGroup(clipGroup));
  const std::vector<sdk::ArtHandle> parts = document().children(clipGroup);
  ASSERT_EQ(parts.size(), 2u);
  const doc::PathStyle clip = style(parts[0]);
  EXPECT_TRUE(clip.clip);
  EXPECT_FALSE(clip.fillPaint);
  EXPECT_FALSE(clip.strokePaint);
  ASSERT_EQ(document().type(parts[1]), doc::ArtType::kGroup);

  const std::vector<sdk::ArtHandle> copies = document().children(parts[1]);  // top first
  // Top first, the copies widen by thirds of 6 to 2, 4, 6; the narrowest, on top, is pure red, and
  // only the widest, at the bottom, carries the yellow fill.
  ExpectNear(strokeWidths(copies), {2, 4, 6});
  ExpectRgb(style(copies[0]).stroke.color, 1, 0, 0);
  EXPECT_FALSE(style(copies[0]).fillPaint);
  EXPECT_FALSE(style(copies[1]).fillPaint);
  EXPECT_TRUE(style(copies[2]).fillPaint);
  ExpectRgb(style(copies[2]).fill.color, 1, 1, 0);
}

TEST_F(Border, InsideStyleWithUnitingMakesTheCopiesOfTheUnionOfOverlappingShapes) {
  params().style = 1;
  params().uniteOverlaps = 1;
  params().stepMode = 3;
  params().stepCount = 2;
  const sdk::ArtHandle pair = group("pair");
  redOnYellow("left", 2, pair);
  const sdk::ArtHandle right = redOnYellow("right", 2, pair);
  // Shifts the right square 5 along x and -3 along y, so it overlaps the left one, which spans 0
  // to 10.
  document().transform(right, {1, 0, 0, 1, 5, -3});
  const sdk::ArtHandle live = apply(pair);
  const sdk::ArtHandle clipGroup = document().firstChild(document().resultGroup(live));
  const std::vector<sdk::ArtHandle> copies = document().children(document().children(clipGroup)[1]);
  ASSERT_EQ(copies.size(), 2u);
  for (sdk::ArtHandle copy : copies) {
    // Each copy is the union: one outline over both squares.
    const std::vector<sdk::ArtHandle> inside = document().children(copy);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(document().type(inside[0]), doc::ArtType::kPath);
    // The united outline runs from the left square's 0 to the moved square's 10 + 5 = 15.
    EXPECT_NEAR(bounds(inside[0]).left, 0, kTolerance);
    EXPECT_NEAR(bounds(inside[0]).right, 15, kTolerance);
  }
  // The working group of the union is gone.
  EXPECT_EQ(document().children(document().editGroup(live)).size(), 1u);
}

// A group of `count` squares of the given stroke over no fill, butt caps and mitre joins, either
// about one centre, each 10 points wider than the last, or side by side, 20 points apart.
enum class Squares { kNested, kApart };
sdk::ArtHandle SquaresGroup(doc::Document& document, Squares layout, int count, double strokeWidth) {
  const sdk::ArtHandle group = document.newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, nullptr);
  doc::PathStyle look;
  look.fill.color = RgbThreeColor(0, 0, 1);
  look.strokePaint = true;
  look.stroke.color = RgbThreeColor(1, 0, 0);
  look.stroke.width = strokeWidth;
  for (int i = 0; i < count; ++i) {
    // Nested squares have half-width 5(i + 1), so the 1,000th reaches 5,000; squares apart have
    // half-width 5 and centres 20 apart.
    const double r = layout == Squares::kNested ? 5.0 * (i + 1) : 5, x = layout == Squares::kNested ? 0 : 20.0 * i;
    std::vector<sdk::PathSegment> corners;
    for (const sdk::RealPoint p : {sdk::RealPoint{x - r, -r}, {x + r, -r}, {x + r, r}, {x - r, r}})
      corners.push_back({p, p, p, true});
    // The blue fill colour is set but never painted; the clipping-path test checks it is carried
    // over.
    document.newPath(doc::PaintOrder::kInsideOnTop, group, corners, true, look);
  }
  return group;
}

// The host's unite as the plug-in calls it, counted while this lives.
class CountedUnites {
 public:
  // Swaps the global pathfinder suite for the counting one and resets the count; the destructor
  // puts the acquired suite back, so an instance must outlive the apply it counts, and since the
  // count is static, instances must not overlap.
  CountedUnites() : acquired_(sPathfinder) {
    calls_ = 0;
    sPathfinder = &kCounting;
  }
  ~CountedUnites() { sPathfinder = acquired_; }
  int calls() const { return calls_; }

 private:
  static sdk::ErrorCode Unite(const sdk::PathfinderOptions* options, sdk::ArtHandle* arts, int32_t count) {
    ++calls_;
    // Forwards to the host's own unite, so the result is what an uncounted unite would give.
    return host::pathfinderSuiteTable().unite(options, arts, count);
  }
  static constexpr sdk::PathfinderSuite kCounting{Unite};
  static inline int calls_ = 0;
  const sdk::PathfinderSuite* acquired_;
};

// The copies of an inside border with its overlaps united are counted as copies of the union:
// 1,000 nested squares (5,001 units of output) in 400 steps, given or by a stroke of 200 at high
// density, would pass the output cap as copies of the squares, and make 400 copies of their outer
// square. The source is copied and measured only as the clipping path: that keeps its caps, joins
// and paint.
TEST_F(Border, InsideStyleWithUnitingCountsTheCopiesOfTheUnionAgainstTheCap) {
  struct Case {
    int32_t stepMode, stepCount;
    double strokeWidth;
  };
  // In the second case mode 0 turns the 200-point stroke into 400 steps, and its count of 3 goes
  // unused.
  for (const Case& c : {Case{3, 400, 2}, Case{0, 3, 200}}) {
    SCOPED_TRACE(c.stepMode);
    params().style = 1;
    params().uniteOverlaps = 1;
    params().stepMode = c.stepMode;
    params().stepCount = c.stepCount;
    const CountedUnites unites;
    const sdk::ArtHandle live = apply(SquaresGroup(document(), Squares::kNested, 1000, c.strokeWidth));
    // One unite of the whole source serves all 400 copies.
    EXPECT_EQ(unites.calls(), 1);
    const std::vector<sdk::ArtHandle> parts = document().children(document().firstChild(document().resultGroup(live)));
    ASSERT_EQ(parts.size(), 2u);
    const std::vector<sdk::ArtHandle> copies = document().children(parts[1]);
    ASSERT_EQ(copies.size(), 400u);
    for (sdk::ArtHandle copy : {copies.front(), copies.back()}) {
      const std::vector<sdk::ArtHandle> inside = document().children(copy);
      ASSERT_EQ(inside.size(), 1u);
      // The union of nested squares is their outer square: one path of 4 segments reaching 5,000.
      EXPECT_EQ(document().segments(inside[0]).size(), 4u);
      EXPECT_NEAR(bounds(inside[0]).right, 5000, kTolerance);
    }
    // The clipping path: a compound path of the source's squares, unpainted as they were.
    ASSERT_EQ(document().type(parts[0]), doc::ArtType::kCompoundPath);
    const sdk::ArtHandle squares = document().firstChild(parts[0]);
    ASSERT_EQ(document().children(squares).size(), 1000u);
    const doc::PathStyle clip = style(document().firstChild(squares));
    EXPECT_TRUE(clip.clip);
    EXPECT_FALSE(clip.fillPaint);
    EXPECT_FALSE(clip.strokePaint);
    EXPECT_EQ(clip.stroke.cap, doc::LineCap::kButt);
    EXPECT_EQ(clip.stroke.join, doc::LineJoin::kMiter);
    ExpectRgb(clip.fill.color, 0, 0, 1);
    EXPECT_NEAR(clip.stroke.width, c.strokeWidth, kTolerance);
  }
}

// Copies that pass the cap however the shapes unite are refused before the unite, which is long
// work for many shapes: 1,000 squares apart each leave an outline of their own, so 700 copies of
// their union, three units of output for each square at the least, pass the cap.
TEST_F(Border, CopiesOfAUnionPastTheCapAnywayAreRefusedBeforeTheUnite) {
  params().style = 1;
  params().uniteOverlaps = 1;
  params().stepMode = 3;
  // 700 copies × 1,000 separate outlines × at least 3 units each is 2.1 million, past the cap of
  // two million, so the refusal comes before any unite.
  params().stepCount = 700;
  const CountedUnites unites;
  const sdk::ArtHandle live = apply(SquaresGroup(document(), Squares::kApart, 1000, 2));
  EXPECT_EQ(unites.calls(), 0);
  const std::vector<sdk::ArtHandle> result = document().children(document().resultGroup(live));
  ASSERT_EQ(result.size(), 1u);
  // The result keeps its one group, but it is empty.
  EXPECT_EQ(document().firstChild(result[0]), nullptr);
}

// ---- Sources of every kind

TEST_F(Border, AGroupIsCopiedWholeWithItsWidestStrokeDecidingTheSteps) {
  const sdk::ArtHandle g = group("g");
  redOnYellow("thin", 2, g);
  redOnYellow("thick", 5, g);
  const std::vector<sdk::ArtHandle> copies = stepCopies(apply(g));
  ASSERT_EQ(copies.size(), 5u);  // medium density for 5 points
  for (sdk::ArtHandle copy : copies) {
    ASSERT_EQ(document().type(copy), doc::ArtType::kGroup);
    EXPECT_EQ(document().children(copy).size(), 2u);
  }
  // Every path of a copy narrows by the same factor.
  const std::vector<sdk::ArtHandle> top = document().children(copies.back());
  // The top copy is 1/5 of the widest, so the 5-point stroke narrows to 1 and the 2-point one to
  // 0.4.
  ExpectNear(strokeWidths(top), {1, 0.4});
}

TEST_F(Border, ACompoundPathIsCopiedAsACompoundPath) {
  const sdk::ArtHandle compound = document().newArt(doc::ArtType::kCompoundPath, doc::PaintOrder::kInsideOnTop, layer());
  redOnYellow("outer", 3, compound);
  redOnYellow("inner", 3, compound);
  const std::vector<sdk::ArtHandle> copies = stepCopies(apply(compound));
  // Three copies for a 3-point stroke, each still a compound path of both squares.
  ASSERT_EQ(copies.size(), 3u);
  for (sdk::ArtHandle copy : copies) {
    EXPECT_EQ(document().type(copy), doc::ArtType::kCompoundPath);
    EXPECT_EQ(document().children(copy).size(), 2u);
  }
}

TEST_F(Border, AClipGroupsCopiesStayClippedByItsOwnUnpaintedClippingPath) {
  const sdk::ArtHandle clipped = group("clipped");
  document().setClipGroup(clipped, true);
  redOnYellow("content", 4, clipped);
  const sdk::ArtHandle mask = square("mask", 0, clipped);
  doc::PathStyle maskStyle;  // no fill, no stroke
  maskStyle.clip = true;
  document().setPathStyle(mask, maskStyle);
  const sdk::ArtHandle live = apply(clipped);
  const std::vector<sdk::ArtHandle> copies = stepCopies(live);
  ASSERT_EQ(copies.size(), 4u);  // the content's stroke alone decides: the mask is not measured
  // The last child of each copy is the content: 4 points wide at the bottom, 1 on top.
  ExpectNear(strokeWidths({document().lastChild(copies[0]), document().lastChild(copies[3])}), {4, 1});
  for (sdk::ArtHandle copy : copies) {
    EXPECT_TRUE(document().isClipGroup(copy));
    // Each copy's clipping path keeps the mask's style, clip alone and unpainted.
    EXPECT_EQ(style(document().firstChild(copy)), maskStyle);
  }
  EXPECT_EQ(document().children(document().editGroup(live)), std::vector<sdk::ArtHandle>{clipped});
}

TEST_F(Border, InsideStyleClipsAGroupByACompoundPathOfItsShapes) {
  params().style = 1;
  const sdk::ArtHandle g = group("g");
  redOnYellow("a", 3, g);
  const sdk::ArtHandle clipGroup = document().firstChild(document().resultGroup(apply(g)));
  const sdk::ArtHandle clip = document().firstChild(clipGroup);
  // The clipping path of a group in the inside style is a compound path holding a copy of the
  // group, whose paths carry the clip flag.
  ASSERT_EQ(document().type(clip), doc::ArtType::kCompoundPath);
  const sdk::ArtHandle held = document().firstChild(clip);
  ASSERT_EQ(document().type(held), doc::ArtType::kGroup);
  EXPECT_TRUE(style(document().firstChild(held)).clip);
}

// ---- Undo, release and expand

TEST_F(Border, ApplyIsOneUndoStepLabelledWithTheFilterAndRedoBringsItBack) {
  const sdk::ArtHandle source = redOnYellow("a", 3);
  const sdk::ArtHandle live = apply(source);
  EXPECT_EQ(document().undoText(), "KALEIDON6: Live ボーダー");
  document().undo();
  EXPECT_FALSE(document().isValid(live));
  // Undo leaves only the source on the layer; after redo the 3-point stroke again gives 3 copies.
  EXPECT_EQ(document().children(layer()), std::vector<sdk::ArtHandle>{source});
  document().redo();
  ASSERT_TRUE(document().isValid(live));
  EXPECT_EQ(stepCopies(live).size(), 3u);
}

TEST_F(Border, ExpandKeepsTheGeneratedArtReleaseTheSource) {
  const sdk::ArtHandle live = apply(redOnYellow("a", 3));
  select({live});
  app.userAction([&] { ExpandPGFilter(filter()); });
  EXPECT_FALSE(document().isValid(live));
  const std::vector<sdk::ArtHandle> top = document().children(layer());
  ASSERT_EQ(top.size(), 1u);
  // The group left behind holds the 3 step copies and the fill copy; the undo step carries the
  // expand's own label.
  EXPECT_EQ(document().children(top[0]).size(), 4u);
  EXPECT_EQ(document().undoText(), "拡張");

  const sdk::ArtHandle again = apply(redOnYellow("b", 3));
  select({again});
  app.userAction([&] { ReleasePGFilter(filter()); });
  EXPECT_FALSE(document().isValid(again));
  // Release puts the source back in its place with its stroke width of 3 unchanged.
  EXPECT_EQ(document().name(document().firstChild(layer())), "b");
  EXPECT_EQ(style(document().firstChild(layer())).stroke.width, 3);
}

// ---- The recorded action

class BorderAction : public Border {
 protected:
  // The parameters of the single recorded event; an empty set when nothing was recorded, after the
  // expectation has failed.
  host::ActionParams recording() {
    const auto& events = app.actions().recordedEvents();
    EXPECT_EQ(events.size(), 1u);
    return events.empty() ? host::ActionParams{} : events.back().parameters;
  }
  static uint32_t key(const char (&code)[5]) { return static_cast<uint32_t>(sdk::fourCC(code)); }
  // Plays the border's action inside one user action and answers the host's error code.
  sdk::ErrorCode play(const host::ActionParams& parameters) {
    sdk::ErrorCode result = sdk::kNoError;
    app.userAction([&] { result = app.playAction("KdN4_Border_Action", parameters); });
    return result;
  }
};

TEST_F(BorderAction, ApplyRecordsTheParametersWhileTheHostRecords) {
  app.actions().setRecording(true);
  params().style = 1;
  params().uniteOverlaps = 1;
  params().gradationCurve = -0.25;
  params().stepMode = 3;
  params().stepCount = 12;
  params().shadowOn = 0;
  apply(redOnYellow("a", 3));
  const host::ActionParams recorded = recording();
  // The inside style is recorded as enum value 1 with its name, the curve of -0.25 as -25 percent,
  // the given count as the text "12", and the untouched default offset angle as -45 degrees.
  EXPECT_EQ(recorded.at(key("styl")).enumName, "内側");
  EXPECT_EQ(std::get<int32_t>(recorded.at(key("styl")).value), 1);
  EXPECT_EQ(std::get<bool>(recorded.at(key("uCpF")).value), true);
  EXPECT_DOUBLE_EQ(std::get<double>(recorded.at(key("brgt")).value), -25);
  EXPECT_EQ(recorded.at(key("brgt")).unit, sdk::kUnitPercent);
  EXPECT_EQ(std::get<std::string>(recorded.at(key("step")).value), "12");
  EXPECT_NEAR(std::get<double>(recorded.at(key("angl")).value), -45, kTolerance);
  EXPECT_EQ(recorded.at(key("angl")).unit, sdk::kUnitAngle);
  EXPECT_EQ(recorded.count(key("shdw")), 0u);  // the shadow keys only with the shadow on
  EXPECT_EQ(app.actions().liveValues(), 0u);
}

TEST_F(BorderAction, AutomaticStepsAreRecordedByNameAndTheOutsideStyleLeavesUnitingOut) {
  app.actions().setRecording(true);
  params().stepMode = 2;
  params().shadowOn = 1;
  apply(redOnYellow("a", 3));
  const host::ActionParams recorded = recording();
  // Mode 2 is recorded by its name rather than a number, the outside style leaves the unite key
  // out, and the default density of 1 is recorded as 100 percent.
  EXPECT_EQ(std::get<std::string>(recorded.at(key("step")).value), "自動（低密度）");
  EXPECT_EQ(recorded.count(key("uCpF")), 0u);
  EXPECT_DOUBLE_EQ(std::get<double>(recorded.at(key("shdw")).value), 100);
  EXPECT_EQ(recorded.at(key("shOf")).unit, sdk::kUnitPixels);
}

TEST_F(BorderAction, NothingIsRecordedWhileTheHostDoesNotRecord) {
  apply(redOnYellow("a", 3));
  EXPECT_TRUE(app.actions().recordedEvents().empty());
}

TEST_F(BorderAction, ARecordingReplaysOnTheSelectionAndRestoresUniting) {
  app.actions().setRecording(true);
  params().style = 1;
  params().uniteOverlaps = 1;
  params().stepMode = 3;
  params().stepCount = 5;
  apply(redOnYellow("first", 3));
  const host::ActionParams insideUniting = recording();

  SetDefaultBorderParams(params());
  const sdk::ArtHandle second = redOnYellow("second", 3);
  document().reorder(second, doc::PaintOrder::kInsideOnTop, layer());
  select({second});
  ASSERT_EQ(play(insideUniting), sdk::kNoError);
  // The replay restores style, uniting and count from the recording, not from the defaults set
  // before it.
  EXPECT_EQ(params().uniteOverlaps, 1);
  EXPECT_EQ(params().style, 1);
  EXPECT_EQ(params().stepCount, 5);
  const sdk::ArtHandle live = document().firstChild(layer());
  ASSERT_EQ(document().type(live), doc::ArtType::kPluginArt);
  EXPECT_EQ(document().children(document().editGroup(live)), std::vector<sdk::ArtHandle>{second});
  EXPECT_TRUE(document().isClipGroup(document().firstChild(document().resultGroup(live))));
}

TEST_F(BorderAction, AnOutsideRecordingLeavesUnitingAsItWasAndAutomaticModesReplayThreeSteps) {
  app.actions().setRecording(true);
  params().stepMode = 0;
  apply(redOnYellow("first", 3));
  const host::ActionParams outside = recording();
  params().uniteOverlaps = 1;
  params().stepMode = 3;
  params().stepCount = 9;
  select({redOnYellow("second", 3)});
  ASSERT_EQ(play(outside), sdk::kNoError);
  // The outside recording has no unite key, so the 1 set before the replay survives; the automatic
  // mode replaces the given 9 with 3.
  EXPECT_EQ(params().uniteOverlaps, 1);
  EXPECT_EQ(params().stepMode, 0);
  EXPECT_EQ(params().stepCount, 3);
}

TEST_F(BorderAction, AMissingKeyEndsTheReplayWithTheHostsErrorAndChangesNoArt) {
  app.actions().setRecording(true);
  apply(redOnYellow("first", 3));
  host::ActionParams broken = recording();
  broken.erase(key("ofst"));
  const sdk::ArtHandle second = redOnYellow("second", 3);
  document().reorder(second, doc::PaintOrder::kInsideOnTop, layer());
  select({second});
  // A key the replay reads is missing, so the host's not-found error comes back and the top of the
  // layer is still the plain path.
  EXPECT_EQ(play(broken), sdk::kNotFound);
  EXPECT_EQ(document().type(document().firstChild(layer())), doc::ArtType::kPath);
}

TEST_F(BorderAction, AGivenStepCountIsReadFromItsText) {
  host::ActionParams parameters;
  // Each value is parsed from the host's text form, such as "50#Prc" for 50 percent.
  auto set = [&](const char(&code)[5], uint32_t type, const std::string& text) {
    parameters[key(code)] = *host::parseActionValue(type, text);
  };
  set("styl", sdk::kActionEnumerated, "0");
  set("atSS", sdk::kActionBoolean, "1");
  set("brgt", sdk::kActionReal, "50#Prc");
  set("brtR", sdk::kActionBoolean, "0");
  set("stSy", sdk::kActionEnumerated, "3");
  set("step", sdk::kActionString, " 7 steps");
  set("ofst", sdk::kActionReal, "0#Prc");
  set("angl", sdk::kActionReal, "90#Ang");
  set("shdF", sdk::kActionBoolean, "0");
  select({redOnYellow("a", 3)});
  ASSERT_EQ(play(parameters), sdk::kNoError);
  // The leading digits of " 7 steps" give 7; 50 percent gives a curve of 0.5 and 90 degrees π/2.
  EXPECT_EQ(params().stepCount, 7);
  EXPECT_DOUBLE_EQ(params().gradationCurve, 0.5);
  EXPECT_NEAR(params().offsetAngle, M_PI / 2, kTolerance);
  EXPECT_EQ(stepCopies(document().firstChild(layer())).size(), 7u);

  set("step", sdk::kActionString, "many");
  // A step text with no leading number makes the replay fail with a bad-parameter error.
  EXPECT_EQ(play(parameters), sdk::kBadParameter);
}

}  // namespace
}  // namespace kaleidon::testing
