/*
 * Creates the host panels that the panel controllers share, places them, links them to one
 * controller at a time and takes them down, and sends their flyout and size callbacks on to the
 * controller attached last. CreateSharedPanel builds the flyout menu and the panel. It reads the
 * panel's first placement to learn the origin and the pixels per panel unit, then moves the panel
 * to its stored position. DestroySharedPanel stores the position relative to that origin before it
 * destroys both handles. TakeSharedPanel makes a panel on first use and copies its handles into
 * the controller. AttachView then sizes the panel to the view and installs the callbacks, which
 * find their SharedPanel record by panel handle through the current controller owner.
 */
#include "controllers/shared_panels.h"

#include <cmath>

#include "controllers/controllers.h"
#include "controllers/preset_dialogs.h"
#include "core/app_context.h"
#include "core/globals.h"
#include "core/host_string.h"
#include "platform/mfc/wnd.h"
#include "platform/win/machine.h"
#include "platform/win/window.h"
#include "presets/preset_loading.h"
#include "suites/host_suites.h"
#include "ui/about_dialog.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr char kPanelTitle[] = "KALEIDON6";
constexpr sdk::PanelSize kPanelMinimumSize{100, 2};
// Hosts after this major version place panels in pixels of the panel's scale.
constexpr int32_t kLastHostWithPanelUnitPositions = 17;

// Where the host first placed the last panel made: the origin of the stored positions.
win::Point gPanelOrigin;

// One flyout entry: a null text appends a separator under that id instead of an item.
struct FlyoutItem {
  int32_t id;
  const char* text;  // null for a separator
};
// These entries are appended only when `withPresets` is set, in this order, ahead of the about
// item.
constexpr FlyoutItem kPresetFlyoutItems[] = {
    {kFlyoutDefaultSetting, "初期設定"}, {kFlyoutSeparator1, nullptr}, {kFlyoutEditPresets, "プリセットを編集..."},
    {kFlyoutSeparator2, nullptr},       {kFlyoutSeparator3, nullptr},
};
constexpr FlyoutItem kAboutFlyoutItem{kFlyoutAbout, "このプラグインについて..."};

// The host string lives only for the append call; a text the host cannot convert throws
// sdk::HostError out of HostString before anything is appended.
sdk::ErrorCode AppendFlyoutItem(sdk::FlyoutMenuHandle menu, const FlyoutItem& item) {
  if (item.text == nullptr) return sPanelFlyoutMenu->appendSeparator(menu, item.id);
  const HostString text(item.text);
  return sPanelFlyoutMenu->appendItem(menu, item.id, text.handle());
}

// The host's result is ignored: the window stays null when the host fills nothing in.
win::Window PlatformWindowOf(sdk::PanelHandle panel) {
  win::Window window = nullptr;
  sPanel->getPlatformWindow(panel, &window);
  return window;
}

// Showing the panel once lets its window take its place before CreateSharedPanel reads its
// rectangle; hiding it straight after leaves it hidden.
void ShowAndHide(sdk::PanelHandle panel) {
  sPanel->show(panel, true);
  sPanel->show(panel, false);
}

// std::round takes halves away from zero: 2.5 gives 3, -2.5 gives -3.
int32_t RoundHalfAwayFromZero(double value) { return static_cast<int32_t>(std::round(value)); }

// The panel's callbacks come from the host outside any message: nothing may escape them.
template <class Body>
void InCallback(Body&& body) {
  // Every exception is swallowed, sdk::HostError included, so a failing step silently ends the
  // rest of the callback's body.
  try {
    body();
  } catch (...) {
  }
}

// The plug-in's record of a shared panel; null for another panel or without the plug-in.
SharedPanel* SharedPanelOf(sdk::PanelHandle panel) {
  // Without a controller owner no panel is known; otherwise the tool, path-generator and help
  // records are compared in that order.
  ControllerOwner* owner = CurrentControllerOwner();
  if (owner == nullptr) return nullptr;
  for (SharedPanel* shared : {&owner->toolPanel, &owner->pgPanel, &owner->helpPanel})
    if (shared->panel == panel) return shared;
  return nullptr;
}

}  // namespace

// A nonzero code ends creation at once, with the handles made so far left set for the caller to
// destroy.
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
  // The result of setIcons is ignored; a failure here does not stop creation.
  sPanel->setIcons(panel, kPanelIconId, kPanelDarkIconId);

  // The host places a new panel at its origin: positions are kept relative to it, and its window
  // tells the pixels of a panel unit.
  const win::Window window = PlatformWindowOf(panel);
  ShowAndHide(panel);
  const win::Rect rect = win::windowRect(window);
  // Each creation overwrites the origin, so the panel made last sets the reference for every
  // position restored here and stored by DestroySharedPanel.
  gPanelOrigin = {rect.left, rect.top};
  sdk::PanelSize size;
  sPanel->getSize(panel, &size);
  // For example, a window 200 pixels wide for a panel width of 100 gives a scale of 2. A zero
  // width keeps the previous scale and so avoids a division by zero.
  if (size.width > 0) panelPixelScale = rect.width() / size.width;

  const win::Point cascade = NextCascadePosition();
  sdk::IntPoint stored{cascade.x, cascade.y};
  // A failed read may leave `stored` partly written, so it is reset to the cascade spot.
  if (sPreference->getPoint(key, kPanelLocationSuffix, &stored) != sdk::kNoError) stored = {cascade.x, cascade.y};
  // Newer hosts take positions scaled up, older ones scaled down: with a scale of 2 a stored 150
  // becomes 300 on a host above version 17 and 75 on one at or below it.
  const bool scaled = gGlobals->hostMajorVersion > kLastHostWithPanelUnitPositions;
  const auto convert = [&](int32_t v) {
    return RoundHalfAwayFromZero(scaled ? v * panelPixelScale : v / panelPixelScale);
  };

  sPanel->move(panel, {convert(stored.h), convert(stored.v)});
  // The panel is undocked and shown once more, and it ends hidden; the function's result is that
  // of the final hide.
  sPanel->setDocked(panel, false);
  sPanel->show(panel, true);
  return sPanel->show(panel, false);
}

sdk::ErrorCode DestroySharedPanel(sdk::PanelHandle& panel, sdk::FlyoutMenuHandle& flyoutMenu, const char* key) {
  if (panel != nullptr) {
    const win::Rect rect = win::windowRect(PlatformWindowOf(panel));
    const int32_t workWidth = win::systemMetric(win::Metric::FullScreenWidth);
    const int32_t workHeight = win::systemMetric(win::Metric::FullScreenHeight);
    // For example, a window left at 900 with the origin at 100 gives x = 800.
    win::Point position{rect.left - gPanelOrigin.x, rect.top - gPanelOrigin.y};
    // A panel left off the screen (another monitor, a smaller screen) comes back at a cascade spot.
    if (position.x < 0 || position.y < 0 || position.x > workWidth - rect.width() / 2 ||
        position.y > workHeight - rect.height() / 2) {
      position = NextCascadePosition();
    }
    sPreference->putPoint(key, kPanelLocationSuffix, {position.x, position.y});
    sPanel->show(panel, false);
  }
  // The menu goes before the panel, and each handle is cleared, so a second call finds nothing to
  // do and still answers no error.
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

// The panel is made only once per SharedPanel. On failure the controller's own handles are left as
// they were and only the partly made panel and menu are destroyed.
sdk::ErrorCode KALEIDON4PanelCtrlr::TakeSharedPanel(SharedPanel& shared, bool withPresets, const char* key) {
  if (shared.panel == nullptr) {
    // Without its panel the controller could show nothing: what was made goes again.
    if (const sdk::ErrorCode error = CreateSharedPanel(shared.panel, shared.flyoutMenu, withPresets, key)) {
      DestroySharedPanel(shared.panel, shared.flyoutMenu, key);
      return error;
    }
  }
  // The controller keeps the record and copies of its handles; the record still owns them for
  // DestroySharedPanel.
  sharedPanel = &shared;
  panel = shared.panel;
  flyoutMenu = shared.flyoutMenu;
  return sdk::kNoError;
}

void KALEIDON4PanelCtrlr::AttachView(const char* title) {
  // Without a view nothing is attached, no callback is installed and no hook is taken.
  if (view == nullptr) return;
  if (title != nullptr) {
    const HostString text(title);
    sPanel->setTitle(panel, text.handle());
  }
  // The manager is given its owner before the preset list is refreshed.
  presetManager->owner = this;
  presetManager->RefreshPresetList();
  // From here on the callbacks reach this controller; a later AttachView on the same record takes
  // them over.
  sharedPanel->attached = this;
  sPanel->setFlyoutMenuProc(panel, SharedPanelFlyoutMenuProc);

  // The view's size is the panel's smallest, preferred and constrained size, twice that its largest.
  GetViewSizeInPanelUnits(view, &minViewSize.width, &minViewSize.height);
  maxViewSize = minViewSize;
  const sdk::PanelSize minimum{minViewSize.width, minViewSize.height};
  // For example, a view of 300 by 200 gives the panel a smallest, preferred and constrained size
  // of 300 by 200 and a largest of 600 by 400.
  sPanel->setSizes(panel, minimum, minimum, minimum, {minimum.width * 2, minimum.height * 2});
  PanelPixelSizes& sizes = sharedPanel->sizes;
  // The last size starts at the smallest, so the first accepted size change resizes the view by
  // its distance from the smallest.
  sizes.lastWidth = sizes.minWidth = static_cast<int32_t>(minViewSize.width);
  sizes.lastHeight = sizes.minHeight = static_cast<int32_t>(minViewSize.height);
  // The size callback and its baseline are in place before setSize, so any callback that the
  // resize raises already finds them.
  sPanel->setSizeChangedProc(panel, SharedPanelSizeChangedProc);
  sPanel->setSize(panel, minimum);
  sPanel->show(panel, true);

  // Paired with ReleaseKeyboardHook in DetachView and ForgetView.
  InstallKeyboardHook();
}

void KALEIDON4PanelCtrlr::DetachView() {
  // No callback may reach a controller that is going.
  if (sharedPanel != nullptr && sharedPanel->attached == this) {
    sharedPanel->attached = nullptr;
    sharedPanel->sizes = {};
  }
  mfc::CWnd* const detached = view;
  if (detached == nullptr) return;
  // `view` is cleared before the window is destroyed, so a ForgetView reached meanwhile returns at
  // once and the hook is released only here.
  view = nullptr;
  ReleaseKeyboardHook();
  // The view deletes itself once its window is gone.
  detached->DestroyWindow();
}

void KALEIDON4PanelCtrlr::ForgetView(mfc::CWnd* gone) {
  // For a view whose window went by itself: only the matching view is dropped, and its window is
  // not destroyed again.
  if (view == nullptr || view != gone) return;
  view = nullptr;
  ReleaseKeyboardHook();
}

void SharedPanelFlyoutMenuProc(sdk::PanelHandle panel, int32_t itemId) {
  // The about box needs no controller, so it is handled before the lookup.
  if (panel == nullptr) return;
  InCallback([&] {
    if (itemId == kFlyoutAbout) {
      ShowAboutBox();
      return;
    }
    const SharedPanel* shared = SharedPanelOf(panel);
    KALEIDON4PanelCtrlr* controller = shared != nullptr ? shared->attached : nullptr;
    // The separators do nothing.
    if (controller == nullptr || controller->currentRecord == nullptr) return;
    PresetIndex presetIndex;
    if (itemId == kFlyoutDefaultSetting) {
      presetIndex = kDefaultSetting;
    } else if (itemId >= kFlyoutFirstPreset) {
      presetIndex = static_cast<PresetIndex>(itemId - kFlyoutFirstPreset);
    } else {
      // The edit item constructs a temporary PresetDialog and returns; every other id below
      // kFlyoutFirstPreset, separators included, ends here.
      if (itemId == kFlyoutEditPresets) PresetDialog{*controller->presetManager, controller};
      return;
    }
    PresetManager& manager = *controller->presetManager;
    // The manager is owned by the controller only while the preset loads and shows. If either call
    // throws, InCallback swallows it and the reset below is skipped.
    manager.owner = controller;
    LoadPresetOrAlert(CurrentPluginRef(), presetIndex, *controller->currentRecord);
    controller->ShowFlyoutPreset();
    manager.owner = nullptr;
  });
}

void SharedPanelSizeChangedProc(sdk::PanelHandle panel) {
  SharedPanel* shared = SharedPanelOf(panel);
  KALEIDON4PanelCtrlr* controller = shared != nullptr ? shared->attached : nullptr;
  if (controller == nullptr || controller->view == nullptr) return;
  InCallback([&] {
    win::Window window = nullptr;
    // A failed window query throws, and InCallback ends the callback with the sizes unchanged.
    sdk::check(sPanel->getPlatformWindow(panel, &window));
    const win::Rect rect = win::windowRect(window);
    PanelPixelSizes& sizes = shared->sizes;
    // For example, with a smallest height of 200 and a last size of 300 by 200, a window of 340 by
    // 190 is ignored and one of 340 by 220 grows the view by 40 and 20, and then becomes the last
    // size.
    if (rect.width() < sizes.minWidth || rect.height() < sizes.minHeight) return;
    controller->ResizeViewBy(rect.width() - sizes.lastWidth, rect.height() - sizes.lastHeight);
    sizes.lastWidth = rect.width();
    sizes.lastHeight = rect.height();
  });
}

}  // namespace kaleidon
