// The cut-out filter: the clipped stacks it generates for paths, groups, compound paths and clip
// groups with their exact widths, shades and shifts, and its panel's fields.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "core/pg_filters.h"
#include "filters/cutout_pg_ctrlr.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "filters/pg_view_controller.h"
#include "platform/host/actions.h"
#include "platform/sdk/suites/action_manager.h"
#include "plugin/kaleidon4_plugin.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/machine.h"
#include "platform/win/text.h"
#include "platform/win/user.h"
#include "platform/win/window.h"
#include "presets/records/cutout.h"
#include "tests/filters/filter_panel.h"

namespace kaleidon::testing {
namespace {

// Tolerance for values the generator computes in doubles and the tests compare directly: stroke
// widths, grays and the light angle in radians.
constexpr double kCutoutTolerance = 1e-9;
// Live-object data keep six decimals, so the light angle reaches the generator rounded.
constexpr double kCutoutShiftTolerance = 1e-5;

// The black-ink rule of a gray darkened by g.
double Darkened(double gray, double g) { return std::min(1.0, gray * (1 + g) + (g > 0 ? g : 0)); }

// Each test runs against a live plug-in. The constructor and destructor reset the window system,
// and the destructor also shuts down a plug-in still running, so no window or plug-in state
// reaches the next test.
class Cutout : public RunningPlugin {
 protected:
  Cutout() { win::resetSystem(); }
  ~Cutout() override {
    if (app.pluginRunning()) app.shutdown();
    win::resetSystem();
  }
  void SetUp() override {
    RunningPlugin::SetUp();
    // After the base setup, the filter's record goes back to its defaults, so each test starts
    // from the same settings whatever an earlier test typed or replayed.
    SetDefaultCutoutParams(params());
  }
  // The record the filter reads on its next apply, so writes here change what apply() generates.
  CutoutPGParams& params() { return *PGParamsAs<CutoutPGParams>(); }

  // A square at offset 0 filled with the given gray and stroked with gray 1 at width 3. The shaded
  // copies' widths below come from the offset, not from this stroke.
  sdk::ArtHandle graySquare(const std::string& name, double gray, sdk::ArtHandle container = nullptr) {
    const sdk::ArtHandle path = square(name, 0, container);
    doc::PathStyle style;
    style.fillPaint = true;
    style.fill.color = doc::GrayColor{gray};
    style.strokePaint = true;
    style.stroke.color = doc::GrayColor{1};
    style.stroke.width = 3;
    document().setPathStyle(path, style);
    return path;
  }
  // Applies the filter to the art as one user action; answers the new group of the live object.
  sdk::ArtHandle apply(sdk::ArtHandle art) {
    // The live object becomes the layer's first child. An empty result answers nullptr, so callers
    // fail at their own checks instead of indexing past the end.
    select({art});
    app.userAction([&] { ApplyPGFilter(*FindPGFilter(kPGCutout)); });
    const sdk::ArtHandle live = document().firstChild(layer());
    EXPECT_EQ(document().type(live), doc::ArtType::kPluginArt);
    const std::vector<sdk::ArtHandle> result = document().children(document().resultGroup(live));
    EXPECT_EQ(result.size(), 1u);
    return result.empty() ? nullptr : result[0];
  }

  // One clip group: the shifted copy on top, the shaded copies from the widest, the clipping path.
  struct Stack {
    sdk::ArtHandle top = nullptr;
    std::vector<sdk::ArtHandle> steps;  // widest first
    sdk::ArtHandle clip = nullptr;
  };
  // Children run top first, e.g. [top, s5, s4, s3, s2, s1, clip] with s1 widest. Reading them
  // backwards without the first and last gives steps = [s1, …, s5]. With exactly two children,
  // steps is empty, as for a step count of 0.
  Stack stackOf(sdk::ArtHandle clipGroup) {
    EXPECT_TRUE(document().isClipGroup(clipGroup));
    std::vector<sdk::ArtHandle> children = document().children(clipGroup);
    Stack stack;
    // With fewer than two children there is no top and clip to take, so an empty stack is answered
    // after the failure.
    if (children.size() < 2) {
      ADD_FAILURE() << "a stack of " << children.size();
      return stack;
    }
    stack.top = children.front();
    stack.clip = children.back();
    stack.steps.assign(children.rbegin() + 1, children.rend() - 1);
    return stack;
  }
  doc::PathStyle style(sdk::ArtHandle art) { return document().pathStyle(art); }
  // std::get throws bad_variant_access when the color is not a gray, which fails the test.
  double gray(const doc::Color& color) { return std::get<doc::GrayColor>(color).gray; }
  sdk::RealRect bounds(sdk::ArtHandle art) { return *document().bounds(art); }
};

// The widths, shades and shift of the copies, by the settings.
TEST_F(Cutout, TheCopiesNarrowAndLightenStepByStepAndMoveAwayFromTheLight) {
  struct Case {
    const char* what;
    double shade, offset, lightDegrees;
    int32_t steps;
    std::vector<double> widths;  // widest first
    std::vector<double> shades;
    double dx, dy;
  };
  // The shift is the offset along the direction away from the light. At 135 degrees with offset 5
  // that is (5/√2, −5/√2) ≈ (3.536, −3.536); at 0 degrees with offset 3 it is (−3, 0).
  const double d = 5 / std::sqrt(2.0);
  // Widths are 2·offset·(steps−i)/steps and shades are shade·(steps−i)/steps. For the defaults
  // that gives 10, 8, 6, 4, 2 and 0.6667·4/5 = 0.53336. An offset of 0 gives zero widths.
  const Case cases[] = {
      {"defaults", 0.6667, 5, 135, 5, {10, 8, 6, 4, 2}, {0.6667, 0.53336, 0.40002, 0.26668, 0.13334}, d, -d},
      {"one step", 0.5, 3, 0, 1, {6}, {0.5}, -3, 0},
      {"offset 0", 0.6667, 0, 135, 2, {0, 0}, {0.6667, 0.33335}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    params().shade = c.shade;
    params().offset = c.offset;
    // The record holds the angle in radians: 135 degrees is 3π/4.
    params().lightAngle = c.lightDegrees * std::acos(-1.0) / 180;
    params().stepCount = c.steps;
    const sdk::ArtHandle source = graySquare(c.what, 0.1);
    const sdk::ArtHandle generated = apply(source);
    const std::vector<sdk::ArtHandle> stacks = document().children(generated);
    ASSERT_EQ(stacks.size(), 1u);
    const Stack stack = stackOf(stacks[0]);
    ASSERT_EQ(stack.steps.size(), c.widths.size());
    for (std::size_t i = 0; i < stack.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const doc::PathStyle s = style(stack.steps[i]);
      // A copy of zero width paints no stroke, so its stroke fields are checked only when it does.
      EXPECT_EQ(s.strokePaint, c.widths[i] != 0);
      if (s.strokePaint) {
        EXPECT_NEAR(s.stroke.width, c.widths[i], kCutoutTolerance);
        // Only the widest copy keeps a miter join; every narrower one is rounded.
        EXPECT_EQ(s.stroke.join, i == 0 ? doc::LineJoin::kMiter : doc::LineJoin::kRound);
        EXPECT_EQ(s.stroke.cap, doc::LineCap::kButt);
        EXPECT_EQ(s.stroke.miterLimit, 4);
        // E.g. gray 0.1 darkened by 0.6667 is 0.1·1.6667 + 0.6667 ≈ 0.8334, capped at 1.
        EXPECT_NEAR(gray(s.stroke.color), Darkened(0.1, c.shades[i]), kCutoutTolerance);
      }
      EXPECT_NEAR(gray(s.fill.color), Darkened(0.1, c.shades[i]), kCutoutTolerance);
      // Every shaded copy is shifted by the same amount; only its width and shade change from step
      // to step.
      EXPECT_NEAR(bounds(stack.steps[i]).left, c.dx, kCutoutShiftTolerance);
      EXPECT_NEAR(bounds(stack.steps[i]).top, c.dy, kCutoutShiftTolerance);
    }
    // The top copy shows the fill as it was, with no stroke, shifted like the steps.
    const doc::PathStyle top = style(stack.top);
    EXPECT_TRUE(top.fillPaint);
    EXPECT_FALSE(top.strokePaint);
    // Compared exactly, because the top copy keeps the source's fill unchanged.
    EXPECT_EQ(gray(top.fill.color), 0.1);
    EXPECT_NEAR(bounds(stack.top).left, c.dx, kCutoutShiftTolerance);
    // The clipping path is the unshifted shape, unpainted.
    const doc::PathStyle clip = style(stack.clip);
    EXPECT_TRUE(clip.clip);
    EXPECT_FALSE(clip.fillPaint);
    EXPECT_FALSE(clip.strokePaint);
    // The source square sits at offset 0, so the unshifted clipping path starts at (0, 0).
    EXPECT_EQ(bounds(stack.clip).left, 0);
    EXPECT_EQ(bounds(stack.clip).top, 0);
    document().deselectAll();
  }
}

TEST_F(Cutout, APathWithoutFillIsFilledWhiteAndShadedLikeAnyOther) {
  const sdk::ArtHandle path = square("outline", 0);
  doc::PathStyle outline;
  outline.strokePaint = true;
  outline.stroke.color = doc::ThreeColor{1, 0, 0};
  document().setPathStyle(path, outline);
  // The document's three-component model is what makes the added white fill a ThreeColor that
  // std::get below can read.
  document().setColorModel(doc::ColorModel::kThree);
  params().stepCount = 1;
  params().shade = 0.5;
  const Stack stack = stackOf(document().firstChild(apply(path)));
  EXPECT_EQ(std::get<doc::ThreeColor>(style(stack.top).fill.color), (doc::ThreeColor{1, 1, 1}));
  EXPECT_FALSE(style(stack.top).strokePaint);
  ASSERT_EQ(stack.steps.size(), 1u);
  EXPECT_EQ(std::get<doc::ThreeColor>(style(stack.steps[0]).stroke.color), (doc::ThreeColor{0.5, 0.5, 0.5}));
}

TEST_F(Cutout, AGroupGivesAGroupOfOneStackForEachPathAndAClipGroupKeepsClipping) {
  const sdk::ArtHandle three = group("three");
  for (const char* name : {"a", "b", "c"}) graySquare(name, 0.2, three);
  // The generated group holds one mirror of the source group, and the stacks sit inside it.
  const std::vector<sdk::ArtHandle> mirrored = document().children(apply(three));
  ASSERT_EQ(mirrored.size(), 1u);
  EXPECT_EQ(document().type(mirrored[0]), doc::ArtType::kGroup);
  EXPECT_FALSE(document().isClipGroup(mirrored[0]));
  const std::vector<sdk::ArtHandle> stacks = document().children(mirrored[0]);
  ASSERT_EQ(stacks.size(), 3u);
  // In the group's own order: the stack of its top path on top.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(document().name(stackOf(stacks[i]).top), std::string(1, "cba"[i]));

  // A clip group's clipping path clips its stacks as it is, without a stack of its own.
  const sdk::ArtHandle clipped = group("clipped");
  graySquare("inside", 0.2, clipped);
  // The mask square at offset 2 becomes the clip group's clipping path and is copied as the
  // result's first child, ahead of the one stack.
  const sdk::ArtHandle mask = square("mask", 2, clipped);
  doc::PathStyle clip;
  clip.clip = true;
  document().setPathStyle(mask, clip);
  document().setClipGroup(clipped, true);
  const sdk::ArtHandle result = document().firstChild(apply(clipped));
  EXPECT_TRUE(document().isClipGroup(result));
  const std::vector<sdk::ArtHandle> inside = document().children(result);
  ASSERT_EQ(inside.size(), 2u);
  EXPECT_EQ(document().name(inside[0]), "mask");
  EXPECT_TRUE(style(inside[0]).clip);
  // Five steps is the default step count, restored in SetUp.
  EXPECT_EQ(stackOf(inside[1]).steps.size(), 5u);
}

// Two paths of 40 segments at 32767 steps would be 2.7 million units of output (segments and art
// objects): the regeneration stops at the cap with the overflow alert, and the stack it made is whole.
TEST_F(Cutout, AStepCountPastTheOutputCapStopsWithTheOverflowAlert) {
  const sdk::ArtHandle many = group("many");
  for (int i = 0; i < 2; ++i) document().setSegments(graySquare("part", 0.2, many), Zigzag(40));
  params().stepCount = 32767;
  const std::vector<sdk::ArtHandle> mirrored = document().children(apply(many));
  // Exactly one alert, even though the regeneration stops partway.
  ASSERT_EQ(app.alerts().log().size(), 1u);
  EXPECT_EQ(app.alerts().log()[0].kind, "error");
  EXPECT_NE(app.alerts().log()[0].text.find("!oVf"), std::string::npos);
  ASSERT_EQ(mirrored.size(), 1u);
  const std::vector<sdk::ArtHandle> stacks = document().children(mirrored[0]);
  EXPECT_EQ(stacks.size(), 1u);
  // The single stack holds all 32767 steps, so the stop comes after that stack is finished rather
  // than inside it.
  for (sdk::ArtHandle stack : stacks) EXPECT_EQ(stackOf(stack).steps.size(), 32767u);
}

// ---- the panel ---------------------------------------------------------------------------------

class CutoutPanel : public PanelOn<Cutout> {
 protected:
  // Built on the Cutout fixture, so the panel tests keep graySquare, apply and stackOf.
  CutoutPanel() : PanelOn("kaleidon-cutout-panel") {}
  void open() {
    openFromMenu(kPGCutout);
    // A fatal assertion inside this helper only returns from open(), so callers go on after a
    // failed open.
    ASSERT_NE(dynamic_cast<CutoutPGCtrlr*>(controller()), nullptr);
  }
};

TEST_F(CutoutPanel, TypedNumbersAreHeldToTheFieldsRanges) {
  open();
  EXPECT_EQ(win::dialogTemplateId(view()), 666);
  // The shade shows as a percentage, 0.6667 → "66.670". The dial at 1646 sits at the same 135 as
  // the angle edit.
  EXPECT_EQ(text(1642), "66.670");
  EXPECT_EQ(text(1644), "5.0000 pt");
  EXPECT_EQ(text(1647), "135.000");
  EXPECT_EQ(position(1646), 135);
  EXPECT_EQ(text(1649), "5");
  struct Case {
    int32_t edit;
    const char* typed;
    const char* shown;
  };
  // Each typed value is clamped to its field's range: shade up to 100, offset up to 16383, angle
  // down to −180, steps from 1 to 32767.
  for (const Case& c : {Case{1642, "120", "100.000"}, Case{1644, "20000", "16383.0000 pt"},
                        Case{1647, "-200", "-180.000"}, Case{1649, "0", "1"}, Case{1649, "40000", "32767"}}) {
    SCOPED_TRACE(c.typed);
    type(c.edit, c.typed);
    EXPECT_EQ(text(c.edit), c.shown);
  }
  // A shade of 100 percent is stored as 1.0, and −180 degrees as −π.
  EXPECT_EQ(params().shade, 1.0);
  EXPECT_EQ(params().offset, 16383);
  EXPECT_NEAR(params().lightAngle, -std::acos(-1.0), kCutoutTolerance);
  EXPECT_EQ(position(1646), -180);
  EXPECT_EQ(params().stepCount, 32767);
  // One step down on the offset's spinner takes 0.1 pt: 16383 → 16382.9.
  spin(1645, -1);
  EXPECT_EQ(text(1644), "16382.9000 pt");
  EXPECT_NEAR(params().offset, 16382.9, 1e-9);
}

TEST_F(CutoutPanel, EveryChangeRegeneratesTheSelectedLiveObjectOnceAndTheDialFollows) {
  const sdk::ArtHandle source = graySquare("square", 0.2);
  apply(source);
  const sdk::ArtHandle live = document().firstChild(layer());
  // Selecting the live object and sending the selection notifier inside one user action makes the
  // live object the panel's target when it opens.
  app.userAction([&] {
    select({live});
    app.notify("AI Art Selection Changed Notifier");
  });
  open();
  // Marks the message log so updatesSince counts only what the next change sends.
  std::size_t mark = app.messageLog().size();
  type(1649, "3");
  EXPECT_EQ(updatesSince(mark), 1);
  // The result group's first child is the mirrored square, and its first child is the stack, now
  // with three steps.
  EXPECT_EQ(stackOf(document().firstChild(document().firstChild(document().resultGroup(live)))).steps.size(), 3u);
  mark = app.messageLog().size();
  spin(1643, 1);
  EXPECT_EQ(updatesSince(mark), 1);
  // One spinner step on the shade adds one percent: 66.670 → 67.670.
  EXPECT_EQ(text(1642), "67.670");
  // The dial's thumb dragged to 90 degrees: the edit follows and the object moves its copies.
  mark = app.messageLog().size();
  // A scroll message carrying request 5 and position 90 in its high word, from the dial control,
  // as a dragged thumb sends.
  win::sendMessage(view(), win::msg::HScroll, win::makeWParam(5, static_cast<uint16_t>(90)),
                   reinterpret_cast<win::LParam>(control(1646)));
  win::dispatchPending();
  EXPECT_EQ(updatesSince(mark), 1);
  EXPECT_EQ(text(1647), "90.000");
  EXPECT_NEAR(params().lightAngle, std::acos(-1.0) / 2, kCutoutTolerance);
}

TEST_F(CutoutPanel, ARecordingOfTheApplyCarriesThePanelsSettingsAndReplaysThem) {
  open();
  type(1642, "50");
  type(1649, "3");
  // Recording starts after the fields are typed, so the single recorded event is the apply.
  app.actions().setRecording(true);
  const sdk::ArtHandle first = graySquare("first", 0.2);
  apply(first);
  ASSERT_EQ(app.actions().recordedEvents().size(), 1u);
  const host::Actions::RecordedEvent recorded = app.actions().recordedEvents().front();
  EXPECT_EQ(recorded.name, "KdN4_Cutout_Action");
  // The record's shade 0.5 is recorded as 50 with a percent unit, and the angle as 135 in degrees
  // although the record holds radians.
  EXPECT_EQ(std::get<double>(recorded.parameters.at(static_cast<uint32_t>(sdk::fourCC("shad"))).value), 50);
  EXPECT_EQ(recorded.parameters.at(static_cast<uint32_t>(sdk::fourCC("shad"))).unit, sdk::kUnitPercent);
  EXPECT_NEAR(std::get<double>(recorded.parameters.at(static_cast<uint32_t>(sdk::fourCC("angl"))).value), 135, 1e-9);
  EXPECT_EQ(recorded.parameters.at(static_cast<uint32_t>(sdk::fourCC("ofst"))).unit, sdk::kUnitPixels);
  EXPECT_EQ(std::get<int32_t>(recorded.parameters.at(static_cast<uint32_t>(sdk::fourCC("step"))).value), 3);

  // The defaults are restored before the replay, so the values checked afterwards can only come
  // from the recorded parameters.
  SetDefaultCutoutParams(params());
  const sdk::ArtHandle second = graySquare("second", 0.2);
  select({second});
  // Preset to an error so the check fails if the action never ran.
  sdk::ErrorCode result = sdk::kUnexpected;
  app.userAction([&] { result = app.playAction("KdN4_Cutout_Action", recorded.parameters); });
  ASSERT_EQ(result, sdk::kNoError);
  EXPECT_EQ(params().shade, 0.5);
  EXPECT_EQ(params().stepCount, 3);
  const sdk::ArtHandle live = document().firstChild(layer());
  // The replay made a live object whose edit group holds the selected second square alone.
  EXPECT_EQ(document().children(document().editGroup(live)), std::vector<sdk::ArtHandle>{second});
}

}  // namespace
}  // namespace kaleidon::testing
