#include "suites/host_suites.h"
#include "plugin/kaleidon4_plugin.h"
#include "controllers/shared_panels.h"
#include "effects/effect_ctrlr.h"

namespace kaleidon {

// Releases everything in a fixed order: controllers save their "Last Setting" while the records
// and the preset folder still exist, the panels store their positions, and the records go last.
// Notifiers, plug-in groups, menus, the filter, live effects, tools and the annotator are left to
// the host, which drops them with the plug-in.
sdk::ErrorCode KALEIDON4Plugin::Shutdown(sdk::MessageHeader* message) {
  sBlocks->freeBlock(prefs);
  prefs = nullptr;
  if (helpCtrlr != nullptr) {
    if (helpCtrlr->PanelShown()) {
      sPanel->show(helpCtrlr->panel, true);
      sPanel->show(helpCtrlr->panel, false);
    }
    delete helpCtrlr;
    helpCtrlr = nullptr;
  }
  if (toolCtrlr != nullptr) CloseToolCtrlr();
  if (pgCtrlr != nullptr) ClosePGCtrlr();
  if (globals != nullptr && globals->cursorManager != nullptr) {
    sUser->disposeCursorResourceManager(globals->cursorManager);
    globals->cursorManager = nullptr;
  }
  for (int16_t index = 0; index < kEffectCount; ++index) {
    delete effectCtrlrs[index];
    effectCtrlrs[index] = nullptr;
    if (index == kEffectFractalize && actionToken != nullptr) {
      sBlocks->freeBlock(actionToken);
      actionToken = nullptr;
    }
  }
  presetManager.reset();
  DestroySharedPanel(toolPanel.panel, toolPanel.flyoutMenu, kToolPanelKey);
  DestroySharedPanel(pgPanel.panel, pgPanel.flyoutMenu, kPGPanelKey);
  DestroySharedPanel(helpPanel.panel, helpPanel.flyoutMenu, kHelpPanelKey);
  // The preset folder chooser's start folder is a host object the plug-in holds.
  if (globals != nullptr && globals->presetChooserFolder != nullptr) {
    sFilePath->dispose(globals->presetChooserFolder);
    globals->presetChooserFolder = nullptr;
  }
  // Without a successful second stage the records are left to the host.
  if (globals != nullptr && globals->initialised != 0) {
    FreePGParamBlocks();
    FreeGlobals();
    globals = nullptr;
  }
  KeepLoaded(false);
  return Plugin::Shutdown(message);
}

}  // namespace kaleidon
