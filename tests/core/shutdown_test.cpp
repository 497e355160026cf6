// Start-up, a scenario over the host messages and shut-down leave nothing behind, and shut-down
// releases in its fixed order.
#include <algorithm>

#include "platform/host/ui/app_window.h"
#include "platform/win/window.h"
#include "tests/core/plugin_session.h"

namespace kaleidon::testing {
namespace {

class Shutdown : public PluginSession {
 protected:
  // What the user does in one session: menus, tools, the filter, effects, replays, notifications.
  void RunScenario() {
    const sdk::ArtHandle art = Square("a", 0);
    Select(art);
    EXPECT_EQ(ChooseMenu("Live ボーダー"), sdk::kNoError);
    EXPECT_EQ(ChooseMenu("Live ボーダー"), sdk::kNoError);
    EXPECT_EQ(ChooseMenu("ヘルプ"), sdk::kNoError);
    EXPECT_EQ(ChooseMenu("環境設定..."), sdk::kNoError);
    EXPECT_EQ(host::updateMenus(*app), sdk::kNoError);
    EXPECT_EQ(host::selectTool(*app, app->tools().handleNamed("KALEIDON6: レンズ ツール")), sdk::kNoError);
    EXPECT_EQ(host::dragTool(*app, {0, 0}, {30, -20}, 3, sdk::kModifierAlt), sdk::kNoError);
    EXPECT_EQ(host::editToolOptions(*app, app->tools().current()), sdk::kNoError);
    EXPECT_EQ(host::selectTool(*app, app->tools().handleNamed("KALEIDON6: Live 3D回転 ツール")), sdk::kNoError);
    EXPECT_EQ(host::selectTool(*app, nullptr), sdk::kNoError);
    ClickInNextDialog(1);
    EXPECT_EQ(host::runFilter(*app, app->effects().filterNamed("ZvBT Fractalize Filter")), sdk::kNoError);
    EXPECT_EQ(host::applyLiveEffect(*app, app->effects().liveEffectNamed("KALEIDON5_Warp"), art), sdk::kCancelled);
    app->userAction([&] {
      EXPECT_EQ(app->playAction("KdN4_DropShadow_Action", {}), sdk::fourCC("!FND"));
    });
    host::changeRulerUnits(*app, 2);
    for (const char* type : {"AI Art Selection Changed Notifier", "AI Document Changed Notifier",
                             "AI Document Color Model Changed Notifier", "AI Document Closed Notifier"}) {
      app->notify(type);
    }
    host::notifySymbolsChanged(*app, sdk::kSymbolsChanged, {document().newSymbol("s")});
  }
};

TEST_F(Shutdown, AScenarioLeavesNoBlockWindowOrHookBehind) {
  // The host's own application window lives as long as the host; count the plug-in's windows only.
  host::ui::applicationWindow();
  const std::size_t windowsBefore = win::liveWindowCount();
  Start();
  RunScenario();
  host::HostApp& host = *app;
  ASSERT_EQ(host.shutdown(), sdk::kNoError);
  EXPECT_EQ(host.blocksLeftByPlugin(), std::vector<std::string>{});
  EXPECT_EQ(host.suites().stillAcquired(), std::vector<std::string>{});
  EXPECT_EQ(host.accessHolds(), 0);
  EXPECT_EQ(host.contextDepth(), 0);
  EXPECT_EQ(host.strings().liveCount(), 0u);
  EXPECT_EQ(host.memoryHandedOut(), 0u);
  EXPECT_EQ(host.cursorManagers(), 0u);
  EXPECT_EQ(host.actions().liveValues(), 0u);
  EXPECT_EQ(win::liveWindowCount(), windowsBefore);
  EXPECT_EQ(win::hookCount(), 0u);
}

TEST_F(Shutdown, ReleasesThePreferencesFirstTheEffectsBeforeTheRecordsAndTheGlobalRecordLast) {
  Start();
  RunScenario();
  host::HostApp& host = *app;
  const unsigned long long freedBefore = host.blocks().freedCount();
  ASSERT_EQ(host.shutdown(), sdk::kNoError);
  const std::size_t freedThen = host.blocks().freedCount() - freedBefore;
  ASSERT_LE(freedThen, host::BlockStore::kRecentlyFreedKept);
  const std::vector<std::string> recent = host.blocks().recentlyFreed();
  const std::vector<std::string> freed(recent.end() - static_cast<std::ptrdiff_t>(freedThen), recent.end());
  ASSERT_FALSE(freed.empty());
  EXPECT_EQ(freed.front(), "PrefsData");
  EXPECT_EQ(freed.back(), "KALEIDON4Globals");
  const auto position = [&](const std::string& name) { return std::find(freed.begin(), freed.end(), name) - freed.begin(); };
  EXPECT_LT(position("actionToken"), position("_3DTFilterParams"));
  EXPECT_LT(position("_3DTFilterParams"), position("TrailPGParams"));
  EXPECT_LT(position("TrailPGParams"), position("KALEIDON4Globals"));
  // The effects saved their records as "Last Setting" while the preset folder was still known.
  EXPECT_TRUE(fs::exists(UserPresets() / "KALEIDON5_PST_LensEffect.txt"));
}

// Without a successful second stage the records are left to the host; the effect controllers made
// on a host of another version still go.
TEST_F(Shutdown, OnAnotherHostVersionTheRecordsAreLeftToTheHost) {
  Start(30);
  EXPECT_EQ(ChooseMenu("Live ボーダー"), sdk::kNoError);
  host::HostApp& host = *app;
  ASSERT_EQ(host.shutdown(), sdk::kNoError);
  const std::vector<std::string>& left = host.blocksLeftByPlugin();
  ASSERT_EQ(left.size(), 16u);
  EXPECT_EQ(left.front(), "KALEIDON4Globals");
  ASSERT_LE(host.blocks().freedCount(), host::BlockStore::kRecentlyFreedKept);
  const std::vector<std::string> freed = host.blocks().recentlyFreed();
  EXPECT_EQ(std::count(freed.begin(), freed.end(), "actionToken"), 1);
}

}  // namespace
}  // namespace kaleidon::testing
