/*
 * Connects the 3D path panel's buttons to the live-object code. Apply and LiveUpdate each run
 * inside a pushed application context, end with the host's undo step named after the filter, and
 * drop any host error unreported. SelectStyle ties the record to one preset file per style and
 * refreshes the preset flyout. The rotate-tool button switches the host's tool with the
 * tool-switch flag raised only around the host call.
 */
#include "filters/path3d_pg_ctrlr.h"

#include "controllers/preset_manager.h"
#include "core/alerts.h"
#include "core/app_context.h"
#include "core/host_call.h"
#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/path3d_live_art.h"
#include "filters/path3d_pg_view_controller.h"
#include "filters/pg_filter_table.h"
#include "presets/preset_loading.h"
#include "presets/record_table.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

const PGFilter& Path3D() { return *FindPGFilter(kPG3DPath); }

void SetTitleUndoText() { SetUndoText(PGIdentity(kPG3DPath).title, true); }

// Panel work in a pushed application context; a host error ends it unreported.
template <class Operation>
void InContext(Operation&& operation) {
  static_cast<void>(FirstHostError([&] {
    const AppContext context;
    operation();
  }));
}

}  // namespace

sdk::ErrorCode _3DTransPGCtrlr::LoadParamsFromArt(sdk::ArtHandle art) {
  // The outgoing values are saved under the current style's "Last Setting" before the live
  // object's record overwrites the current record, so switching objects does not lose them.
  SavePreset(*currentRecord, kLastSetting);
  return ReadLiveArtData(art, *currentRecord);
}

void _3DTransPGCtrlr::Apply() {
  InContext([] {
    // The selected live 3D path objects are released before the wrap, so the wrap works on the
    // selection that remains.
    ReleaseOrExpandLiveArt(Path3D(), LiveArtEnd::kRelease);
    _3DTransMakeLiveArtFromSelection();
    SetTitleUndoText();
  });
}

void _3DTransPGCtrlr::Release() { ReleasePGFilter(Path3D()); }
void _3DTransPGCtrlr::Expand() { ExpandPGFilter(Path3D()); }

void _3DTransPGCtrlr::LiveUpdate() {
  InContext([] {
    _3DTransSyncSelection(Sync3D::kStore);
    SetTitleUndoText();
  });
}

sdk::ErrorCode _3DTransPGCtrlr::SelectStyle(int16_t style, bool load) {
  _3DTFilterParams& record = Params();
  SetPresetFileName(record.header, PresetFileOf3DStyle(style));
  if (load) Init3DPathParams(record);
  presetManager->owner = this;
  presetManager->RefreshPresetList();
  return sdk::kNoError;
}

bool Is3DRotateToolCurrent() {
  sdk::ToolHandle current = nullptr;
  // Both a failed query and a null current tool count as not current.
  return sTool->getSelectedTool(&current) == sdk::kNoError && current != nullptr &&
         current == gGlobals->toolHandles[k3DRotateToolSlot];
}

sdk::ErrorCode _3DTransPGCtrlr::SelectRotateTool() {
  const sdk::ToolHandle rotate = gGlobals->toolHandles[k3DRotateToolSlot];
  if (rotate == nullptr) return sdk::kNotFound;
  if (Is3DRotateToolCurrent()) return sdk::kNoError;
  // The flag is lowered again whether or not the host's switch succeeds.
  gGlobals->toolSwitching = 1;
  const sdk::ErrorCode result = sTool->setSelectedTool(rotate);
  gGlobals->toolSwitching = 0;
  return result;
}

PGCtrlr* Create3DTransPGCtrlr(PGIndex index) {
  // The defaults of a style without a "Last Setting" are those of the record's own style.
  const auto& record = *PGParamsAs<_3DTFilterParams>();
  // A record whose style has no preset file makes style 0 the current style.
  gGlobals->current3DStyle = PresetFileOf3DStyle(record.style) != nullptr ? record.style : 0;
  return BuildPGCtrlr<_3DTransPGCtrlr, _3DTransPGViewController>(index);
}

}  // namespace kaleidon
