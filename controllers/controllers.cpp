/*
 * Keeps the controllers' preset menus in step with a list of preset names and tracks one current
 * controller owner. The panel rebuild removes the preset items by id past the fixed items,
 * re-enables the menu, then inserts each name before the third separator. The dialog rebuild does
 * the same on a Windows popup by position. Each ControllerOwner registers itself globally when
 * built and clears that only if it is still current.
 */
#include "controllers/controllers.h"

#include "core/host_string.h"
#include "platform/win/menu.h"
#include "platform/win/text.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

// The owner constructed last, or null once it is destroyed; CurrentControllerOwner reads it.
ControllerOwner* gOwner = nullptr;

constexpr int32_t kFixedFlyoutItems = 6;

constexpr int32_t kFixedDialogFlyoutItems = 6;
constexpr int32_t kFirstDialogPresetPosition = 4;
constexpr std::size_t kMaxDialogPresetUnits = 255;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

KALEIDON4Ctrlr::~KALEIDON4Ctrlr() {
  // Only clears the manager's back-pointer when it still names this controller, so a manager
  // handed to another controller keeps that owner.
  if (presetManager != nullptr && presetManager->owner == this) presetManager->owner = nullptr;
}

void KALEIDON4PanelCtrlr::RebuildPresetMenu(std::span<const std::string> presetNames) {
  if (flyoutMenu == nullptr) return;
  int32_t count = 0;
  sdk::check(sPanelFlyoutMenu->countItems(flyoutMenu, &count));
  // Items beyond the six fixed ones are taken as presets with consecutive ids; with 9 items,
  // kFlyoutFirstPreset to kFlyoutFirstPreset + 2 are removed.
  for (int32_t id = kFlyoutFirstPreset; id < kFlyoutFirstPreset + count - kFixedFlyoutItems; ++id) {
    sdk::check(sPanelFlyoutMenu->removeItem(flyoutMenu, id));
  }
  EnableFlyoutItems(true);
  int32_t id = kFlyoutFirstPreset;
  for (const std::string& name : presetNames) {
    const HostString text(name);
    sdk::check(sPanelFlyoutMenu->insertItem(flyoutMenu, kFlyoutSeparator3, id++, text.handle()));
  }
}

void KALEIDON4PanelCtrlr::EnableFlyoutItems(bool enable) {
  if (flyoutMenu == nullptr) return;
  int32_t count = 0;
  sdk::check(sPanelFlyoutMenu->countItems(flyoutMenu, &count));
  // A menu with the preset items' frame holds ids 1 to count; the about item alone is id 6.
  if (count >= kFixedFlyoutItems) {
    for (int32_t id = 1; id <= count; ++id) {
      if (id != kFlyoutAbout) sdk::check(sPanelFlyoutMenu->enableItem(flyoutMenu, id, enable));
    }
  }
  sdk::check(sPanel->setFlyoutMenuDimmed(panel, !enable));
}

void KALEIDON4DialogCtrlr::RebuildPresetMenu(std::span<const std::string> presetNames) {
  const win::Menu popup = win::subMenu(flyoutMenu, 0);
  if (popup == nullptr) return;
  // Each removal shifts the next preset into position 4; with 9 items, three removals leave the
  // six fixed ones.
  for (int32_t extra = win::menuItemCount(popup) - kFixedDialogFlyoutItems; extra > 0; --extra) {
    win::removeMenuItem(popup, kFirstDialogPresetPosition);
  }
  int32_t index = 0;
  for (const std::string& name : presetNames) {
    std::u16string text = win::utf16(name);
    if (text.size() > kMaxDialogPresetUnits) {
      text.resize(kMaxDialogPresetUnits);
      // A high surrogate left last would be half of a split pair, so it is dropped too, leaving
      // 254 units.
      if (IsHighSurrogate(text.back())) text.pop_back();
    }
    win::insertMenuItem(popup, kFirstDialogPresetPosition + index, {kCommandFirstPreset + index, std::move(text)});
    ++index;
  }
}

bool KALEIDON4PanelCtrlr::PanelShown() const {
  bool shown = false;
  // False when there is no panel or the query fails, whatever `shown` holds.
  return panel != nullptr && sPanel->isShown(panel, &shown) == sdk::kNoError && shown;
}

ControllerOwner::ControllerOwner() { gOwner = this; }

ControllerOwner::~ControllerOwner() {
  // A newer owner that replaced this one stays registered.
  if (gOwner == this) gOwner = nullptr;
}

ControllerOwner* CurrentControllerOwner() { return gOwner; }

}  // namespace kaleidon
