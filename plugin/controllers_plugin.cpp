// The plug-in object's side of the controllers: closing them, and opening the path-generator and
// help panels.
#include <optional>

#include "plugin/controllers_factory.h"
#include "plugin/handlers.h"
#include "suites/host_suites.h"
#include "plugin/kaleidon4_plugin.h"
#include "filters/pg_ctrlr.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

// Hides a shown panel, disables the controller's flyout items and deletes it.
template <class Controller>
void CloseCtrlr(Controller*& controller) {
  if (controller == nullptr) return;
  if (controller->PanelShown()) {
    sPanel->show(controller->panel, true);
    sPanel->show(controller->panel, false);
  }
  controller->EnableFlyoutItems(false);
  delete controller;
  controller = nullptr;
}

// The shown state of the controller's panel, or nothing when there is no controller or the host
// cannot tell.
std::optional<bool> PanelShownState(const KALEIDON4PanelCtrlr* controller) {
  bool shown = false;
  if (controller == nullptr || sPanel->isShown(controller->panel, &shown) != sdk::kNoError) return std::nullopt;
  return shown;
}

}  // namespace

sdk::ErrorCode KALEIDON4Plugin::CloseToolCtrlr() {
  CloseCtrlr(toolCtrlr);
  return sdk::kNoError;
}

sdk::ErrorCode KALEIDON4Plugin::ClosePGCtrlr() {
  CloseCtrlr(pgCtrlr);
  return sdk::kNoError;
}

sdk::ErrorCode KALEIDON4Plugin::ShowPGPanel(int16_t index, bool toggle) {
  if (globals->toolSwitching != 0) return sdk::kNoError;
  const std::optional<bool> shown = PanelShownState(pgCtrlr);
  if (shown && index == globals->currentPG) {
    if (toggle) return sPanel->show(pgPanel.panel, !*shown);
    sPanel->show(pgCtrlr->panel, true);
  } else {
    ClosePGCtrlr();
    globals->currentPG = index;
    if (const sdk::ErrorCode error = CheckDocument()) return error;
    try {
      pgCtrlr = CreatePGCtrlr(index);
    } catch (...) {
      globals->currentPG = kNoPG;
      throw;
    }
    // Without a controller no filter's panel is open.
    if (pgCtrlr == nullptr) {
      globals->currentPG = kNoPG;
      return sdk::kNoError;
    }
  }
  return pgCtrlr->SyncWithSelection(index, true);
}

sdk::ErrorCode KALEIDON4Plugin::ShowHelpPanel(bool toggle) {
  if (helpCtrlr != nullptr) {
    const std::optional<bool> shown = PanelShownState(helpCtrlr);
    if (shown.value_or(false) && toggle) return sPanel->show(helpPanel.panel, false);
    sPanel->show(helpCtrlr->panel, true);
  } else {
    helpCtrlr = CreateHelpCtrlr(&globals->helpParams);
    if (helpCtrlr == nullptr) return sdk::kNoError;
  }
  const auto row = static_cast<int16_t>(globals->helpRow);
  if (row >= 0) ShowHelpRow(*helpCtrlr, row);
  return sdk::kNoError;
}

sdk::ErrorCode KALEIDON4Plugin::ShowSelectedLiveObjectPanel() {
  const sdk::PluginGroupHandle group = GetSelectedLiveObjectGroup(true);
  if (group == nullptr) return sdk::kNoError;
  for (int16_t index = 0; index < kPGCount; ++index) {
    if (globals->groupHandles[index] == group) return ShowPGPanel(index, false);
  }
  return sdk::kNoError;
}

}  // namespace kaleidon
