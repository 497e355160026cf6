// The neon generator's kernels: copies per stroke width, the tone ramp and the colour mix per
// colour kind, with the values the filter's edge cases fix.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/pg_filters.h"
#include "filters/neon_generator.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "platform/host/actions.h"
#include "platform/sdk/suites/action_manager.h"
#include "tests/filters/running_plugin.h"

namespace kaleidon::testing {
namespace {

// Each case gives a step style, a track count and a stroke width, and the copy count
// NeonCopiesForWidth must return for them. At width 10 with one track, high density gives 21,
// medium gives 11 and low gives 6. The given-steps style gives 0 whatever the width.
TEST(NeonKernels, CopiesPerStrokeWidthFollowTheStepStyleAndTheTrackCount) {
  struct Case {
    int32_t style, tracks;
    double width;
    int32_t copies;
  };
  for (const Case& c : {Case{kNeonMediumDensity, 1, 10, 11}, Case{kNeonHighDensity, 2, 2, 11},
                        Case{kNeonHighDensity, 1, 10, 21}, Case{kNeonHighDensity, 3, 10, 19},
                        Case{kNeonLowDensity, 1, 10, 6}, Case{kNeonLowDensity, 4, 2.9, 5},
                        Case{kNeonMediumDensity, 4, 3, 5}, Case{kNeonMediumDensity, 2, 10.5, 11},
                        Case{kNeonGivenSteps, 1, 10, 0},
                        // A width past 16 bits counts as the widest; a track count below 1 as 1.
                        Case{kNeonHighDensity, 1, 1e12, 65535}, Case{kNeonMediumDensity, -4, 10, 11}}) {
    // All cases run in one test, so the trace tags each failure with the inputs of the case that
    // produced it.
    SCOPED_TRACE(::testing::Message() << c.style << " " << c.tracks << " " << c.width);
    EXPECT_EQ(NeonCopiesForWidth(c.style, c.tracks, c.width), c.copies);
  }
}

TEST(NeonKernels, TheToneRampRunsFromTheStrokeColourAndBendsWithItsCurve) {
  // With a flat curve (0) the ramp starts at the stroke colour's value of 1.
  EXPECT_EQ(NeonTone(0, 1, 0), 1);
  // Flat curve, full contrast, 0.3 of the way along: 1 − 0.3 = 0.7.
  EXPECT_DOUBLE_EQ(NeonTone(0, 1, 0.3), 0.7);
  // At half contrast the far end stops halfway, at 0.5, instead of reaching the fill colour.
  EXPECT_DOUBLE_EQ(NeonTone(0, 0.5, 1), 0.5);
  // Every curve starts at the stroke colour and, at full contrast, ends at the fill colour.
  for (const double curve : {-1.0, -0.5, 0.5, 1.0}) {
    EXPECT_DOUBLE_EQ(NeonTone(curve, 1, 0), 1) << curve;
    // The end value is compared with a tolerance, because a bent curve can leave rounding error
    // where the flat one gives an exact 0.
    EXPECT_NEAR(NeonTone(curve, 1, 1), 0, 1e-12) << curve;
  }
  // A negative curve stays near the stroke colour longer, a positive one leaves it sooner.
  EXPECT_DOUBLE_EQ(NeonTone(-1, 1, 0.6), 0.8);
  // At curve +1, 0.4 of the way gives 0.2. That is below the straight ramp's 0.6.
  EXPECT_DOUBLE_EQ(NeonTone(1, 1, 0.4), 0.2);
}

// Builds a fill style of one colour kind with up to four components; unused components default to
// 0. Overprint is switched on so the tests can see whether NeonMixColor clears it.
sdk::FillStyle Paint(int16_t kind, double c0, double c1 = 0, double c2 = 0, double c3 = 0) {
  sdk::FillStyle paint;
  paint.color.kind = kind;
  paint.color.c[0] = c0, paint.color.c[1] = c1, paint.color.c[2] = c2, paint.color.c[3] = c3;
  paint.overprint = true;
  return paint;
}

// The cases without a shadow density pass −1 and come out as a plain mix at the given tone. For
// example, in the rgb case (1, 0, 0.5) and (1, 1, 1) at 0.5 give (1, 0.5, 0.75), and the fill is
// unchanged. Only the reversed cases change the fill as well as the stroke.
TEST(NeonKernels, TheColourMixPerKindWithAndWithoutTheShadowDensity) {
  struct Case {
    const char* what;
    sdk::FillStyle stroke, fill;
    double tone, density;
    bool reverse;
    double strokeAfter[4], fillAfter[4];
  };
  const Case cases[] = {
      {"gray", Paint(sdk::kColorGray, 1), Paint(sdk::kColorGray, 0), 0.25, -1, false, {0.25}, {0}},
      {"gray density", Paint(sdk::kColorGray, 0.2), Paint(sdk::kColorGray, 0), 0.5, 0.8, false, {0.4}, {0}},
      {"gray reversed", Paint(sdk::kColorGray, 0.2), Paint(sdk::kColorGray, 0), 0.5, 0.8, true, {0.5}, {0.8}},
      {"four", Paint(sdk::kColorFour, 1, 0, 0.5, 1), Paint(sdk::kColorFour, 0, 1, 0.5, 0), 0.5, -1, false,
       {0.5, 0.5, 0.5, 0.5}, {0, 1, 0.5, 0}},
      {"four density", Paint(sdk::kColorFour, 1, 0, 0, 0), Paint(sdk::kColorFour, 0, 0, 0, 0.2), 0.5, 1, false,
       {0.5, 0, 0, 0.6}, {0, 0, 0, 0.2}},
      {"four reversed", Paint(sdk::kColorFour, 1, 0, 0, 0.4), Paint(sdk::kColorFour, 0, 0, 0, 0), 0.5, 1, true,
       {0.5, 0, 0, 0.7}, {0, 0, 0, 1}},
      {"rgb", Paint(sdk::kColorThree, 1, 0, 0.5), Paint(sdk::kColorThree, 1, 1, 1), 0.5, -1, false,
       {1, 0.5, 0.75}, {1, 1, 1}},
      {"rgb density", Paint(sdk::kColorThree, 1, 0, 0), Paint(sdk::kColorThree, 1, 1, 1), 0.5, 0.5, false,
       {0.75, 0.75, 0.75}, {1, 1, 1}},
      {"rgb reversed", Paint(sdk::kColorThree, 1, 0, 0), Paint(sdk::kColorThree, 1, 1, 1), 0.5, 0.5, true,
       {0.75, 0.25, 0.25}, {0.5, 0.5, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The styles are copied because NeonMixColor writes into both of its arguments, and the case
    // table must stay as written.
    sdk::FillStyle stroke = c.stroke, fill = c.fill;
    // ASSERT stops this case if the call fails, so the component checks never run on unmixed
    // colours.
    ASSERT_EQ(NeonMixColor(stroke, fill, c.tone, c.reverse, c.density), sdk::kNoError);
    EXPECT_FALSE(stroke.overprint);
    // All four components are compared. Missing entries in a case's expected arrays are 0 by
    // aggregate initialisation, which matches the zeroes Paint puts in unused components.
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(stroke.color.c[k], c.strokeAfter[k], 1e-12) << k;
      EXPECT_NEAR(fill.color.c[k], c.fillAfter[k], 1e-12) << k;
    }
  }
  // Colours of different kinds are left as they were.
  sdk::FillStyle stroke = Paint(sdk::kColorThree, 1, 0, 0), fill = Paint(sdk::kColorGray, 0);
  // A three-component stroke and a gray fill still return no error, but nothing is mixed. Both the
  // second component and overprint keep their values from Paint.
  ASSERT_EQ(NeonMixColor(stroke, fill, 0, false, 0.5), sdk::kNoError);
  EXPECT_EQ(stroke.color.c[1], 0);
  EXPECT_TRUE(stroke.overprint);
}

class NeonRecording : public RunningPlugin {
 protected:
  // Gives the tests typed access to the running filter's parameter block, so they can set it as
  // the panel would before Apply.
  NeonPGParams& params() { return *PGParamsAs<NeonPGParams>(); }
};

// The glow's keys go only with the glow on, the shadow's only with the shadow on; percentages,
// angles and the shadow offset carry their units.
TEST_F(NeonRecording, ApplyRecordsTheSwitchedOnSettingsWithTheirUnits) {
  // Recording is switched on so that Apply's action lands in recordedEvents instead of being
  // dropped.
  app.actions().setRecording(true);
  params().glowOn = 0;
  params().shadowOn = 1;
  params().shadowOffset = 2.5;
  params().eccentricDirection = std::numbers::pi / 2;
  params().stepStyle = kNeonMediumDensity;
  const sdk::ArtHandle source = square("a", 0);
  select({source});
  app.userAction([&] { ApplyPGFilter(*FindPGFilter(kPGNeon)); });
  // One Apply must record exactly one event, whatever the settings.
  ASSERT_EQ(app.actions().recordedEvents().size(), 1u);
  const auto& event = app.actions().recordedEvents().front();
  EXPECT_EQ(event.name, "KdN4_Neon_Action");
  // Both lambdas look parameters up by a four-character key through sdk::fourCC. at() throws if
  // the key is absent, so has() guards the keys that may be missing.
  const auto has = [&](const char (&key)[5]) { return event.parameters.contains(static_cast<uint32_t>(sdk::fourCC(key))); };
  const auto value = [&](const char (&key)[5]) { return event.parameters.at(static_cast<uint32_t>(sdk::fourCC(key))); };
  // With glowOn at 0 none of these three keys may appear in the event.
  for (const auto& key : {"lusR", "lusB", "lusC"}) EXPECT_FALSE(has(*reinterpret_cast<const char(*)[5]>(key))) << key;
  // A tolerance is used because the degrees come from converting π/2.
  EXPECT_NEAR(std::get<double>(value("angl").value), 90, 1e-9);
  EXPECT_EQ(value("angl").unit, sdk::kUnitAngle);
  EXPECT_EQ(std::get<double>(value("shOf").value), 2.5);
  EXPECT_EQ(value("shOf").unit, sdk::kUnitPixels);
  // This value is not set by the test, so the 100 comes from the parameters the fixture starts
  // with.
  EXPECT_EQ(std::get<double>(value("cntr").value), 100);
  EXPECT_EQ(value("cntr").unit, sdk::kUnitPercent);
  EXPECT_EQ(std::get<std::string>(value("step").value), "自動（中密度）");
  EXPECT_EQ(app.actions().liveValues(), 0u);
}

}  // namespace
}  // namespace kaleidon::testing
