// The path-generator panel as a user meets it: one shared host panel that the controller of the
// open filter fills with its view, with the flyout menu of presets, the buttons that follow the
// selection, the live-update box, sizes, and the position kept from one session to the next.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "plugin/kaleidon4_plugin.h"
#include "core/pg_filters.h"
#include "controllers/shared_panels.h"
#include "filters/pg_ctrlr.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "filters/pg_view_controller.h"
#include "platform/mfc/app.h"
#include "platform/win/controls.h"
#include "platform/win/dialog.h"
#include "platform/win/machine.h"
#include "platform/win/resources.h"
#include "platform/win/user.h"
#include "platform/win/window.h"
#include "presets/preset_files.h"
#include "presets/preset_loading.h"
#include "presets/record_table.h"
#include "presets/records/circle.h"
#include "platform/host/ui/app_window.h"
#include "tests/filters/running_plugin.h"

namespace kaleidon::testing {
namespace {

namespace fs = std::filesystem;

// Id of the dialog template that SetUp and each session register. TestPGView passes it to its base
// and to Create, so every view in these tests is built from the text below.
constexpr int32_t kTestView = 8801;
// Each control line gives the kind, the control id, x, y, width, height and caption. The one check
// box and the four buttons stand in for the common controls that a real filter view carries. The
// first line gives the dialog id and its 160 by 100 size.
constexpr std::string_view kViewTemplate = R"(dialog 8801 160 100
style child control
autocheck 1418 10 60 80 10 "ライブアップデート"
push 1419 10 76 40 14 "拡張"
push 1420 55 76 40 14 "解除"
push 1421 100 76 40 14 "適用"
push 1055 140 4 14 14 "?"
)";

// What the controller and the view of the test filter were asked to do.
struct Calls {
  // Every reason passed to UpdateControls, in call order. Tests clear it just before the step they
  // check, so only that step's refreshes are compared.
  std::vector<int32_t> updateReasons;
  // Each art handed to LoadParamsFromArt, so a test can tell which selected object the controller
  // read its parameters from.
  std::vector<sdk::ArtHandle> loadedArt;
  // Each counter is bumped by the matching TestPGCtrlr override, so a test can see which action a
  // button, flyout item or preset reached.
  int applies = 0, releases = 0, expands = 0, liveUpdates = 0;
  // Overwritten on every call, so it holds only the latest flags. It stays empty until the first
  // EnableButtons.
  std::vector<int32_t> buttons;  // expand, release, apply of the last EnableButtons
  // Bumped by the destructors. Close, filter switch and shutdown tests use these to show that
  // exactly one controller and one view went away.
  int controllersDeleted = 0, viewsDeleted = 0;
};
// Global because BuildPGCtrlr, not the test, creates the controller and view that write to it.
// SetUp resets it so no counts carry over between tests.
Calls gCalls;

// Controller that does nothing to the document and only records what the panel asked of it in
// gCalls.
class TestPGCtrlr : public PGCtrlr {
 public:
  ~TestPGCtrlr() override { ++gCalls.controllersDeleted; }
  // Records the art and always reports success, so loading from a selected live object never fails
  // here.
  sdk::ErrorCode LoadParamsFromArt(sdk::ArtHandle art) override {
    gCalls.loadedArt.push_back(art);
    return sdk::kNoError;
  }
  void Apply() override { ++gCalls.applies; }
  void Release() override { ++gCalls.releases; }
  void Expand() override { ++gCalls.expands; }
  void LiveUpdate() override { ++gCalls.liveUpdates; }
};

class TestPGView : public PGViewController {
 public:
  // Builds the child window from kTestView right in the constructor, with the panel window as
  // parent. The test at 282 relies on that parent.
  TestPGView(mfc::CWnd* parent, PGCtrlr* controller) : PGViewController(kTestView, parent, controller) {
    Create(kTestView, parent);
  }
  ~TestPGView() override { ++gCalls.viewsDeleted; }
  void UpdateControls(int32_t reason) override { gCalls.updateReasons.push_back(reason); }
  // The base call comes first so the real buttons get enabled or disabled, which the tests read
  // back with isWindowEnabled. Then the flags are stored in the order expand, release, apply.
  void EnableButtons(int32_t canExpand, int32_t canRelease, int32_t canApply) override {
    PGViewController::EnableButtons(canExpand, canRelease, canApply);
    gCalls.buttons = {canExpand, canRelease, canApply};
  }

 protected:
  // The view deletes itself once its window is destroyed. That is the only path that bumps
  // viewsDeleted, so closing the window must not be followed by a second delete.
  void PostNcDestroy() override { delete this; }
};

class PGPanel : public RunningPlugin {
 protected:
  // The window system is reset on construction and again on destruction, so windows, hooks and
  // resources never leak from one test into the next.
  PGPanel() { win::resetSystem(); }
  ~PGPanel() override {
    // Some tests shut the plug-in down themselves. Shutdown is only repeated while the plug-in
    // still runs.
    if (app.pluginRunning()) app.shutdown();
    win::resetSystem();
  }

  void SetUp() override {
    // The plug-in must be running before the template is registered against its resource handle
    // and before the preset folder is set.
    RunningPlugin::SetUp();
    gCalls = {};
    win::ResourceEntry entry{win::ResourceKind::DialogTemplate, kTestView,
                             reinterpret_cast<const unsigned char*>(kViewTemplate.data()), kViewTemplate.size()};
    win::addResources(mfc::AfxGetResourceHandle(), std::span(&entry, 1));
    // The folder name carries the process id, so concurrent test processes never share preset
    // files.
    presetFolder = fs::temp_directory_path() / ("kaleidon-pg-panel-" + std::to_string(::getpid()));
    fs::create_directories(presetFolder);
    // The path is passed with a trailing separator.
    ASSERT_EQ(SetPresetFolderPath(presetFolder.string() + "/"), sdk::kNoError);
  }
  void TearDown() override {
    // Base teardown is skipped when the test already shut the plug-in down. The preset folder is
    // removed either way.
    if (app.pluginRunning()) RunningPlugin::TearDown();
    fs::remove_all(presetFolder);
  }

  KALEIDON4Plugin& plugin() { return *CurrentPlugin(); }
  // What the factory does for a filter whose controller and view are built the common way.
  void open(PGIndex index) {
    // currentPG is set before BuildPGCtrlr, in the same order the failing-panel test and the
    // sessions use.
    gGlobals->currentPG = index;
    plugin().pgCtrlr = BuildPGCtrlr<TestPGCtrlr, TestPGView>(index);
    // The first sync after opening passes true. Later re-syncs in these tests pass false, and the
    // opened case is the one that reports kUpdateOpened.
    ASSERT_EQ(plugin().pgCtrlr->SyncWithSelection(index, true), sdk::kNoError);
  }
  PGCtrlr& controller() { return *plugin().pgCtrlr; }
  CirclePGParams& circle() { return *PGParamsAs<CirclePGParams>(); }

  // Null until the first controller creates the panel. The first test checks this before anything
  // opens.
  sdk::PanelHandle pgPanel() { return app.panels().byId(kPGPanelKey); }
  host::PanelRecord& panelRecord() { return *app.panels().find(pgPanel()); }
  bool panelShown() { return app.panels().shown(panelRecord()); }
  // Each item becomes "id text", or "id -" for a separator. For example, the default item becomes
  // "1 初期設定" and the first separator "2 -", matching kFixedFlyout.
  std::vector<std::string> flyoutTexts() {
    std::vector<std::string> texts;
    for (const host::FlyoutItemRecord& item : app.panels().findFlyoutMenu(panelRecord().flyoutMenu)->items)
      texts.push_back(std::to_string(item.id) + (item.separator ? " -" : " " + item.text));
    return texts;
  }
  win::Window control(int32_t id) { return win::dialogItem(controller().view->GetSafeHwnd(), id); }
  // The click only posts input. dispatchPending delivers it, so the controller has acted before
  // the test checks gCalls.
  void click(int32_t id) {
    ASSERT_TRUE(win::user::click(control(id)));
    win::dispatchPending();
  }
  void chooseFlyout(int32_t item) {
    app.userAction([&] { EXPECT_TRUE(app.panels().chooseFlyoutItem(pgPanel(), item)); });
  }
  // A live object of the filter made from a new square.
  sdk::ArtHandle liveObject(PGIndex index, double x) {
    select({square("source", x)});
    app.userAction([&] { ApplyPGFilter(*FindPGFilter(index)); });
    return document().firstChild(layer());
  }
  // Copies the current circle record, renames it and changes its count, then appends it as text to
  // that filter's preset file. The flyout only shows it after the controller is closed and opened
  // again, which is why the tests do that.
  void appendUserPreset(const std::string& name, int32_t copies) {
    CirclePGParams preset = circle();
    SetPresetName(preset.header, name);
    preset.count = copies;
    std::string text;
    WriteCircleParams(text, preset, true);
    ASSERT_EQ(AppendToPresetFile(PresetFilePath(preset.header), text), sdk::kNoError);
  }

  fs::path presetFolder;
};

// Fixed items with ids 1 to 6, where 2, 4 and 5 are separators. User presets get ids from 7 and
// are inserted at index 4, between the "4 -" and "5 -" separators.
const std::vector<std::string> kFixedFlyout{"1 初期設定", "2 -", "3 プリセットを編集...", "4 -", "5 -",
                                            "6 このプラグインについて..."};

TEST_F(PGPanel, TheFirstControllerMakesThePanelWhichLaterControllersReuse) {
  EXPECT_EQ(pgPanel(), nullptr);
  open(kPGCircle);
  const sdk::PanelHandle panel = pgPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panelRecord().title, "KALEIDON6: Live サークル");
  EXPECT_EQ(panelRecord().lightIconId, 19000);
  EXPECT_EQ(panelRecord().darkIconId, 19100);
  EXPECT_EQ(panelRecord().stateCount, 1);
  EXPECT_TRUE(panelRecord().resizable);
  EXPECT_FALSE(panelRecord().docked);
  // No user presets yet: the fixed items only.
  EXPECT_EQ(flyoutTexts(), kFixedFlyout);
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(win::parentOf(controller().view->GetSafeHwnd()), panelRecord().window);
  // Opening refreshes the view exactly once.
  EXPECT_EQ(gCalls.updateReasons, std::vector<int32_t>{kUpdateOpened});

  // The preset manager is owned by the open controller, and closing hands that ownership back.
  EXPECT_EQ(plugin().presetManager->owner, plugin().pgCtrlr);
  ASSERT_EQ(plugin().ClosePGCtrlr(), sdk::kNoError);
  EXPECT_EQ(plugin().pgCtrlr, nullptr);
  EXPECT_EQ(plugin().presetManager->owner, nullptr);
  EXPECT_EQ(gCalls.controllersDeleted, 1);
  EXPECT_EQ(gCalls.viewsDeleted, 1);
  EXPECT_FALSE(panelShown());
  // Closing disables every flyout item but the about item and dims the button.
  for (const host::FlyoutItemRecord& item : app.panels().findFlyoutMenu(panelRecord().flyoutMenu)->items)
    EXPECT_EQ(item.enabled, item.id == kFlyoutAbout) << item.id;
  EXPECT_TRUE(panelRecord().flyoutDimmed);

  // A second filter reuses the same panel handle and only retitles it. It also re-enables the
  // flyout that closing had dimmed.
  open(kPGCutout);
  EXPECT_EQ(pgPanel(), panel);
  EXPECT_EQ(app.panels().livePanels().size(), 1u);
  EXPECT_EQ(panelRecord().title, "KALEIDON6: Live カットアウト");
  EXPECT_FALSE(panelRecord().flyoutDimmed);
  for (const host::FlyoutItemRecord& item : app.panels().findFlyoutMenu(panelRecord().flyoutMenu)->items)
    EXPECT_TRUE(item.enabled) << item.id;
}

TEST_F(PGPanel, UserPresetsStandBetweenTheEditorItemAndTheAboutItem) {
  open(kPGCircle);
  plugin().ClosePGCtrlr();
  appendUserPreset("柔らかい", 3);
  appendUserPreset("Hard", 9);
  open(kPGCircle);
  std::vector<std::string> expected = kFixedFlyout;
  // Two presets appended in order get ids 7 and 8 and land at index 4. For example, the list
  // becomes …"4 -", "7 柔らかい", "8 Hard", "5 -"….
  expected.insert(expected.begin() + 4, {"7 柔らかい", "8 Hard"});
  EXPECT_EQ(flyoutTexts(), expected);

  // Fewer presets later: the old items go.
  controller().RebuildPresetMenu(std::vector<std::string>{"Only"});
  expected.erase(expected.begin() + 4, expected.begin() + 6);
  expected.insert(expected.begin() + 4, "7 Only");
  EXPECT_EQ(flyoutTexts(), expected);
  // An empty list leaves only the fixed items.
  controller().RebuildPresetMenu({});
  EXPECT_EQ(flyoutTexts(), kFixedFlyout);
}

TEST_F(PGPanel, FlyoutPresetsLoadIntoTheRecordRefreshTheViewAndUpdateTheLiveObjects) {
  open(kPGCircle);
  plugin().ClosePGCtrlr();
  appendUserPreset("Nine", 9);
  open(kPGCircle);
  // The default count is taken before any preset is loaded, so the later default-setting choice
  // can be compared with it.
  const int32_t defaultCopies = circle().count;
  gCalls.updateReasons.clear();

  // The first user preset is "Nine". Loading it sets the count to 9, refreshes once with
  // kUpdateFlyoutPreset and, with live update on, calls LiveUpdate once.
  chooseFlyout(kFlyoutFirstPreset);
  EXPECT_EQ(circle().count, 9);
  EXPECT_EQ(gCalls.updateReasons, std::vector<int32_t>{kUpdateFlyoutPreset});
  EXPECT_EQ(gCalls.liveUpdates, 1);
  EXPECT_EQ(plugin().presetManager->owner, nullptr);

  // Without live update the panel shows the preset and the document stays as it is.
  click(kLiveUpdateBoxId);
  EXPECT_EQ(controller().liveUpdate, 0);
  chooseFlyout(kFlyoutDefaultSetting);
  EXPECT_EQ(circle().count, defaultCopies);
  // The count still 1 shows that the default setting loaded without touching live objects.
  EXPECT_EQ(gCalls.liveUpdates, 1);
  EXPECT_TRUE(app.alerts().log().empty());

  // Separators and the editor item do nothing; the about box comes and goes.
  EXPECT_FALSE(app.panels().chooseFlyoutItem(pgPanel(), kFlyoutSeparator3));
  std::u16string aboutCaption;
  // The about box is modal. The queued step runs while it is active, reads its caption and presses
  // Escape. abandonedDialogs then confirms the box closed rather than being left open.
  win::user::queueStep([&] {
    aboutCaption = win::windowText(win::activeWindow());
    win::user::pressKey(win::key::Escape);
  });
  chooseFlyout(kFlyoutAbout);
  EXPECT_EQ(aboutCaption, u"このプラグインについて...");
  EXPECT_EQ(win::user::abandonedDialogs(), 0u);
}

TEST_F(PGPanel, ApplyPresetAppliesWithLiveUpdateAndOnlyShowsWithout) {
  open(kPGCircle);
  plugin().ClosePGCtrlr();
  appendUserPreset("Five", 5);
  open(kPGCircle);
  gCalls.updateReasons.clear();

  // Index 0 is the first user preset. With live update on, ApplyPreset calls Apply rather than
  // LiveUpdate.
  controller().ApplyPreset(0);
  EXPECT_EQ(circle().count, 5);
  EXPECT_EQ(gCalls.updateReasons, std::vector<int32_t>{kUpdateAppliedPreset});
  EXPECT_EQ(gCalls.applies, 1);
  EXPECT_EQ(gCalls.liveUpdates, 0);

  controller().liveUpdate = 0;
  // With live update off, the default setting is loaded but Apply is not called, so applies stays
  // at 1.
  controller().ApplyPreset(kDefaultSetting);
  EXPECT_EQ(gCalls.applies, 1);

  // A preset that is not there: the preset-file alert, and nothing else changes.
  gCalls.updateReasons.clear();
  // Only one user preset exists, so index 7 raises one preset-file alert and leaves the view
  // unrefreshed.
  controller().ApplyPreset(7);
  EXPECT_TRUE(gCalls.updateReasons.empty());
  EXPECT_EQ(app.alerts().log().size(), 1u);

  // A hidden panel takes no preset.
  app.panels().show(panelRecord(), false);
  controller().ApplyPreset(0);
  EXPECT_EQ(app.alerts().log().size(), 1u);
  EXPECT_TRUE(gCalls.updateReasons.empty());
}

TEST_F(PGPanel, TheButtonsFollowTheSelection) {
  const sdk::ArtHandle own = liveObject(kPGCircle, 0);
  const sdk::ArtHandle other = liveObject(kPGCutout, 40);
  const sdk::ArtHandle path = square("path", 80);
  const sdk::ArtHandle clip = square("clip", 120);
  doc::PathStyle style = document().pathStyle(clip);
  style.clip = true;
  document().setPathStyle(clip, style);

  select({});
  // With nothing selected, all three buttons open disabled.
  open(kPGCircle);
  EXPECT_EQ(gCalls.buttons, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_FALSE(win::isWindowEnabled(control(kApplyButtonId)));

  // buttons holds the expected flags in EnableButtons order, expand, release, apply. loads says
  // whether the controller should read from the selection.
  struct Case {
    const char* what;
    std::vector<sdk::ArtHandle> selection;
    std::vector<int32_t> buttons;
    bool loads;
  };
  const Case cases[] = {
      {"a live object of the filter", {own}, {1, 1, 1}, true},
      {"a live object of another filter", {other}, {0, 0, 0}, false},
      {"a path", {path}, {0, 0, 1}, false},
      {"a clipping path", {clip}, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    select(std::initializer_list<sdk::ArtHandle>{});
    // The selection flag is set straight on each art's attributes, after clearing through select.
    for (sdk::ArtHandle art : c.selection) document().setAttributes(art, doc::kArtSelected, doc::kArtSelected);
    gCalls.updateReasons.clear();
    gCalls.loadedArt.clear();
    ASSERT_EQ(controller().SyncWithSelection(kPGCircle, false), sdk::kNoError) << c.what;
    EXPECT_EQ(gCalls.buttons, c.buttons) << c.what;
    EXPECT_EQ(win::isWindowEnabled(control(kApplyButtonId)), c.buttons[2] != 0) << c.what;
    EXPECT_EQ(win::isWindowEnabled(control(kExpandButtonId)), c.buttons[0] != 0) << c.what;
    // Only the filter's own live object is loaded and refreshed with kUpdateLoadedFromArt. Every
    // other selection loads nothing and sends no refresh.
    EXPECT_EQ(gCalls.loadedArt, c.loads ? std::vector<sdk::ArtHandle>{own} : std::vector<sdk::ArtHandle>{}) << c.what;
    EXPECT_EQ(gCalls.updateReasons, c.loads ? std::vector<int32_t>{kUpdateLoadedFromArt} : std::vector<int32_t>{})
        << c.what;
  }
}

TEST_F(PGPanel, ACompoundPathCountsByItsFirstPath) {
  // The square made second becomes the first child, as asserted below. So "first" is the path the
  // rule looks at.
  const sdk::ArtHandle compound = document().newArt(doc::ArtType::kCompoundPath, doc::PaintOrder::kInsideOnTop, nullptr);
  const sdk::ArtHandle second = square("second", 0, compound);
  const sdk::ArtHandle first = square("first", 20, compound);
  ASSERT_EQ(document().firstChild(compound), first);
  doc::PathStyle style = document().pathStyle(first);
  style.clip = true;
  // The first path clips, so all buttons stay off even though the selection is a compound path.
  document().setPathStyle(first, style);
  select({compound});
  open(kPGCircle);
  EXPECT_EQ(gCalls.buttons, (std::vector<int32_t>{0, 0, 0}));

  // Moving the clip flag to the second path enables Apply. Only the first path decides.
  style.clip = false;
  document().setPathStyle(first, style);
  document().setPathStyle(second, [&] {
    doc::PathStyle clipping = style;
    clipping.clip = true;
    return clipping;
  }());
  ASSERT_EQ(controller().SyncWithSelection(kPGCircle, false), sdk::kNoError);
  EXPECT_EQ(gCalls.buttons, (std::vector<int32_t>{0, 0, 1}));
}

TEST_F(PGPanel, TheCommonControlsCallTheController) {
  open(kPGCircle);
  // The box starts checked. Unchecking sets liveUpdate to 0 without a LiveUpdate call, and
  // checking it again calls LiveUpdate once.
  EXPECT_EQ(win::sendMessage(control(kLiveUpdateBoxId), win::button::GetCheck), win::button::Checked);
  click(kLiveUpdateBoxId);
  EXPECT_EQ(controller().liveUpdate, 0);
  EXPECT_EQ(gCalls.liveUpdates, 0);
  click(kLiveUpdateBoxId);
  EXPECT_EQ(controller().liveUpdate, 1);
  EXPECT_EQ(gCalls.liveUpdates, 1);

  // Re-syncing with a live object of this filter selected enables release and expand before they
  // are clicked.
  controller().SyncWithSelection(kPGCircle, false);
  select({liveObject(kPGCircle, 0)});
  controller().SyncWithSelection(kPGCircle, false);
  click(kApplyButtonId);
  click(kReleaseButtonId);
  click(kExpandButtonId);
  EXPECT_EQ(gCalls.applies, 1);
  EXPECT_EQ(gCalls.releases, 1);
  EXPECT_EQ(gCalls.expands, 1);

  // "?" asks for the filter's help page.
  click(kHelpButtonId);
  EXPECT_EQ(gGlobals->helpRow, 14 + kPGCircle);
}

TEST_F(PGPanel, AltHelpOpensThePanelOfTheSelectedLiveObjectsFilter) {
  const sdk::ArtHandle other = liveObject(kPGCutout, 0);
  open(kPGCircle);
  select({other});
  // Alt is held only around the click. Releasing it keeps later input plain.
  win::user::holdKey(win::key::Alt, true);
  click(kHelpButtonId);
  win::user::holdKey(win::key::Alt, false);
  // The circle panel closed and the cut-out filter's took its place.
  EXPECT_EQ(gCalls.controllersDeleted, 1);
  EXPECT_NE(plugin().pgCtrlr, nullptr);
  EXPECT_EQ(gGlobals->currentPG, kPGCutout);
}

TEST_F(PGPanel, TheFilterMenuItemTogglesItsPanelAndKeepsTheController) {
  open(kPGCircle);
  PGCtrlr* const opened = plugin().pgCtrlr;
  // Choosing the open filter's menu item again hides its panel, and choosing it once more shows
  // it. The same controller stays alive throughout.
  ASSERT_EQ(app.chooseMenuItem(gGlobals->pgMenuItems[kPGCircle]), sdk::kNoError);
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(plugin().pgCtrlr, opened);
  ASSERT_EQ(app.chooseMenuItem(gGlobals->pgMenuItems[kPGCircle]), sdk::kNoError);
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(plugin().pgCtrlr, opened);
  EXPECT_EQ(gCalls.controllersDeleted, 0);

  // Without toggling the shown panel stays and follows the selection again.
  gCalls.updateReasons.clear();
  // Passing false shows without toggling, so the shown panel stays up and is refreshed once with
  // kUpdateOpened.
  ASSERT_EQ(plugin().ShowPGPanel(kPGCircle, false), sdk::kNoError);
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(gCalls.updateReasons, std::vector<int32_t>{kUpdateOpened});
}

TEST_F(PGPanel, AnotherFilterClosesTheOpenOneAndSavesItsLastSetting) {
  open(kPGCircle);
  circle().count = 17;
  ASSERT_EQ(app.chooseMenuItem(gGlobals->pgMenuItems[kPGCutout]), sdk::kNoError);
  EXPECT_EQ(gCalls.controllersDeleted, 1);
  EXPECT_NE(plugin().pgCtrlr, nullptr);
  EXPECT_EQ(gGlobals->currentPG, kPGCutout);

  // The count is overwritten with 2. Loading the last setting brings back 17, which proves the
  // switch saved the circle record on close.
  circle().count = 2;
  ASSERT_EQ(LoadPreset(circle().header, kLastSetting), sdk::kNoError);
  EXPECT_EQ(circle().count, 17);
  // The panel's callbacks now reach the cut-out controller: the circle's record stays as it was.
  SharedPanelFlyoutMenuProc(pgPanel(), kFlyoutDefaultSetting);
  SharedPanelSizeChangedProc(pgPanel());
  EXPECT_EQ(circle().count, 17);
  EXPECT_EQ(gCalls.liveUpdates, 0);
}

TEST_F(PGPanel, TheViewGrowsWithThePanelButNotBelowItsSize) {
  open(kPGCircle);
  const win::Rect view = win::windowRect(controller().view->GetSafeHwnd());
  const sdk::PanelSize size = app.panels().size(panelRecord());
  EXPECT_EQ(size.width, view.width());
  EXPECT_EQ(size.height, view.height());
  // The maximum width is twice the opening width.
  EXPECT_EQ(panelRecord().maximumSize->width, 2 * size.width);

  // Growing the panel by 30 by 12 grows the view by exactly the same amounts.
  app.panels().resizeByUser(pgPanel(), {size.width + 30, size.height + 12});
  win::Rect grown = win::windowRect(controller().view->GetSafeHwnd());
  EXPECT_EQ(grown.width(), view.width() + 30);
  EXPECT_EQ(grown.height(), view.height() + 12);

  // A shrink of 40 below the opening size is refused. The panel keeps its opening width and the
  // view its opening size.
  app.panels().resizeByUser(pgPanel(), {size.width - 40, size.height - 40});
  EXPECT_EQ(app.panels().size(panelRecord()).width, size.width);
  grown = win::windowRect(controller().view->GetSafeHwnd());
  EXPECT_EQ(grown.width(), view.width());
  EXPECT_EQ(grown.height(), view.height());
}

TEST_F(PGPanel, AFailedPanelLeavesNoControllerAndNothingBehind) {
  // Another panel holds the id: the host refuses the path-generator panel.
  sdk::PanelHandle squatter = nullptr;
  // A panel under the same key is made first, so the host refuses the path-generator panel.
  ASSERT_EQ(app.panels().create(kPGPanelKey, "other", 1, {10, 10}, false, nullptr, nullptr, &squatter), sdk::kNoError);
  gGlobals->currentPG = kPGCircle;
  // The extra parentheses stop the comma in the template arguments from splitting the macro
  // arguments. The failure throws HostError and leaves the plug-in's panel and flyout fields null.
  EXPECT_THROW((BuildPGCtrlr<TestPGCtrlr, TestPGView>(kPGCircle)), sdk::HostError);
  EXPECT_EQ(plugin().pgPanel.panel, nullptr);
  EXPECT_EQ(plugin().pgPanel.flyoutMenu, nullptr);
  // The squatter is destroyed so that shutdown does not find it.
  app.panels().destroy(squatter);
}

TEST_F(PGPanel, ShutDownLeavesNoWindowHookPanelOrBlock) {
  // The host's own window is there before and after the plug-in.
  host::ui::applicationWindow();
  const std::size_t windowsAtStart = win::liveWindowCount();
  open(kPGCircle);
  select({liveObject(kPGCircle, 0)});
  controller().SyncWithSelection(kPGCircle, false);
  ASSERT_GT(win::liveWindowCount(), windowsAtStart);
  // One hook exists while the panel is up. Shutdown must remove it, close every plug-in window and
  // store the panel location.
  EXPECT_EQ(win::hookCount(), 1u);
  ASSERT_EQ(app.shutdown(), sdk::kNoError);
  EXPECT_TRUE(app.panelsLeftByPlugin().empty());
  EXPECT_TRUE(app.panels().livePanels().empty());
  EXPECT_EQ(win::hookCount(), 0u);
  EXPECT_EQ(gCalls.viewsDeleted, 1);
  EXPECT_EQ(gCalls.controllersDeleted, 1);
  EXPECT_EQ(win::liveWindowCount(), windowsAtStart);
  EXPECT_TRUE(app.blocksLeftByPlugin().empty());
  EXPECT_TRUE(app.preferences().point(kPGPanelKey, "Location").has_value());
}

// Two sessions of the host on one user profile: where the user left the panel is where it opens.
class PanelPositions : public ::testing::Test {
 protected:
  void SetUp() override {
    win::resetSystem();
    // One profile folder per process is shared by both sessions of a test and removed in TearDown.
    profile = fs::temp_directory_path() / ("kaleidon-panel-positions-" + std::to_string(::getpid()));
    fs::create_directories(profile);
  }
  void TearDown() override {
    fs::remove_all(profile);
    win::resetSystem();
  }

  // Opens the circle panel in a new session and hands it to `work` before the session ends.
  void session(const std::function<void(host::HostApp&, host::PanelRecord&)>& work) {
    host::HostOptions options;
    // Both sessions use this preferences file, which carries the stored location from one to the
    // next.
    options.preferencesFile = profile / "preferences.json";
    host::HostApp app(options);
    app.attachPlugin(PluginMain);
    ASSERT_EQ(app.startup(), sdk::kNoError);
    gGlobals->initialised = 1;
    ASSERT_EQ(SetPresetFolderPath(profile.string() + "/"), sdk::kNoError);
    win::ResourceEntry entry{win::ResourceKind::DialogTemplate, kTestView,
                             reinterpret_cast<const unsigned char*>(kViewTemplate.data()), kViewTemplate.size()};
    win::addResources(mfc::AfxGetResourceHandle(), std::span(&entry, 1));
    gGlobals->currentPG = kPGCircle;
    // The controller is built with no selection sync before work runs. Shutdown afterwards writes
    // the panel location.
    CurrentPlugin()->pgCtrlr = BuildPGCtrlr<TestPGCtrlr, TestPGView>(kPGCircle);
    work(app, *app.panels().find(app.panels().byId(kPGPanelKey)));
    ASSERT_EQ(app.shutdown(), sdk::kNoError);
    EXPECT_EQ(win::hookCount(), 0u);
  }

  fs::path profile;
};

TEST_F(PanelPositions, APanelOpensWhereTheUserLeftIt) {
  const win::Point moved{host::Panels::kWorkspaceOrigin.x + 300, host::Panels::kWorkspaceOrigin.y + 200};
  session([&](host::HostApp& app, host::PanelRecord& panel) {
    app.panels().moveByUser(app.panels().byId(kPGPanelKey), moved);
  });
  session([&](host::HostApp& app, host::PanelRecord& panel) {
    EXPECT_EQ(win::windowRect(panel.window).left, moved.x);
    EXPECT_EQ(win::windowRect(panel.window).top, moved.y);
    // The stored point is relative to the workspace origin. The panel was moved to origin plus
    // 300, and the stored h value is 300.
    EXPECT_EQ(app.preferences().point(kPGPanelKey, "Location")->h, 300);
  });
}

TEST_F(PanelPositions, APanelLeftOffTheScreenComesBackAtACascadePosition) {
  session([&](host::HostApp& app, host::PanelRecord&) {
    // Dragged onto a monitor left of the main one.
    app.panels().moveByUser(app.panels().byId(kPGPanelKey), {-500, 300});
  });
  session([&](host::HostApp& app, host::PanelRecord& panel) {
    const sdk::IntPoint stored = *app.preferences().point(kPGPanelKey, "Location");
    EXPECT_GE(stored.h, 0);
    // The stored position lies on a 64-pixel grid that starts at one eighth of the screen width.
    // For example, a 1920-pixel screen gives 240, 304, 368 and so on.
    EXPECT_EQ((stored.h - win::systemMetric(win::Metric::FullScreenWidth) / 8) % 64, 0);
    EXPECT_GE(win::windowRect(panel.window).left, 0);
  });
}

}  // namespace
}  // namespace kaleidon::testing
