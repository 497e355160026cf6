// The emboss filter: the light and dark step copies it generates with their exact shades and
// shifts, the plain copy above them, its colour rule, and its panel's fields.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/pg_filters.h"
#include "filters/emboss_generator.h"
#include "filters/emboss_pg_ctrlr.h"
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
#include "presets/records/emboss.h"
#include "tests/filters/filter_panel.h"

namespace kaleidon::testing {
namespace {

// Tolerance for shades, colour channels and values read back from the panel's block, which are
// computed rather than copied.
constexpr double kEmbossTolerance = 1e-9;
// Live-object data keep six decimals, so the light angle reaches the generator rounded.
constexpr double kEmbossShiftTolerance = 1e-5;
// Pi for turning the cases' degrees into the radians the block's lightAngle holds.
const double kEmbossPi = std::acos(-1.0);

// Fixture that runs the plug-in with the emboss block at its defaults, so each test changes only
// the fields it names.
class Emboss : public RunningPlugin {
 protected:
  // The window system is reset before the plug-in starts, so no window or message from an earlier
  // test reaches this one.
  Emboss() { win::resetSystem(); }
  ~Emboss() override {
    // Shut down only if still running, then reset again, so the next test starts from a fresh
    // system.
    if (app.pluginRunning()) app.shutdown();
    win::resetSystem();
  }
  void SetUp() override {
    RunningPlugin::SetUp();
    // Runs after the base SetUp, on the block params() returns, so the first case of a test sees
    // the defaults.
    SetDefaultEmbossParams(params());
  }
  // Dereferences without a check: the block must be the emboss one.
  EmbossPGParams& params() { return *PGParamsAs<EmbossPGParams>(); }

  // A filled square placed by square's second argument, here 0, whose fill is a gray of the given
  // ink; higher gray is darker, as the colour cases show.
  sdk::ArtHandle graySquare(const std::string& name, double gray, sdk::ArtHandle container = nullptr) {
    const sdk::ArtHandle path = square(name, 0, container);
    doc::PathStyle style;
    style.fillPaint = true;
    style.fill.color = doc::GrayColor{gray};
    document().setPathStyle(path, style);
    return path;
  }
  // Applies the filter as one user action; answers the live object's result group.
  sdk::ArtHandle apply(sdk::ArtHandle art) {
    // Selecting first makes the apply act on this art alone; running it as one user action lets
    // the host treat it as one step.
    select({art});
    app.userAction([&] { ApplyPGFilter(*FindPGFilter(kPGEmboss)); });
    // The new live object is taken as the layer's first child, so callers must add nothing above
    // it before reading it.
    const sdk::ArtHandle live = document().firstChild(layer());
    EXPECT_EQ(document().type(live), doc::ArtType::kPluginArt);
    return document().resultGroup(live);
  }
  // std::get throws if the fill is not a gray colour, so this only suits art that graySquare made
  // or copies of it.
  double gray(sdk::ArtHandle art) { return std::get<doc::GrayColor>(document().pathStyle(art).fill.color).gray; }
  // Dereferences the optional bounds: the art must have some.
  sdk::RealRect bounds(sdk::ArtHandle art) { return *document().bounds(art); }
};

// Each copy of a square of gray 0.5 at (0, 0): its gray and where its top left corner went.
struct EmbossCopy {
  // Gray of the copy's fill, and the left and top of its bounds after the shift.
  double gray, x, y;
};

// Copies come top first, light then dark for each step, from step 1 down; the light copy moves
// towards the light angle by offset times step over steps.
TEST_F(Emboss, StepCopiesLieUnderThePlainCopyFromTheFirstStepDown) {
  struct Case {
    const char* what;
    int32_t style, reverse, steps;
    double contrast, offset, degrees;
    std::vector<EmbossCopy> copies;  // the new group's, top first
  };
  const double d = 1 / std::sqrt(2.0);
  // Defaults: contrast 0.6667 gives light 0.5 x 0.3333 and dark 0.5 x 1.6667, and at 135 degrees
  // the light copy moves (cos, sin) = (-d, d) for offset 1. Three steps at contrast 0.6: step k is
  // 0.5 x (1 - 0.2k), so 0.4, 0.3, 0.2, moved 1, 2, 3. Reversed swaps the sides: gray 0 goes to
  // -2.
  const Case cases[] = {
      {"defaults", 0, 0, 1, 0.6667, 1, 135, {{0.5 * (1 - 0.6667), -d, d}, {0.5 * 1.6667, d, -d}}},
      {"three steps",
       0, 0, 3, 0.6, 3, 0,
       {{0.4, 1, 0}, {0.6, -1, 0}, {0.3, 2, 0}, {0.7, -2, 0}, {0.2, 3, 0}, {0.8, -3, 0}}},
      {"highlights only", 1, 0, 2, 0.6, 2, 90, {{0.35, 0, 1}, {0.2, 0, 2}}},
      {"shadows only", 2, 0, 2, 0.6, 2, 90, {{0.65, 0, -1}, {0.8, 0, -2}}},
      {"reversed", 0, 1, 1, 1, 2, 0, {{0, -2, 0}, {1, 2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    params().style = c.style;
    params().reverse = c.reverse;
    params().steps = c.steps;
    params().contrast = c.contrast;
    params().offset = c.offset;
    params().lightAngle = c.degrees * kEmbossPi / 180;
    // The result group holds the plain copy, then the group of step copies.
    const std::vector<sdk::ArtHandle> result = document().children(apply(graySquare(c.what, 0.5)));
    ASSERT_EQ(result.size(), 2u);
    // The plain copy on top, unchanged.
    EXPECT_EQ(gray(result[0]), 0.5);
    EXPECT_EQ(bounds(result[0]).left, 0);
    const std::vector<sdk::ArtHandle> copies = document().children(result[1]);
    ASSERT_EQ(copies.size(), c.copies.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(gray(copies[i]), c.copies[i].gray, kEmbossTolerance);
      EXPECT_NEAR(bounds(copies[i]).left, c.copies[i].x, kEmbossShiftTolerance);
      EXPECT_NEAR(bounds(copies[i]).top, c.copies[i].y, kEmbossShiftTolerance);
    }
    // Deselected so the next case's apply selects only its own square.
    document().deselectAll();
  }
}

TEST_F(Emboss, AGroupsPlainCopiesLieAboveItsStepCopiesAndAClippingPathsStepCopiesDoNotClip) {
  // A clip group whose mask square, at x 2, is styled as a clip before the group is marked as
  // clipping.
  const sdk::ArtHandle clipped = group("clipped");
  graySquare("inside", 0.5, clipped);
  const sdk::ArtHandle mask = square("mask", 2, clipped);
  doc::PathStyle clip;
  clip.clip = true;
  document().setPathStyle(mask, clip);
  document().setClipGroup(clipped, true);
  const std::vector<sdk::ArtHandle> result = document().children(apply(clipped));
  // The live object's result holds one group for the clip group, which holds the three parts
  // checked below.
  ASSERT_EQ(result.size(), 1u);
  const std::vector<sdk::ArtHandle> inside = document().children(result[0]);
  ASSERT_EQ(inside.size(), 3u);
  // The plain copies in the group's order, then the group of step copies: mask's, then inside's.
  EXPECT_EQ(document().name(inside[0]), "mask");
  EXPECT_TRUE(document().pathStyle(inside[0]).clip);
  EXPECT_EQ(document().name(inside[1]), "inside");
  const std::vector<sdk::ArtHandle> steps = document().children(inside[2]);
  ASSERT_EQ(steps.size(), 4u);
  // Two step copies per source path, the mask's first; none keeps the clip flag, so they show
  // whole instead of masking.
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(document().name(steps[i]), i < 2 ? "mask" : "inside");
    EXPECT_FALSE(document().pathStyle(steps[i]).clip);
  }
}

TEST_F(Emboss, ColoursMoveTowardsWhiteOrBlackByTheirKind) {
  // The custom colour's id travels in the colour's object pointer, the way the shade function
  // receives it.
  const uint64_t green = document().addCustomColor({"green", doc::FourColor{0, 1, 0, 0}});
  sdk::Color custom;
  custom.kind = sdk::kColorCustom;
  custom.object = reinterpret_cast<void*>(static_cast<uintptr_t>(green));
  struct Case {
    const char* what;
    sdk::Color color;
    double factor;
    int16_t kind;
    std::vector<double> channels;
  };
  // Gray moves by its own amount: 0.5 with factor -0.4 gives 0.5 x 0.6 = 0.3, with 0.4 gives 0.5 x
  // 1.4 = 0.7, and with 1.5 gives 1.25, held to 1. In the four-colour case cyan, magenta and
  // yellow scale alike while black goes from 0.5 to 1.
  const Case cases[] = {
      {"gray lighter", {sdk::kColorGray, {0.5}}, -0.4, sdk::kColorGray, {0.3}},
      {"gray darker, nothing added", {sdk::kColorGray, {0.5}}, 0.4, sdk::kColorGray, {0.7}},
      {"gray at most 1", {sdk::kColorGray, {0.5}}, 1.5, sdk::kColorGray, {1}},
      {"four-colour darker", {sdk::kColorFour, {0.2, 0.4, 0.6, 0.5}}, 0.5, sdk::kColorFour, {0.3, 0.6, 0.9, 1}},
      {"three-colour lighter", {sdk::kColorThree, {0.2, 0.4, 0.6}}, -0.5, sdk::kColorThree, {0.8, 1, 1}},
      {"three-colour darker", {sdk::kColorThree, {0.2, 0.4, 0.6}}, 0.5, sdk::kColorThree, {0.1, 0.2, 0.3}},
      {"custom as its process colour", custom, 0.5, sdk::kColorFour, {0, 1, 0, 0.5}},
      {"pattern unchanged", {sdk::kColorPattern}, 0.5, sdk::kColorPattern, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sdk::Color color = c.color;
    // Starts true so the check below shows the shade clears it.
    bool overprint = true;
    ASSERT_EQ(EmbossShadeColor(color, overprint, c.factor), sdk::kNoError);
    EXPECT_FALSE(overprint);
    EXPECT_EQ(color.kind, c.kind);
    // Only the listed channels are checked; the pattern case lists four zeros.
    for (std::size_t k = 0; k < c.channels.size(); ++k) EXPECT_NEAR(color.c[k], c.channels[k], kEmbossTolerance) << k;
  }
}

// Two paths of 20 segments at 32767 light and dark steps would pass the output cap: the
// regeneration stops there with the overflow alert.
TEST_F(Emboss, AStepCountPastTheOutputCapStopsWithTheOverflowAlert) {
  // Two zigzag paths of 20 segments each, so the step count, not the art, pushes the output past
  // the cap.
  const sdk::ArtHandle many = group("many");
  for (int i = 0; i < 2; ++i) document().setSegments(graySquare("part", 0.5, many), Zigzag(20));
  params().steps = 32767;
  apply(many);
  // Exactly one alert: the regeneration stops at the first overflow instead of raising one per
  // path.
  ASSERT_EQ(app.alerts().log().size(), 1u);
  EXPECT_EQ(app.alerts().log()[0].kind, "error");
  EXPECT_NE(app.alerts().log()[0].text.find("!oVf"), std::string::npos);
}

// ---- the panel ---------------------------------------------------------------------------------

class EmbossPanel : public PanelOn<Emboss> {
 protected:
  // Panel fixture built on Emboss, so params() and apply() work with the panel open.
  EmbossPanel() : PanelOn("kaleidon-emboss-panel") {}
  void open() {
    openFromMenu(kPGEmboss);
    // An ASSERT here ends only open(); the calling test goes on after a failure.
    ASSERT_NE(dynamic_cast<EmbossPGCtrlr*>(controller()), nullptr);
  }
};

TEST_F(EmbossPanel, TypedNumbersAreHeldToTheFieldsRangesAndTheDialFollowsTheAngle) {
  open();
  EXPECT_EQ(win::dialogTemplateId(view()), 667);
  // The defaults as shown: contrast 0.6667 as 66.670 percent, offset 1 in points, angle 135
  // degrees, one step.
  EXPECT_EQ(text(1660), "通常");
  EXPECT_EQ(text(1651), "66.670");
  EXPECT_EQ(text(1653), "1.0000 pt");
  EXPECT_EQ(text(1656), "135.000");
  EXPECT_EQ(text(1658), "1");
  struct Case {
    int32_t edit;
    const char* typed;
    const char* shown;
    int32_t dial;
  };
  // The angle is held to 180 and the dial follows it, rounding -90.6 to -91; steps are held to
  // 1..32767 and contrast to 100 percent, and those edits leave the dial where the last angle put
  // it.
  for (const Case& c : {Case{1656, "200", "180.000", 180}, Case{1656, "-90.6", "-90.600", -91},
                        Case{1658, "0", "1", -91}, Case{1658, "40000", "32767", -91},
                        Case{1651, "150", "100.000", -91}}) {
    SCOPED_TRACE(c.typed);
    type(c.edit, c.typed);
    EXPECT_EQ(text(c.edit), c.shown);
    EXPECT_EQ(position(1655), c.dial);
  }
  EXPECT_NEAR(params().lightAngle, -90.6 * kEmbossPi / 180, kEmbossTolerance);
  EXPECT_EQ(params().steps, 32767);
  // The 100 percent shown is stored as 1.
  EXPECT_EQ(params().contrast, 1.0);
  // One up step of the offset spin adds 0.1 pt: 1.0 becomes 1.1.
  spin(1654, 1);
  EXPECT_EQ(text(1653), "1.1000 pt");
  EXPECT_NEAR(params().offset, 1.1, kEmbossTolerance);
}

TEST_F(EmbossPanel, EveryChangeRegeneratesTheSelectedLiveObjectOnce) {
  apply(graySquare("square", 0.5));
  const sdk::ArtHandle live = document().firstChild(layer());
  // Selecting the live object and sending the selection notifier as one action lets the panel find
  // it when it opens.
  app.userAction([&] {
    select({live});
    app.notify("AI Art Selection Changed Notifier");
  });
  open();
  const auto stepCopies = [&] {
    // Counts the children of the last group in the result, the group of step copies.
    return document().children(document().children(document().resultGroup(live)).back()).size();
  };
  struct Change {
    const char* what;
    std::function<void()> make;
    std::size_t copies;
  };
  // Three steps give 3 light and 3 dark copies; highlights only keeps the 3 light ones, and
  // reversing or moving the offset keeps that count.
  const Change changes[] = {
      {"steps", [&] { type(1658, "3"); }, 6},
      {"style", [&] { ASSERT_TRUE(win::user::chooseItem(control(1660), 1)); win::dispatchPending(); }, 3},
      {"reverse", [&] { click(1661); }, 3},
      {"offset spin", [&] { spin(1654, 1); }, 3},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const std::size_t mark = app.messageLog().size();
    change.make();
    // Each change must regenerate the live object exactly once, not once per control message.
    EXPECT_EQ(updatesSince(mark), 1);
    EXPECT_EQ(stepCopies(), change.copies);
  }
  EXPECT_EQ(params().style, kEmbossHighlightsOnly);
  EXPECT_EQ(params().reverse, 1);
}

TEST_F(EmbossPanel, ARecordingOfTheApplyCarriesThePanelsSettingsAndReplaysThem) {
  open();
  // Item 2 is shadows only; with the reverse box ticked both reach the record.
  ASSERT_TRUE(win::user::chooseItem(control(1660), 2));
  win::dispatchPending();
  click(1661);
  app.actions().setRecording(true);
  apply(graySquare("first", 0.5));
  ASSERT_EQ(app.actions().recordedEvents().size(), 1u);
  const host::Actions::RecordedEvent recorded = app.actions().recordedEvents().front();
  EXPECT_EQ(recorded.name, "KdN4_Emboss_Action");
  const host::ActionValue& style = recorded.parameters.at(static_cast<uint32_t>(sdk::fourCC("emSt")));
  EXPECT_EQ(std::get<int32_t>(style.value), 2);
  EXPECT_EQ(style.enumName, "暗部のみ");
  EXPECT_EQ(std::get<bool>(recorded.parameters.at(static_cast<uint32_t>(sdk::fourCC("rvrs"))).value), true);
  // Contrast is recorded in percent: the default 0.6667 goes in as 66.67.
  EXPECT_NEAR(std::get<double>(recorded.parameters.at(static_cast<uint32_t>(sdk::fourCC("cntr"))).value), 66.67, 1e-9);

  // Defaults are put back so the replay alone has to bring back style and reverse.
  SetDefaultEmbossParams(params());
  const sdk::ArtHandle second = graySquare("second", 0.5);
  select({second});
  // Starts as an error so that, if the lambda never runs, the assert below fails.
  sdk::ErrorCode result = sdk::kUnexpected;
  app.userAction([&] { result = app.playAction("KdN4_Emboss_Action", recorded.parameters); });
  ASSERT_EQ(result, sdk::kNoError);
  EXPECT_EQ(params().style, kEmbossShadowsOnly);
  EXPECT_EQ(params().reverse, 1);
  const sdk::ArtHandle live = document().firstChild(layer());
  // The new live object's edit group holds just the selected square, so the replay acted on the
  // selection.
  EXPECT_EQ(document().children(document().editGroup(live)), std::vector<sdk::ArtHandle>{second});

  // A style outside the list, which a preset file can hold, makes light and dark copies: it is
  // recorded as itself under the normal style's name.
  params().style = 5;
  app.actions().setRecording(true);
  apply(graySquare("third", 0.5));
  const host::ActionValue& other =
      app.actions().recordedEvents().back().parameters.at(static_cast<uint32_t>(sdk::fourCC("emSt")));
  EXPECT_EQ(std::get<int32_t>(other.value), 5);
  EXPECT_EQ(other.enumName, "通常");
}

}  // namespace
}  // namespace kaleidon::testing
