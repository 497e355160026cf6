#include "controllers/controllers.h"

#include "core/host_string.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

ControllerOwner* gOwner = nullptr;

constexpr int32_t kFixedFlyoutItems = 6;

}  // namespace

KALEIDON4Ctrlr::~KALEIDON4Ctrlr() {
  if (presetManager != nullptr && presetManager->owner == this) presetManager->owner = nullptr;
}

void KALEIDON4PanelCtrlr::RebuildPresetMenu(std::span<const std::string> presetNames) {
  if (flyoutMenu == nullptr) return;
  int32_t count = 0;
  sdk::check(sPanelFlyoutMenu->countItems(flyoutMenu, &count));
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

bool KALEIDON4PanelCtrlr::PanelShown() const {
  bool shown = false;
  return panel != nullptr && sPanel->isShown(panel, &shown) == sdk::kNoError && shown;
}

ControllerOwner::ControllerOwner() { gOwner = this; }

ControllerOwner::~ControllerOwner() {
  if (gOwner == this) gOwner = nullptr;
}

ControllerOwner* CurrentControllerOwner() { return gOwner; }

}  // namespace kaleidon
