// The stepped paint kernels on paths of a real document: every colour kind in fill and stroke with
// exact channel values, both families, gradients rebuilt per step and gone again when unused,
// gradient and pattern paint carried along, the symbol path's distortion and hostile values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "filters/stepped_paint.h"
#include "suites/host_suites.h"
#include "tests/filters/running_plugin.h"

namespace kaleidon::testing {
namespace {

// Shorthands for the three process colour kinds of the document model, with channels in their
// declared order.
doc::Color Gray(double g) { return doc::GrayColor{g}; }
doc::Color Four(double c, double m, double y, double k) { return doc::FourColor{c, m, y, k}; }
doc::Color Rgb(double r, double g, double b) { return doc::ThreeColor{r, g, b}; }

// Builds a target or fade colour of the given kind with up to four channels; channels not given
// default to 0.
HostColor Target(int32_t kind, double c0, double c1 = 0, double c2 = 0, double c3 = 0) {
  return HostColor{kind, {c0, c1, c2, c3}, nullptr, 0};
}

void ExpectMatrix(const sdk::RealMatrix& m, const sdk::RealMatrix& e) {
  EXPECT_NEAR(m.a, e.a, 1e-12);
  EXPECT_NEAR(m.b, e.b, 1e-12);
  EXPECT_NEAR(m.c, e.c, 1e-12);
  EXPECT_NEAR(m.d, e.d, 1e-12);
  EXPECT_NEAR(m.tx, e.tx, 1e-12);
  EXPECT_NEAR(m.ty, e.ty, 1e-12);
}

// Channels compared to 1e-12.
void ExpectColor(const doc::Color& actual, const doc::Color& expected, const std::string& what) {
  // Kinds must match first; ASSERT_EQ returns from this helper only, so a kind mismatch skips the
  // channel checks without ending the test.
  ASSERT_EQ(actual.index(), expected.index()) << what;
  auto channels = [](const doc::Color& c) -> std::vector<double> {
    if (auto* g = std::get_if<doc::GrayColor>(&c)) return {g->gray};
    if (auto* f = std::get_if<doc::FourColor>(&c)) return {f->cyan, f->magenta, f->yellow, f->black};
    if (auto* t = std::get_if<doc::ThreeColor>(&c)) return {t->red, t->green, t->blue};
    return {};
  };
  const std::vector<double> a = channels(actual), e = channels(expected);
  // Only the channels of the actual colour are walked; for NoColor and other paint kinds the list
  // is empty and the kind comparison alone decides.
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], e[i], 1e-12) << what << " channel " << i;
}

class SteppedPaint : public RunningPlugin {
 protected:
  sdk::ArtHandle Path(const doc::PathStyle& style) {
    // Each call adds a fresh square named "p", so every case steps its own path and leaves earlier
    // ones alone.
    const sdk::ArtHandle path = square("p", 0);
    document().setPathStyle(path, style);
    return path;
  }
  // An absent colour turns that paint off and stores NoColor, so the expectations can still
  // compare the colour slot.
  static doc::PathStyle Style(std::optional<doc::Color> fill, std::optional<doc::Color> stroke) {
    doc::PathStyle style;
    style.fillPaint = fill.has_value();
    style.fill.color = fill.value_or(doc::NoColor{});
    style.strokePaint = stroke.has_value();
    style.stroke.color = stroke.value_or(doc::NoColor{});
    return style;
  }
  // Custom colours the steps resolve through their tint: a four-colour spot (0.2, 0.4, 0, 0.1) and
  // an RGB light (0.2, 0.4, 0.6); each call adds a new one and returns its id.
  uint64_t CustomFour() { return document().addCustomColor({"spot", doc::FourColor{0.2, 0.4, 0, 0.1}}); }
  uint64_t CustomRgb() { return document().addCustomColor({"light", doc::ThreeColor{0.2, 0.4, 0.6}}); }
  // A linear ramp "Ramp" from gray 0.2 to RGB (1, 0, 0.5).
  uint64_t Ramp() {
    // The stop fields are midpoint, ramp point, colour and opacity, as the checks on stops[1] in
    // the gradient test read them back.
    doc::Gradient ramp{"Ramp", doc::GradientType::kRadial, {{40, 0, Gray(0.2), 1}, {60, 100, Rgb(1, 0, 0.5), 0.5}}};
    return document().addGradient(ramp);
  }
  static doc::GradientRef RampPaint(uint64_t id) {
    // Gradient paint with origin (5, 6), angle 30, length 40, an identity matrix and highlight
    // length 0.25; the stepped copies are checked for keeping these.
    return doc::GradientRef{id, {5, 6}, 30, 40, {1, 0, 0, 1, 0, 0}, 10, 0.25};
  }

  static MetaBrushPGParams SymbolParams() {
    // Zero-initialised parameters with a gray 0 fade colour, which each case then overrides field
    // by field.
    MetaBrushPGParams p{};
    p.fadeColor = Target(kColorGray, 0);
    return p;
  }
  static TrailPGParams TrailParams() {
    TrailPGParams p{};
    // Defaults first, then both targets set to gray 0, so a case changes only what it names.
    SetDefaultTrailParams(p);
    p.fillTargetColor = p.strokeTargetColor = Target(kColorGray, 0);
    return p;
  }
};

TEST_F(SteppedPaint, ResolveStepColorTurnsGrayAndCustomColoursIntoProcessColours) {
  const uint64_t four = CustomFour(), light = CustomRgb();
  auto custom = [](uint64_t id, double tint) {
    sdk::Color c;
    c.kind = sdk::kColorCustom;
    // A custom colour carries its document id in the object pointer and its tint separately.
    c.object = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    c.tint = tint;
    return c;
  };
  struct Case {
    const char* what;
    sdk::Color in;
    int16_t kind;
    double c[4];
    sdk::ErrorCode error;
  };
  sdk::Color gray;
  gray.kind = sdk::kColorGray, gray.c[0] = 0.3;
  sdk::Color rgb;
  rgb.kind = sdk::kColorThree, rgb.c[0] = 0.1, rgb.c[1] = 0.2, rgb.c[2] = 0.3;
  // Gray becomes four-colour black (0, 0, 0, g). A four-colour custom at tint 0.5 is scaled, so
  // (0.2, 0.4, 0, 0.1) gives (0.1, 0.2, 0, 0.05). An RGB custom moves toward white instead: 0.2 +
  // 0.5 * (1 - 0.2) = 0.6, giving (0.6, 0.7, 0.8). An unknown id fails with kBadHandle and keeps
  // its custom kind.
  const Case cases[] = {
      {"gray", gray, sdk::kColorFour, {0, 0, 0, 0.3}, 0},
      {"custom four-colour at tint 0.5", custom(four, 0.5), sdk::kColorFour, {0.1, 0.2, 0, 0.05}, 0},
      {"custom RGB at tint 0.5", custom(light, 0.5), sdk::kColorThree, {0.6, 0.7, 0.8}, 0},
      {"RGB stays", rgb, sdk::kColorThree, {0.1, 0.2, 0.3}, 0},
      {"unknown custom colour", custom(999999, 0), sdk::kColorCustom, {0, 0, 0, 0}, sdk::kBadHandle},
  };
  for (const Case& c : cases) {
    sdk::Color color = c.in;
    EXPECT_EQ(ResolveStepColor(color), c.error) << c.what;
    EXPECT_EQ(color.kind, c.kind) << c.what;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(color.c[k], c.c[k], 1e-12) << c.what << " " << k;
  }
}

TEST_F(SteppedPaint, SymbolPathKernelsOffsetAndFadeEachColourKind) {
  const uint64_t spot = CustomFour();
  struct Case {
    const char* what;
    int16_t fadeMode;
    bool toColor, varyFill, varyStroke;
    HostColor fadeColor;
    double ratio;
    doc::PathStyle in;
    doc::Color fill, stroke;
  };
  const double nan = std::nan("");
  // Every case uses offsets gray 0.1, four-colour 0.1 each and RGB (0.1, -0.1, -0.1). In the first
  // case the fill becomes 0.2 + 0.1 = 0.3, then 0.5 * 0.3 + 0.5 * 0.8 = 0.55; the unvaried stroke
  // is only faded, 0.5 * 0.5 + 0.5 * 0.8 = 0.65. At ratio 1 the fade adds nothing and only the
  // offsets remain.
  const Case cases[] = {
      {"gray fill converging half way from its offset colour", 1, true, true, false, Target(kColorGray, 0.8), 0.5,
       Style(Gray(0.2), Gray(0.5)), Gray(0.55), Gray(0.65)},
      {"first instance keeps its colour plus the offsets", 1, true, true, true, Target(kColorGray, 0.8), 1,
       Style(Gray(0.2), Gray(0.5)), Gray(0.3), Gray(0.6)},
      {"an instance at ratio 0 has exactly the fade colour", 2, true, false, false,
       Target(kColorFourColor, 1, 0.5, 0.25, 0), 0, Style(Four(0.1, 0.2, 0.3, 0.4), Four(0, 0, 0, 1)),
       Four(1, 0.5, 0.25, 0), Four(1, 0.5, 0.25, 0)},
      {"an RGB path under a four-colour fade colour stays as it was", 1, true, true, true,
       Target(kColorFourColor, 0, 0, 0, 1), 0.5, Style(Rgb(0.2, 0.4, 0.6), Rgb(1, 1, 1)), Rgb(0.2, 0.4, 0.6),
       Rgb(1, 1, 1)},
      {"a gray fill under an RGB fade colour becomes RGB with only the fill varied", 0, false, true, false,
       Target(kColorThreeColor, 0, 0, 0), 1, Style(Gray(0.25), Gray(1)), Rgb(0.85, 0.65, 0.65), Gray(1)},
      {"a custom colour with tint is stepped as its process colour", 0, false, true, false, Target(kColorGray, 0), 1,
       Style(doc::CustomColorRef{spot, 0.5}, std::nullopt), Four(0.2, 0.3, 0.1, 0.15), doc::NoColor{}},
      {"stroke channels are clamped", 0, false, false, true, Target(kColorGray, 0), 1,
       Style(Rgb(0.5, 0.5, 0.5), Rgb(0.95, 0.05, 0.5)), Rgb(0.5, 0.5, 0.5), Rgb(1, 0, 0.4)},
      {"a fade colour without numbers changes nothing", 1, true, false, false, Target(kColorGray, nan), 0.5,
       Style(Gray(0.2), std::nullopt), Gray(0.2), doc::NoColor{}},
  };
  // The gray 0.25 fill under an RGB fade colour becomes (0.75, 0.75, 0.75) before the offsets give
  // (0.85, 0.65, 0.65). The tinted spot is (0.1, 0.2, 0, 0.05) plus 0.1 per channel. The clamped
  // stroke (1.05, -0.05, 0.4) ends at (1, 0, 0.4). An RGB path under a four-colour fade colour
  // gets neither offset nor fade, even with both paints varied.
  for (const Case& c : cases) {
    MetaBrushPGParams params = SymbolParams();
    params.fadeMode = c.fadeMode;
    params.fadeToColor = c.toColor;
    params.fadeColor = c.fadeColor;
    params.varyFill = c.varyFill;
    params.varyStroke = c.varyStroke;
    MetaBrushStepState state;
    state.fadeRatio = c.ratio;
    MetaBrushStep step{params, state, {}};
    step.grayOffset = 0.1;
    std::copy_n(std::data({0.1, 0.1, 0.1, 0.1}), 4, step.fourColorOffsets);
    std::copy_n(std::data({0.1, -0.1, -0.1}), 3, step.rgbOffsets);
    const sdk::ArtHandle path = Path(c.in);
    ASSERT_EQ(MetaBrushApplyStepToPath(path, step), sdk::kNoError) << c.what;
    const doc::PathStyle out = document().pathStyle(path);
    ExpectColor(out.fill.color, c.fill, std::string(c.what) + " (fill)");
    ExpectColor(out.stroke.color, c.stroke, std::string(c.what) + " (stroke)");
  }
}

TEST_F(SteppedPaint, SymbolPathOffsetsWithoutNumbersAndScaledStrokes) {
  MetaBrushPGParams params = SymbolParams();
  params.varyFill = params.varyStroke = 1;
  params.scaleStrokes = 1;
  MetaBrushStepState state;
  // Only the magnitude of scaleH is used for the stroke: width 2 * 2.5 gives 5 despite the
  // negative sign.
  state.scaleH = -2.5;
  MetaBrushStep step{params, state, {}};
  // A NaN gray offset, with varyFill and varyStroke on, must leave both gray channels as they
  // were.
  step.grayOffset = std::nan("");
  doc::PathStyle style = Style(Gray(0.4), Gray(0.7));
  style.stroke.width = 2;
  const sdk::ArtHandle path = Path(style);
  ASSERT_EQ(MetaBrushApplyStepToPath(path, step), sdk::kNoError);
  const doc::PathStyle out = document().pathStyle(path);
  ExpectColor(out.fill.color, Gray(0.4), "fill");
  ExpectColor(out.stroke.color, Gray(0.7), "stroke");
  EXPECT_DOUBLE_EQ(out.stroke.width, 5);
}

TEST_F(SteppedPaint, SymbolPathDistortionDrawsTwoNumbersPerSegmentAndSmoothsThem) {
  // Weight 0 adds no distortion, weight 1 uses each draw as it is, and 0.5 blends each draw with
  // the running memory.
  for (const double weight : {0.0, 1.0, 0.5}) {
    SCOPED_TRACE(weight);
    MetaBrushPGParams params = SymbolParams();
    params.randomWeight = weight;
    MetaBrushStepState state;
    state.distortionMemoryH = 0.2;
    state.distortionMemoryV = -0.2;
    MetaBrushStep step{params, state, {1, 0, 0, 1, 100, 0}};
    step.distortionH = 4;
    step.distortionV = 0;  // still draws
    const sdk::ArtHandle path = Path(Style(Gray(0.5), std::nullopt));
    const std::vector<sdk::PathSegment> before = document().segments(path);
    // Seeding with 77, recording the draws, then seeding again hands the kernel the same sequence
    // the test predicts from.
    sRandom->setRandomSeed(77);
    std::vector<double> draws;
    // Two draws per segment, the first for h and the second for v, each mapped as 2r - 1; the v
    // draws are consumed even though distortionV is 0.
    for (std::size_t i = 0; i < 2 * before.size(); ++i) draws.push_back(2 * sRandom->randomReal() - 1);
    sRandom->setRandomSeed(77);
    ASSERT_EQ(MetaBrushApplyStepToPath(path, step), sdk::kNoError);
    const std::vector<sdk::PathSegment> after = document().segments(path);
    double memoryH = 0.2, memoryV = -0.2;
    for (std::size_t i = 0; i < before.size(); ++i) {
      double e = 0;
      if (weight == 1) e = draws[2 * i];
      if (weight == 0.5) {
        // With weight 0.5, the memories start at the state's 0.2 and -0.2 and each becomes 0.5 *
        // memory + 0.5 * draw per segment; the h memory times distortionH 4 is the offset.
        e = memoryH = 0.5 * memoryH + 0.5 * draws[2 * i];
        memoryV = 0.5 * memoryV + 0.5 * draws[2 * i + 1];
      }
      // The point and its in handle both shift by the distortion plus the matrix's tx of 100; v
      // stays put because distortionV and ty are both 0.
      EXPECT_NEAR(after[i].p.h, before[i].p.h + 4 * e + 100, 1e-12) << i;
      EXPECT_NEAR(after[i].in.h, before[i].in.h + 4 * e + 100, 1e-12) << i;
      EXPECT_EQ(after[i].p.v, before[i].p.v) << i;
    }
    // The last memories are written back to the state; with weight 0 or 1 they stay at 0.2 and
    // -0.2.
    EXPECT_NEAR(state.distortionMemoryH, memoryH, 1e-12);
    EXPECT_NEAR(state.distortionMemoryV, memoryV, 1e-12);
  }
}

TEST_F(SteppedPaint, TrailKernelsStepEachKindFromStartDensityTowardItsTarget) {
  const uint64_t spot = CustomFour();
  struct Case {
    const char* what;
    int32_t fillMode, strokeMode;
    HostColor fillTarget, strokeTarget;
    double start, density, ratio;
    doc::PathStyle in;
    doc::Color fill, stroke;
    bool fillPaint, strokePaint;
  };
  // Modes read as 0 the fill colour, 1 the stroke colour, 2 the target and 3 none. Start density
  // dilutes the path's own colour and density dilutes the target, then the ratio blends them: gray
  // 0.5 * 0.8 = 0.4 toward 1 * 0.5 = 0.5 gives 0.45 at ratio 0.5. RGB dilutes toward white: (0.2,
  // 0.4, 0.6) at 0.5 is (0.6, 0.7, 0.8), black at 0.5 is (0.5, 0.5, 0.5), and half way between
  // them is (0.55, 0.6, 0.65).
  const Case cases[] = {
      {"first copy at full start density keeps its paint", 2, 2, Target(kColorGray, 1), Target(kColorGray, 1), 1, 1,
       0, Style(Gray(0.6), Rgb(0.2, 0.3, 0.4)), Gray(0.6), Rgb(0.2, 0.3, 0.4), true, true},
      {"start density 0 gives white of each model", 2, 2, Target(kColorGray, 1), Target(kColorThreeColor, 0, 0, 0), 0,
       1, 0, Style(Four(0.3, 0.3, 0.3, 0.3), Rgb(0.2, 0.3, 0.4)), Four(0, 0, 0, 0), Rgb(1, 1, 1), true, true},
      {"gray half way toward a diluted target", 2, 2, Target(kColorGray, 1), Target(kColorGray, 1), 0.8, 0.5, 0.5,
       Style(Gray(0.5), std::nullopt), Gray(0.45), doc::NoColor{}, true, false},
      {"RGB is light: diluting moves toward white", 2, 2, Target(kColorThreeColor, 0, 0, 0), Target(kColorGray, 0),
       0.5, 0.5, 0.5, Style(Rgb(0.2, 0.4, 0.6), std::nullopt), Rgb(0.55, 0.6, 0.65), doc::NoColor{}, true, false},
      {"a gray target meets a four-colour fill as four-colour", 2, 2, Target(kColorGray, 0.8), Target(kColorGray, 0),
       1, 1, 1, Style(Four(0.5, 0.5, 0.5, 0), std::nullopt), Four(0, 0, 0, 0.8), doc::NoColor{}, true, false},
      {"a gray fill under an RGB target becomes RGB", 2, 2, Target(kColorThreeColor, 1, 0, 0), Target(kColorGray, 0),
       1, 1, 1, Style(Gray(0.3), std::nullopt), Rgb(1, 0, 0), doc::NoColor{}, true, false},
      {"the fill's own colour diluted", 0, 1, Target(kColorGray, 1), Target(kColorGray, 1), 0.9, 0.5, 1,
       Style(Gray(0.6), Gray(0.4)), Gray(0.3), Gray(0.2), true, true},
      {"fill toward the stroke colour on a path without stroke turns the fill off", 1, 2, Target(kColorGray, 1),
       Target(kColorGray, 1), 0.5, 1, 0.5, Style(Gray(0.6), std::nullopt), Gray(0.6), doc::NoColor{}, false, false},
      {"stroke toward the fill colour on a path without fill turns the stroke off", 2, 0, Target(kColorGray, 1),
       Target(kColorGray, 1), 0.5, 1, 0.5, Style(std::nullopt, Gray(0.6)), doc::NoColor{}, Gray(0.6), false, false},
      {"the stroke takes the fill colour as it was before the fill was stepped", 2, 0,
       Target(kColorFourColor, 0, 0, 0, 0), Target(kColorGray, 0), 1, 1, 1,
       Style(Four(0.2, 0, 0, 0), Four(0, 0, 0, 1)), Four(0, 0, 0, 0), Four(0.2, 0, 0, 0), true, true},
      {"mode none turns both paints off in white", 3, 3, Target(kColorGray, 1), Target(kColorGray, 1), 0.5, 1, 0.5,
       Style(Rgb(0.1, 0.2, 0.3), Gray(0.7)), Rgb(1, 1, 1), Gray(0), false, false},
      {"a custom colour with tint is stepped as its process colour", 2, 2, Target(kColorFourColor, 0, 0, 0, 1),
       Target(kColorGray, 0), 1, 1, 0.5, Style(doc::CustomColorRef{spot, 0.5}, std::nullopt),
       Four(0.05, 0.1, 0, 0.525), doc::NoColor{}, true, false},
      {"numbers a damaged record lacks count as full density", 2, 2, Target(kColorGray, 1), Target(kColorGray, 1),
       std::nan(""), std::nan(""), 1, Style(Gray(0.2), std::nullopt), Gray(1), doc::NoColor{}, true, false},
  };
  // The own-colour case gives 0.6 * 0.5 = 0.3 for the fill and 0.4 * 0.5 = 0.2 for the stroke at
  // ratio 1. The tinted spot (0.1, 0.2, 0, 0.05) half way to (0, 0, 0, 1) is (0.05, 0.1, 0,
  // 0.525). Mode none leaves each paint white in its own model, with gray white being 0.
  for (const Case& c : cases) {
    TrailPGParams params = TrailParams();
    params.fillTargetMode = c.fillMode;
    params.strokeTargetMode = c.strokeMode;
    params.fillTargetColor = c.fillTarget;
    params.strokeTargetColor = c.strokeTarget;
    params.startDensity = c.start;
    params.densityTarget = c.density;
    const TrailPGParams before = params;
    TrailStepState state;
    state.stepRatio = c.ratio;
    const sdk::ArtHandle path = Path(c.in);
    ASSERT_EQ(TrailApplyStepToPath(path, {1, 0, 0, 1, 0, 0}, params, state), sdk::kNoError) << c.what;
    const doc::PathStyle out = document().pathStyle(path);
    ExpectColor(out.fill.color, c.fill, std::string(c.what) + " (fill)");
    ExpectColor(out.stroke.color, c.stroke, std::string(c.what) + " (stroke)");
    EXPECT_EQ(out.fillPaint, c.fillPaint) << c.what;
    EXPECT_EQ(out.strokePaint, c.strokePaint) << c.what;
    // Bytes are compared because NaN start and density fields never compare equal to themselves;
    // the kernel must leave its parameter record as it found it.
    EXPECT_EQ(std::memcmp(&params, &before, sizeof params), 0) << c.what << ": the record is left as it was";
  }
}

TEST_F(SteppedPaint, TrailOpacityPassesFromStartDensityToTheOpacityTarget) {
  // Opacity runs from startDensity 0.8 at ratio 0 to opacityTarget 0.5 at ratio 1: 0.8 + 0.5 *
  // (0.5 - 0.8) = 0.65 at 0.5, and a ratio of 2 stops at the target instead of overshooting to
  // 0.2.
  for (const auto& [ratio, expected] : {std::pair{0.0, 0.8}, std::pair{0.5, 0.65}, std::pair{2.0, 0.5}}) {
    TrailPGParams params = TrailParams();
    params.startDensity = 0.8;
    params.opacityTarget = 0.5;
    TrailStepState state;
    state.stepRatio = ratio;
    const sdk::ArtHandle path = Path(Style(Gray(0.5), std::nullopt));
    ASSERT_EQ(TrailApplyStepToPath(path, {1, 0, 0, 1, 0, 0}, params, state), sdk::kNoError);
    EXPECT_DOUBLE_EQ(document().opacity(path), expected) << ratio;
  }
}

TEST_F(SteppedPaint, GradientKernelsStepEveryStopIntoANewGradientThatFollowsThePath) {
  const uint64_t ramp = Ramp();
  // Trail: a red target reached half way; the gray stop's kind does not match and stays.
  TrailPGParams params = TrailParams();
  // The RGB target (0, 0, 1), reached half way from the stop (1, 0, 0.5), gives (0.5, 0, 0.75) at
  // full start density.
  params.fillTargetColor = Target(kColorThreeColor, 0, 0, 1);
  params.startDensity = 1;
  TrailStepState state;
  state.stepRatio = 0.5;
  const sdk::ArtHandle path = Path(Style(RampPaint(ramp), std::nullopt));
  const sdk::RealMatrix move{1, 0, 0, 1, 7, -3};
  ASSERT_EQ(TrailApplyStepToPath(path, move, params, state), sdk::kNoError);
  const auto paint = std::get<doc::GradientRef>(document().pathStyle(path).fill.color);
  // The fill now names a new gradient copied from the source, while origin, angle, length and
  // highlight length carry over and the matrix becomes the step matrix.
  ASSERT_NE(paint.id, ramp);
  EXPECT_EQ(paint.origin.h, 5);
  EXPECT_EQ(paint.angle, 30);
  EXPECT_EQ(paint.length, 40);
  EXPECT_EQ(paint.highlightLength, 0.25);
  ExpectMatrix(paint.matrix, {1, 0, 0, 1, 7, -3});
  const doc::Gradient made = document().gradient(paint.id);
  EXPECT_EQ(made.name, "Ramp 2");
  EXPECT_EQ(made.type, doc::GradientType::kRadial);
  ASSERT_EQ(made.stops.size(), 2u);
  EXPECT_EQ(made.stops[1].rampPoint, 100);
  EXPECT_EQ(made.stops[1].midPoint, 60);
  EXPECT_EQ(made.stops[1].opacity, 0.5);
  ExpectColor(made.stops[0].color, Gray(0.2), "gray stop");
  ExpectColor(made.stops[1].color, Rgb(0.5, 0, 0.75), "RGB stop");
  EXPECT_EQ(document().gradient(ramp).stops[1].color, Rgb(1, 0, 0.5)) << "the source gradient stays";

  // Symbol path: the fade reaches the gray stop; the RGB stop does not match the gray fade colour.
  MetaBrushPGParams symbol = SymbolParams();
  symbol.fadeMode = 1;
  symbol.fadeToColor = 1;
  // Gray 0.2 half way to 1 gives 0.6, while the RGB stop keeps (1, 0, 0.5).
  symbol.fadeColor = Target(kColorGray, 1);
  MetaBrushStepState fade;
  fade.fadeRatio = 0.5;
  MetaBrushStep step{symbol, fade, {1, 0, 0, 1, 0, 0}};
  const sdk::ArtHandle stroked = Path(Style(std::nullopt, RampPaint(ramp)));
  ASSERT_EQ(MetaBrushApplyStepToPath(stroked, step), sdk::kNoError);
  const auto stepped = std::get<doc::GradientRef>(document().pathStyle(stroked).stroke.color);
  const doc::Gradient faded = document().gradient(stepped.id);
  ExpectColor(faded.stops[0].color, Gray(0.6), "gray stop");
  ExpectColor(faded.stops[1].color, Rgb(1, 0, 0.5), "RGB stop");
}

TEST_F(SteppedPaint, TrailGradientHalfTurnIsTheStepMatrixAndModeNoneDropsTheGradient) {
  const uint64_t ramp = Ramp();
  // For both a uniform and an unequal scale, rotating by pi with that scale must give the gradient
  // exactly the step matrix, negative diagonal included.
  for (const auto& scale : {sdk::RealPoint{1, 1}, sdk::RealPoint{2, 0.5}}) {
    TrailPGParams params = TrailParams();
    TrailStepState state;
    state.stepRatio = 0.5;
    state.scale = scale;
    state.rotation = std::numbers::pi;
    const sdk::RealMatrix halfTurn{-scale.h, 0, 0, -scale.v, 10, 20};
    const sdk::ArtHandle path = Path(Style(RampPaint(ramp), std::nullopt));
    ASSERT_EQ(TrailApplyStepToPath(path, halfTurn, params, state), sdk::kNoError);
    const auto paint = std::get<doc::GradientRef>(document().pathStyle(path).fill.color);
    ExpectMatrix(paint.matrix, halfTurn);
  }
  TrailPGParams none = TrailParams();
  // Mode 3 turns the fill off and stores four-colour white in place of the gradient, without
  // making a stepped copy.
  none.fillTargetMode = 3;
  TrailStepState state;
  state.stepRatio = 0.5;
  const std::size_t gradients = document().gradientIds().size();
  const sdk::ArtHandle path = Path(Style(RampPaint(ramp), std::nullopt));
  ASSERT_EQ(TrailApplyStepToPath(path, {1, 0, 0, 1, 0, 0}, none, state), sdk::kNoError);
  const doc::PathStyle out = document().pathStyle(path);
  EXPECT_FALSE(out.fillPaint);
  ExpectColor(out.fill.color, Four(0, 0, 0, 0), "fill");
  EXPECT_EQ(document().gradientIds().size(), gradients) << "no gradient made";
}

TEST_F(SteppedPaint, PatternsAreCarriedAlongAndFlagged) {
  // The pattern starts with an identity matrix, so after the step its matrix equals the step
  // matrix {2, 0, 0, 2, 3, 4}.
  doc::PathStyle style = Style(doc::PatternRef{5, {1, 0, 0, 1, 0, 0}}, Gray(1));
  MetaBrushPGParams params = SymbolParams();
  MetaBrushStepState state;
  MetaBrushStep step{params, state, {2, 0, 0, 2, 3, 4}};
  const sdk::ArtHandle path = Path(style);
  ASSERT_EQ(MetaBrushApplyStepToPath(path, step), sdk::kNoError);
  // The flag on the step records that a pattern paint was met.
  EXPECT_EQ(step.patternFlag, 1);
  ExpectMatrix(std::get<doc::PatternRef>(document().pathStyle(path).fill.color).matrix, {2, 0, 0, 2, 3, 4});
}

TEST_F(SteppedPaint, SteppedGradientsNothingPaintsWithAnyMoreAreDeleted) {
  const uint64_t ramp = Ramp();
  const sdk::ArtHandle result = group("result");
  TrailPGParams params = TrailParams();
  TrailStepState state;
  // Each copy steps both fill and stroke, making two gradients per copy, so the source plus 3 * 2
  // gives the 7 counted below.
  for (int copy = 1; copy <= 3; ++copy) {
    state.stepRatio = copy / 3.0;
    const sdk::ArtHandle path = Path(Style(RampPaint(ramp), RampPaint(ramp)));
    // Each path is moved into result before its step, so CollectPaintGradients finds all six
    // stepped gradients there.
    document().reorder(path, doc::PaintOrder::kInsideOnTop, result);
    ASSERT_EQ(TrailApplyStepToPath(path, {1, 0, 0, 1, 0, 0}, params, state), sdk::kNoError);
  }
  EXPECT_EQ(document().gradientIds().size(), 7u);
  // A path outside the result still paints with the last copy's fill gradient and the source.
  const doc::PathStyle kept = document().pathStyle(document().firstChild(result));
  // This path sits outside result and paints with one stepped gradient and the source, so deleting
  // the unused ones must keep exactly those two.
  Path(Style(kept.fill.color, RampPaint(ramp)));
  std::vector<sdk::GradientHandle> gradients;
  CollectPaintGradients(result, gradients);
  EXPECT_EQ(gradients.size(), 6u);
  document().dispose(result);
  // This runs after result is disposed, so of the six collected gradients only the one still
  // painted outside survives; the source was never in the list.
  ASSERT_EQ(DeleteUnusedGradients(gradients), sdk::kNoError);
  const std::vector<uint64_t> left = document().gradientIds();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0], ramp);
  EXPECT_EQ(left[1], std::get<doc::GradientRef>(kept.fill.color).id);
}

}  // namespace
}  // namespace kaleidon::testing
