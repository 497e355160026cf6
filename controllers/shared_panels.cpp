#include "controllers/shared_panels.h"

#include <cmath>

#include "core/app_context.h"
#include "controllers/controllers.h"
#include "core/globals.h"
#include "core/host_string.h"
#include "suites/host_suites.h"
#include "platform/win/machine.h"
#include "platform/win/window.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr char kPanelTitle[] = "KALEIDON6";
constexpr sdk::PanelSize kPanelMinimumSize{100, 2};
// Hosts after this major version place panels in pixels of the panel's scale.
constexpr int32_t kLastHostWithPanelUnitPositions = 17;

// Where the host first placed the last panel made: the origin of the stored positions.
win::Point gPanelOrigin;

struct FlyoutItem {
  int32_t id;
  const char* text;  // null for a separator
};
constexpr FlyoutItem kPresetFlyoutItems[] = {
    {kFlyoutDefaultSetting, "初期設定"}, {kFlyoutSeparator1, nullptr}, {kFlyoutEditPresets, "プリセットを編集..."},
    {kFlyoutSeparator2, nullptr},       {kFlyoutSeparator3, nullptr},
};
constexpr FlyoutItem kAboutFlyoutItem{kFlyoutAbout, "このプラグインについて..."};

sdk::ErrorCode AppendFlyoutItem(sdk::FlyoutMenuHandle menu, const FlyoutItem& item) {
  if (item.text == nullptr) return sPanelFlyoutMenu->appendSeparator(menu, item.id);
  const HostString text(item.text);
  return sPanelFlyoutMenu->appendItem(menu, item.id, text.handle());
}

win::Window PlatformWindowOf(sdk::PanelHandle panel) {
  win::Window window = nullptr;
  sPanel->getPlatformWindow(panel, &window);
  return window;
}

void ShowAndHide(sdk::PanelHandle panel) {
  sPanel->show(panel, true);
  sPanel->show(panel, false);
}

int32_t RoundHalfAwayFromZero(double value) { return static_cast<int32_t>(std::round(value)); }

}  // namespace

sdk::ErrorCode CreateSharedPanel(sdk::PanelHandle& panel, sdk::FlyoutMenuHandle& flyoutMenu, bool withPresets,
                                 const char* key) {
  if (const sdk::ErrorCode error = sPanelFlyoutMenu->create(&flyoutMenu)) return error;
  if (withPresets) {
    for (const FlyoutItem& item : kPresetFlyoutItems) {
      if (const sdk::ErrorCode error = AppendFlyoutItem(flyoutMenu, item)) return error;
    }
  }
  if (const sdk::ErrorCode error = AppendFlyoutItem(flyoutMenu, kAboutFlyoutItem)) return error;

  const HostString title(kPanelTitle);
  if (const sdk::ErrorCode error = sPanel->create(CurrentPluginRef(), key, title.handle(), 1, kPanelMinimumSize,
                                                  true, flyoutMenu, nullptr, &panel)) {
    return error;
  }
  sPanel->setIcons(panel, kPanelIconId, kPanelDarkIconId);

  // The host places a new panel at its origin: positions are kept relative to it, and its window
  // tells the pixels of a panel unit.
  const win::Window window = PlatformWindowOf(panel);
  ShowAndHide(panel);
  const win::Rect rect = win::windowRect(window);
  gPanelOrigin = {rect.left, rect.top};
  sdk::PanelSize size;
  sPanel->getSize(panel, &size);
  if (size.width > 0) panelPixelScale = rect.width() / size.width;

  const win::Point cascade = NextCascadePosition();
  sdk::IntPoint stored{cascade.x, cascade.y};
  if (sPreference->getPoint(key, kPanelLocationSuffix, &stored) != sdk::kNoError) stored = {cascade.x, cascade.y};
  const bool scaled = gGlobals->hostMajorVersion > kLastHostWithPanelUnitPositions;
  const auto convert = [&](int32_t v) {
    return RoundHalfAwayFromZero(scaled ? v * panelPixelScale : v / panelPixelScale);
  };

  sPanel->move(panel, {convert(stored.h), convert(stored.v)});
  sPanel->setDocked(panel, false);
  sPanel->show(panel, true);
  return sPanel->show(panel, false);
}

sdk::ErrorCode DestroySharedPanel(sdk::PanelHandle& panel, sdk::FlyoutMenuHandle& flyoutMenu, const char* key) {
  if (panel != nullptr) {
    const win::Rect rect = win::windowRect(PlatformWindowOf(panel));
    const int32_t workWidth = win::systemMetric(win::Metric::FullScreenWidth);
    const int32_t workHeight = win::systemMetric(win::Metric::FullScreenHeight);
    win::Point position{rect.left - gPanelOrigin.x, rect.top - gPanelOrigin.y};
    // A panel left off the screen (another monitor, a smaller screen) comes back at a cascade spot.
    if (position.x < 0 || position.y < 0 || position.x > workWidth - rect.width() / 2 ||
        position.y > workHeight - rect.height() / 2) {
      position = NextCascadePosition();
    }
    sPreference->putPoint(key, kPanelLocationSuffix, {position.x, position.y});
    sPanel->show(panel, false);
  }
  if (flyoutMenu != nullptr) {
    sPanelFlyoutMenu->destroy(flyoutMenu);
    flyoutMenu = nullptr;
  }
  if (panel != nullptr) {
    sPanel->destroy(panel);
    panel = nullptr;
  }
  return sdk::kNoError;
}

void SizePanelToView(KALEIDON4PanelCtrlr& controller, mfc::CWnd* view) {
  GetViewSizeInPanelUnits(view, &controller.minViewSize.width, &controller.minViewSize.height);
  controller.maxViewSize = controller.minViewSize;
  const sdk::PanelSize minimum{controller.minViewSize.width, controller.minViewSize.height};
  sPanel->setSizes(controller.panel, minimum, minimum, minimum, {minimum.width * 2, minimum.height * 2});
}

void ShowPanelAtViewSize(KALEIDON4PanelCtrlr& controller, PanelPixelSizes& sizes,
                         sdk::PanelSizeChangedProc sizeChanged) {
  const sdk::PanelSize minimum{controller.minViewSize.width, controller.minViewSize.height};
  sizes.lastWidth = sizes.minWidth = static_cast<int32_t>(controller.minViewSize.width);
  sizes.lastHeight = sizes.minHeight = static_cast<int32_t>(controller.minViewSize.height);
  sPanel->setSizeChangedProc(controller.panel, sizeChanged);
  sPanel->setSize(controller.panel, minimum);
  sPanel->show(controller.panel, true);
}

void FollowPanelSize(sdk::PanelHandle panel, PanelPixelSizes& sizes,
                     const std::function<void(int32_t dx, int32_t dy)>& resizeBy) {
  win::Window window = nullptr;
  sdk::check(sPanel->getPlatformWindow(panel, &window));
  const win::Rect rect = win::windowRect(window);
  if (rect.width() < sizes.minWidth || rect.height() < sizes.minHeight) return;
  resizeBy(rect.width() - sizes.lastWidth, rect.height() - sizes.lastHeight);
  sizes.lastWidth = rect.width();
  sizes.lastHeight = rect.height();
}

}  // namespace kaleidon
