// The border filter as a user works it: opened from the menu, applied with the panel's "適用" or
// by replaying a recording, undone and redone, on a path, a group, a compound path and a clip
// group; and its panel, whose every change updates the selected live objects.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "plugin/kaleidon4_plugin.h"
#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/border_pg_ctrlr.h"
#include "filters/pg_life_cycle.h"
#include "filters/pg_view_controller.h"
#include "platform/host/user_events.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/machine.h"
#include "platform/win/text.h"
#include "platform/win/user.h"
#include "platform/win/window.h"
#include "presets/preset_files.h"
#include "presets/preset_loading.h"
#include "presets/records/border.h"
#include "tests/filters/filter_panel.h"

namespace kaleidon::testing {
namespace {

namespace fs = std::filesystem;

// Control id of the panel's "適用" button; in the host scenarios the same panel answers 1420 with
// release and 1419 with expand.
constexpr int32_t kApply = 1421;

// Drives the border panel through the running plug-in: the menu opens it, source() builds art in
// the fixture's document, and params() exposes the parameter block the panel writes, so a test
// acts as the user and then checks both the document and the stored settings.
class BorderPanel : public FilterPanel {
 protected:
  BorderPanel() : FilterPanel("kaleidon-border-panel") {}

  // The plug-in's current parameters read as the border's; every accepted field lands here, and
  // tests set fields directly to prove that a later read replaced them.
  BorderPGParams& params() { return *PGParamsAs<BorderPGParams>(); }

  // "Live ボーダー" in the plug-in's menu, as one user action.
  void openFromMenu() {
    FilterPanel::openFromMenu(kPGBorder);
    // Makes sure the menu built the border's own controller, so the control ids the tests use
    // belong to this panel.
    ASSERT_NE(dynamic_cast<BorderPGCtrlr*>(controller()), nullptr);
  }

  // Sources of the four kinds, each with a red stroke of 4 points.
  sdk::ArtHandle source(const std::string& kind) {
    // Yellow fill and a 4-point red stroke: at the default density that width gives four step
    // copies plus the fill copy, the 5 the tests expect.
    doc::PathStyle style;
    style.fillPaint = true;
    style.fill.color = doc::ThreeColor{1, 1, 0};
    style.strokePaint = true;
    style.stroke.color = doc::ThreeColor{1, 0, 0};
    style.stroke.width = 4;
    auto painted = [&](const std::string& name, sdk::ArtHandle container) {
      const sdk::ArtHandle path = square(name, 0, container);
      document().setPathStyle(path, style);
      return path;
    };
    if (kind == "path") return painted("path", nullptr);
    // Any kind other than "path" and "compound path" becomes a group named by the kind, so "clip
    // group", and also a name such as "first", are groups of two painted squares.
    const sdk::ArtHandle container =
        kind == "compound path" ? document().newArt(doc::ArtType::kCompoundPath, doc::PaintOrder::kInsideOnTop, nullptr)
                                : group(kind);
    painted("inner", container);
    painted("outer", container);
    // In a clip group the first child becomes the clipping path with a style of clip alone, losing
    // its paint; the other square keeps its 4-point stroke and so decides the steps.
    if (kind == "clip group") {
      document().setClipGroup(container, true);
      doc::PathStyle clip;
      clip.clip = true;
      document().setPathStyle(document().firstChild(container), clip);
    }
    return container;
  }
  // The live object on top of the layer, with the source in its edit group and generated art.
  void expectLive(sdk::ArtHandle source, std::size_t copies) {
    // Apply leaves the live object at the top of the layer, the source alone in its edit group,
    // and one generated group in the result group whose children are counted.
    const sdk::ArtHandle live = document().firstChild(layer());
    ASSERT_EQ(document().type(live), doc::ArtType::kPluginArt);
    EXPECT_EQ(document().children(document().editGroup(live)), std::vector<sdk::ArtHandle>{source});
    const sdk::ArtHandle generated = document().firstChild(document().resultGroup(live));
    ASSERT_NE(generated, nullptr);
    EXPECT_EQ(document().children(generated).size(), copies);
  }

};

// Each name takes its own branch of source(); "group" falls through to the plain group case.
const char* const kSourceKinds[] = {"path", "group", "compound path", "clip group"};

TEST_F(BorderPanel, TheMenuOpensThePanelWhoseApplyMakesLiveObjectsThatUndoAndRedo) {
  openFromMenu();
  EXPECT_EQ(win::dialogTemplateId(view()), 663);
  EXPECT_FALSE(enabled(kApply));  // nothing selected
  for (const char* kind : kSourceKinds) {
    SCOPED_TRACE(kind);
    const sdk::ArtHandle art = source(kind);
    selectNow({art});
    // Apply is enabled only once the panel has been told of a selection.
    ASSERT_TRUE(enabled(kApply));
    // Clicking inside one user action makes the apply one undoable step, labelled with the
    // filter's title as checked next.
    app.userAction([&] { click(kApply); });
    expectLive(art, 5);  // medium density: 4 steps for 4 points, and the fill copy
    EXPECT_EQ(document().undoText(), "KALEIDON6: Live ボーダー");
    const sdk::ArtHandle live = document().firstChild(layer());

    // Undo removes the live object, so its handle goes invalid and the untouched source is on top
    // again; redo revives the same handle, not a new object, with its five copies.
    document().undo();
    EXPECT_FALSE(document().isValid(live));
    EXPECT_EQ(document().firstChild(layer()), art);
    document().redo();
    EXPECT_TRUE(document().isValid(live));
    expectLive(art, 5);
  }
}

TEST_F(BorderPanel, ARecordingOfThePanelsApplyReplaysOnEveryKindOfSource) {
  app.actions().setRecording(true);
  // "first" is not one of the known kinds, so this source is a group of two squares.
  select({source("first")});
  openFromMenu();
  // The inside style (1572), uniting (1950), the given step mode (entry 3 of 1580) and a count of
  // 2: the recording must carry each of them for the replay below.
  click(1572);
  click(1950);
  choose(1580, 3);
  type(1582, "2");
  app.userAction([&] { click(kApply); });
  ASSERT_EQ(app.actions().recordedEvents().size(), 1u);
  const host::ActionParams recorded = app.actions().recordedEvents().front().parameters;
  // Resets the settings so that every value seen after the replay can only have come from the
  // recording.
  SetDefaultBorderParams(params());

  for (const char* kind : kSourceKinds) {
    SCOPED_TRACE(kind);
    const sdk::ArtHandle art = source(kind);
    select({art});
    // Starts from an error code, so only a success returned by playAction passes.
    sdk::ErrorCode result = sdk::kUnexpected;
    app.userAction([&] { result = app.playAction("KdN4_Border_Action", recorded); });
    ASSERT_EQ(result, sdk::kNoError);
    EXPECT_EQ(params().uniteOverlaps, 1);
    const sdk::ArtHandle live = document().firstChild(layer());
    ASSERT_EQ(document().type(live), doc::ArtType::kPluginArt);
    EXPECT_EQ(document().children(document().editGroup(live)), std::vector<sdk::ArtHandle>{art});
    const sdk::ArtHandle clipGroup = document().firstChild(document().resultGroup(live));
    EXPECT_TRUE(document().isClipGroup(clipGroup));
    // The clip group holds the clipping path first and the group of copies second; the two copies
    // come from the recorded count of 2.
    EXPECT_EQ(document().children(document().children(clipGroup)[1]).size(), 2u);
  }
}

TEST_F(BorderPanel, EveryChangeInThePanelRegeneratesTheSelectedLiveObjectsOnce) {
  select({source("path")});
  openFromMenu();
  app.userAction([&] { click(kApply); });
  const sdk::ArtHandle first = document().firstChild(layer());
  selectNow({source("group")});
  app.userAction([&] { click(kApply); });
  const sdk::ArtHandle second = document().firstChild(layer());
  // Both live objects are selected, so each change in the panel should rewrite each of them once:
  // the 2 counted per change.
  selectNow({first, second});

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"inside", [&] { click(1572); }},
      {"unite", [&] { click(1950); }},
      {"auto stroke style", [&] { click(1847); }},
      {"curve", [&] { type(1573, "40"); }},
      {"curve button", [&] { click(1577); }},
      {"reverse", [&] { click(1579); }},
      {"step mode", [&] { choose(1580, 3); }},
      {"step count", [&] { type(1582, "6"); }},
      {"offset", [&] { type(1584, "50"); }},
      {"offset angle", [&] { type(1586, "30"); }},
      {"shadow", [&] { click(1589); }},
      {"density", [&] { type(1591, "60"); }},
      {"shadow offset", [&] { type(1594, "2"); }},
      {"light angle", [&] { type(1597, "-90"); }},
      {"curve slider", [&] {
         // The slider moves by a key press, and dispatchPending runs the queued key messages so
         // the change lands inside the user action.
         win::setFocus(control(1578));
         win::user::pressKey(win::key::PageDown);
         win::dispatchPending();
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const std::size_t mark = app.messageLog().size();
    app.userAction(change.make);
    // updatesSince counts the update messages logged after the mark; 2 means one per selected live
    // object and no repeats.
    EXPECT_EQ(updatesSince(mark), 2);
  }
  // The objects carry what the panel shows.
  BorderPGParams stored = params();
  // Names the border as the filter being edited before its stored record is read back from the
  // first live object into a copy of the parameters.
  gGlobals->editPG = kPGBorder;
  ASSERT_EQ(ReadLiveArtData(first, stored.header), sdk::kNoError);
  // Style 1 comes from the inside click, 6 from the last typed count, 0.6 from a density typed as
  // 60 percent and -π/2 from a light angle typed as -90 degrees.
  EXPECT_EQ(stored.style, 1);
  EXPECT_EQ(stored.stepCount, 6);
  EXPECT_DOUBLE_EQ(stored.shadowDensity, 0.6);
  EXPECT_NEAR(stored.lightAngle, -M_PI / 2, 1e-6);  // record text keeps six decimals

  // Without live update nothing is written.
  click(kLiveUpdateBoxId);
  // Live update was on, so the click above turned it off: the typed 10 still sets the parameter,
  // as 0.1, but no object is rewritten.
  const std::size_t mark = app.messageLog().size();
  app.userAction([&] { type(1584, "10"); });
  EXPECT_EQ(updatesSince(mark), 0);
  EXPECT_DOUBLE_EQ(params().offsetAmount, 0.1);
}

TEST_F(BorderPanel, FieldsClampWhatIsTypedAndShowWhatIsStored) {
  openFromMenu();
  // 150 is held at 100: the stored curve is the percent over 100, 1.0, the text shows three
  // decimals and the slider follows to 100; -37.6 rounds to -38 on the integer slider while the
  // stored value keeps -0.376.
  type(1573, "150");
  EXPECT_DOUBLE_EQ(params().gradationCurve, 1.0);
  EXPECT_EQ(text(1573), "100.000");
  EXPECT_EQ(position(1578), 100);
  type(1573, "-37.6");
  EXPECT_EQ(position(1578), -38);
  EXPECT_DOUBLE_EQ(params().gradationCurve, -0.376);

  // The count field is enabled only in the given mode; counts below 1 show 1, counts above 32767
  // show and store 32767.
  choose(1580, 3);
  type(1582, "0");
  EXPECT_EQ(text(1582), "1");
  type(1582, "-5");
  EXPECT_EQ(text(1582), "1");
  type(1582, "40000");
  EXPECT_EQ(text(1582), "32767");
  EXPECT_EQ(params().stepCount, 32767);
  // Text that is not a number reads as 0 and is shown as such.
  type(1586, "abc");
  EXPECT_EQ(text(1586), "0.000");
  EXPECT_DOUBLE_EQ(params().offsetAngle, 0);
}

TEST_F(BorderPanel, TheStepCountAndTheShadowControlsAreEnabledByTheirChoices) {
  openFromMenu();
  // The count fields 1581 to 1583 are enabled only while entry 3 of 1580, the given count, is
  // chosen.
  for (const int32_t id : {1581, 1582, 1583}) EXPECT_FALSE(enabled(id)) << id;
  choose(1580, 3);
  for (const int32_t id : {1581, 1582, 1583}) EXPECT_TRUE(enabled(id)) << id;
  choose(1580, 0);
  for (const int32_t id : {1581, 1582, 1583}) EXPECT_FALSE(enabled(id)) << id;
  EXPECT_EQ(params().stepMode, 0);

  const int32_t shadowControls[] = {1590, 1591, 1592, 1593, 1594, 1595, 1599, 1597, 1598, 1596};
  // The shadow box 1589 enables its ten controls; turning it off disables them but keeps the
  // density typed while it was on.
  click(1589);
  for (const int32_t id : shadowControls) EXPECT_TRUE(enabled(id)) << id;
  type(1591, "40");
  click(1589);
  EXPECT_EQ(params().shadowOn, 0);
  for (const int32_t id : shadowControls) EXPECT_FALSE(enabled(id)) << id;
  EXPECT_EQ(text(1591), "40.000");
  EXPECT_DOUBLE_EQ(params().shadowDensity, 0.4);

  // The unite box belongs to the inside style and keeps its tick while it is disabled.
  EXPECT_FALSE(enabled(1950));
  // 1572 and 1571 choose the inside and outside styles; the unite box is enabled only for the
  // inside one.
  click(1572);
  EXPECT_TRUE(enabled(1950));
  click(1950);
  click(1571);
  EXPECT_FALSE(enabled(1950));
  EXPECT_EQ(win::sendMessage(control(1950), win::button::GetCheck), win::button::Checked);
  EXPECT_EQ(params().uniteOverlaps, 1);
  EXPECT_EQ(params().style, 0);
}

TEST_F(BorderPanel, TheShadowOffsetSpinStepsATenthOfTheRulerUnit) {
  host::changeRulerUnits(app, 5);  // millimetres, as the user sets the rulers
  openFromMenu();
  click(1589);
  // The default shadow offset is 1 point, shown in millimetres as 25.4 / 72 = 0.35278, to four
  // decimals 0.3528 mm.
  EXPECT_DOUBLE_EQ(params().shadowOffset, 1.0);
  EXPECT_EQ(text(1594), "0.3528 mm") << "the stored point shown in millimetres";
  // One spin step adds a tenth of the shown unit: 0.3528 + 0.1 = 0.4528 mm, stored back in points
  // as 0.4528 × 72 / 25.4.
  spin(1595, 1);
  EXPECT_EQ(text(1594), "0.4528 mm");
  EXPECT_NEAR(params().shadowOffset, 0.4528 * 72 / 25.4, 1e-9) << "stored in points";
  type(1594, "2");
  EXPECT_NEAR(params().shadowOffset, 2 * 72 / 25.4, 1e-9);
  EXPECT_EQ(text(1594), "2.0000 mm");
  spin(1595, 1);
  EXPECT_NEAR(params().shadowOffset, 2.1 * 72 / 25.4, 1e-9);
  EXPECT_EQ(text(1594), "2.1000 mm");
  spin(1595, -1);
  EXPECT_EQ(text(1594), "2.0000 mm");

  // The rulers change while the panel is shown: the same length, shown in the new unit.
  host::changeRulerUnits(app, 1);
  // 2 mm is 2 / 25.4 = 0.07874 in, shown as 0.0787 in; the spin adds to that rounded text, so the
  // stored value becomes 0.1787 × 72 = 12.8664 points, not exactly 2 mm plus a tenth of an inch.
  EXPECT_EQ(text(1594), "0.0787 in");
  EXPECT_NEAR(params().shadowOffset, 2 * 72 / 25.4, 1e-9);
  spin(1595, 1);
  EXPECT_EQ(text(1594), "0.1787 in");
  EXPECT_NEAR(params().shadowOffset, 0.1787 * 72, 1e-9);
}

TEST_F(BorderPanel, ASelectedLiveObjectLoadsItsParametersIntoThePanel) {
  select({source("path")});
  openFromMenu();
  choose(1580, 3);
  type(1582, "7");
  type(1573, "25");
  app.userAction([&] { click(kApply); });
  const sdk::ArtHandle live = document().firstChild(layer());
  // Closing the controller makes the next menu open build a fresh panel; the parameters are then
  // spoiled so only the selected live object's record can bring back 7 and 25.
  CurrentPlugin()->ClosePGCtrlr();
  params().stepCount = 2;
  params().gradationCurve = 0;
  select({live});
  openFromMenu();
  EXPECT_EQ(params().stepCount, 7);
  EXPECT_EQ(text(1582), "7");
  EXPECT_EQ(text(1573), "25.000");
  // With a live object selected, 1419 and 1420, the buttons the host scenarios click for expand
  // and release, are enabled.
  EXPECT_TRUE(enabled(1419));
  EXPECT_TRUE(enabled(1420));
}

}  // namespace
}  // namespace kaleidon::testing
