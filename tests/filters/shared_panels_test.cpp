// The shared floating panels as the host gets them: made hidden with their key, title, icons and
// flyout frame, placed where the user left them (or at the next cascade position), and given back
// with their position stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/controllers.h"
#include "controllers/shared_panels.h"
#include "platform/win/machine.h"
#include "platform/win/window.h"
#include "tests/filters/running_plugin.h"

namespace kaleidon::testing {
namespace {

class SharedPanels : public RunningPlugin {
 protected:
  // Formats every flyout item as its id, a "(disabled)" marker when it is not enabled, and its
  // text, so one vector comparison checks ids, order and enabled state together.
  std::vector<std::string> flyoutTexts(sdk::FlyoutMenuHandle menu) {
    std::vector<std::string> texts;
    for (const host::FlyoutItemRecord& item : app.panels().findFlyoutMenu(menu)->items)
      texts.push_back(std::to_string(item.id) + (item.enabled ? " " : " (disabled) ") + item.text);
    return texts;
  }
  // Top-left corner of the panel's window in screen coordinates; the tests subtract
  // host::Panels::kWorkspaceOrigin from it to compare with the origin-relative points kept in the
  // preferences.
  win::Point screenPosition(sdk::PanelHandle panel) {
    const win::Rect rect = win::windowRect(app.panels().find(panel)->window);
    return {rect.left, rect.top};
  }
};

TEST_F(SharedPanels, APanelWithoutPresetsHasOnlyTheAboutItemAndStartsHidden) {
  SharedPanel help;
  // With false as the third argument, the flyout expected below holds a single item.
  ASSERT_EQ(CreateSharedPanel(help.panel, help.flyoutMenu, false, kHelpPanelKey), sdk::kNoError);
  const host::PanelRecord& record = *app.panels().find(help.panel);
  EXPECT_EQ(record.id, kHelpPanelKey);
  EXPECT_EQ(record.title, "KALEIDON6");
  EXPECT_EQ(record.creationMinimum.width, 100);
  EXPECT_EQ(record.creationMinimum.height, 2);
  EXPECT_EQ(record.lightIconId, kPanelIconId);
  EXPECT_EQ(record.darkIconId, kPanelDarkIconId);
  EXPECT_FALSE(app.panels().shown(record));
  EXPECT_EQ(flyoutTexts(help.flyoutMenu), std::vector<std::string>{"6 このプラグインについて..."});

  // The about item stays usable whatever the controller does with the others.
  KALEIDON4PanelCtrlr controller;
  controller.panel = help.panel;
  controller.flyoutMenu = help.flyoutMenu;
  controller.EnableFlyoutItems(false);
  // Disabling leaves item 6 without the "(disabled)" marker; the change shows only in the record's
  // flyoutDimmed flag, which enabling clears again.
  EXPECT_EQ(flyoutTexts(help.flyoutMenu), std::vector<std::string>{"6 このプラグインについて..."});
  EXPECT_TRUE(record.flyoutDimmed);
  controller.EnableFlyoutItems(true);
  EXPECT_FALSE(record.flyoutDimmed);

  ASSERT_EQ(DestroySharedPanel(help.panel, help.flyoutMenu, kHelpPanelKey), sdk::kNoError);
  // Destroying clears both handles through their references and leaves no live panel behind.
  EXPECT_EQ(help.panel, nullptr);
  EXPECT_EQ(help.flyoutMenu, nullptr);
  EXPECT_TRUE(app.panels().livePanels().empty());
}

TEST_F(SharedPanels, APanelGoesWhereItsStoredPositionSaysAndStoresWhereItIsLeft) {
  // Stored points are relative to the workspace origin, so {250, 140} puts the window at origin +
  // (250, 140).
  app.preferences().putPoint(kToolPanelKey, kPanelLocationSuffix, {250, 140});
  SharedPanel tool;
  ASSERT_EQ(CreateSharedPanel(tool.panel, tool.flyoutMenu, true, kToolPanelKey), sdk::kNoError);
  const win::Point origin = host::Panels::kWorkspaceOrigin;
  EXPECT_EQ(screenPosition(tool.panel), (win::Point{origin.x + 250, origin.y + 140}));

  // Without a stored position the next cascade position is taken.
  SharedPanel pg;
  ASSERT_EQ(CreateSharedPanel(pg.panel, pg.flyoutMenu, true, kPGPanelKey), sdk::kNoError);
  const win::Point cascade = screenPosition(pg.panel);
  // A cascade position lies width / 8 past the origin plus a whole number of 64-pixel steps; on a
  // 1920-pixel-wide screen that is 240, 304, 368 and so on.
  EXPECT_EQ((cascade.x - origin.x - win::systemMetric(win::Metric::FullScreenWidth) / 8) % 64, 0);

  // The user's move to origin + (31, 42) is what destroying must store, as the relative point (31,
  // 42).
  app.panels().moveByUser(tool.panel, {origin.x + 31, origin.y + 42});
  ASSERT_EQ(DestroySharedPanel(tool.panel, tool.flyoutMenu, kToolPanelKey), sdk::kNoError);
  ASSERT_EQ(DestroySharedPanel(pg.panel, pg.flyoutMenu, kPGPanelKey), sdk::kNoError);
  EXPECT_EQ(app.preferences().point(kToolPanelKey, kPanelLocationSuffix)->h, 31);
  EXPECT_EQ(app.preferences().point(kToolPanelKey, kPanelLocationSuffix)->v, 42);
  // The panel that was never moved stores the cascade position it was given, relative to the
  // origin.
  EXPECT_EQ(app.preferences().point(kPGPanelKey, kPanelLocationSuffix)->h, cascade.x - origin.x);
}

// A panel more than half outside the screen's right or bottom edge, or above or left of the
// panel origin, is stored at a cascade position instead.
TEST_F(SharedPanels, APositionOffTheScreenIsNotStored) {
  const int32_t width = win::systemMetric(win::Metric::FullScreenWidth);
  const int32_t height = win::systemMetric(win::Metric::FullScreenHeight);
  const win::Point origin = host::Panels::kWorkspaceOrigin;
  struct Case {
    const char* where;
    win::Point at;
    bool kept;
  };
  const Case cases[] = {
      {"left of the origin", {origin.x - 1, origin.y + 10}, false},
      {"above the origin", {origin.x + 10, origin.y - 1}, false},
      {"on the screen", {origin.x + 10, origin.y + 10}, true},
      {"half out on the right", {origin.x + width - 50, origin.y + 10}, true},
      {"beyond half on the right", {origin.x + width, origin.y + 10}, false},
      {"beyond half at the bottom", {origin.x + 10, origin.y + height}, false},
  };
  for (const Case& c : cases) {
    SharedPanel panel;
    ASSERT_EQ(CreateSharedPanel(panel.panel, panel.flyoutMenu, false, kHelpPanelKey), sdk::kNoError);
    // At 100 by 100, half the panel is 50 pixels, so origin.x + width - 50 is exactly half out and
    // still kept, while origin.x + width is wholly out.
    app.panels().setSize(*app.panels().find(panel.panel), {100, 100});
    app.panels().moveByUser(panel.panel, c.at);
    // Every case reuses kHelpPanelKey, so the point read next is the one this destroy wrote.
    DestroySharedPanel(panel.panel, panel.flyoutMenu, kHelpPanelKey);
    const sdk::IntPoint stored = *app.preferences().point(kHelpPanelKey, kPanelLocationSuffix);
    if (c.kept) {
      EXPECT_EQ(stored.h, c.at.x - origin.x) << c.where;
      EXPECT_EQ(stored.v, c.at.y - origin.y) << c.where;
    } else {
      // The fallback is a cascade position: h is width / 8 plus a multiple of 64, and v is height
      // / 8 plus the same offset, so both coordinates advance together.
      EXPECT_EQ((stored.h - width / 8) % 64, 0) << c.where;
      EXPECT_EQ(stored.v - height / 8, stored.h - width / 8) << c.where;
    }
  }
}

}  // namespace
}  // namespace kaleidon::testing
