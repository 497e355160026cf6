/*
 * Implements the controller that every path-generator filter shares. Construction takes the
 * plug-in's shared panel and preset manager from the current controller owner. LoadFilterRecord
 * binds and fills a filter's record, and AttachView titles the panel. SyncWithSelection walks the
 * selection to set the three button flags, pulls parameters from the filter's own live objects and
 * then refreshes the view. Presets reach the view through UpdateControls and, while live update is
 * on, the filter through the virtual Apply or LiveUpdate slots. The record bound here is saved as
 * the last setting when the controller is destroyed.
 */
#include "filters/pg_ctrlr.h"

#include <optional>
#include <string>

#include "core/app_context.h"
#include "core/art_access.h"
#include "core/host_call.h"
#include "suites/host_suites.h"
#include "core/pg_filters.h"
#include "controllers/shared_panels.h"
#include "filters/pg_view_controller.h"
#include "platform/mfc/wnd.h"
#include "platform/win/window.h"
#include "presets/preset_files.h"
#include "presets/preset_loading.h"
#include "presets/record_table.h"
#include "presets/records/path3d.h"

namespace kaleidon {
namespace {

constexpr char kTitlePrefix[] = "KALEIDON6: ";

// The first path down the first children of a compound path, or null.
sdk::ArtHandle FirstPathIn(sdk::ArtHandle compound) {
  // Only first children are followed. A compound whose first child is a group descends into that
  // group's first child, and a leaf that is not a path ends the walk with null.
  sdk::ArtHandle art = FirstChildOf(compound);
  while (art != nullptr && ArtTypeOf(art) != sdk::kArtPath) art = FirstChildOf(art);
  return art;
}

bool IsPGIndex(int16_t index) { return index >= 0 && index < kPGCount; }

}  // namespace

PGCtrlr::PGCtrlr() {
  ControllerOwner& owner = *CurrentControllerOwner();
  presetManager = owner.presetManager.get();
  sdk::check(TakeSharedPanel(owner.pgPanel, true, kPGPanelKey));
}

PGCtrlr::~PGCtrlr() {
  // The view is detached first, then the record is saved; a record that was never bound leaves
  // nothing to save.
  DetachView();
  if (currentRecord != nullptr) SavePresetOrAlert(*currentRecord, kLastSetting);
}

PGViewController* PGCtrlr::View() const { return static_cast<PGViewController*>(view); }

void PGCtrlr::LoadFilterRecord(PGIndex index) {
  ParamsHeader* record = PGParams(index);
  if (record == nullptr) throw sdk::HostError(sdk::kBadParameter);
  // The 3D path takes its preset file from its style, with a negative style treated as style 0. It
  // always starts at stage 1, which is mirrored into the globals.
  if (index == kPG3DPath) {
    auto& record3D = RecordOf<_3DTFilterParams>(*record);
    if (record3D.style < 0) record3D.style = 0;
    SetPresetFileName(*record, PresetFileOf3DStyle(record3D.style));
    Init3DPathParams(record3D);
    record3D.stage = 1;
    gGlobals->current3DStage = record3D.stage;
  } else {
    const PGRecordInfo& info = PGRecord(index);
    SetPresetFileName(*record, info.presetFileName);
    // Any failure to load the last setting falls back to the filter's defaults and writes a new
    // preset file for them.
    if (LoadPreset(*record, kLastSetting) != sdk::kNoError) {
      info.setDefaults(*record);
      CreatePresetFile(*record);
    }
  }
  // The record is bound only after loading succeeded, so an exception above leaves the previous
  // binding in place.
  currentRecord = record;
}

void PGCtrlr::AttachView() {
  const int16_t current = gGlobals->currentPG;
  // A currentPG outside the filter range picks the title entry at kPGCount.
  const std::string title = std::string(kTitlePrefix) + PGTitles[IsPGIndex(current) ? current : kPGCount];
  KALEIDON4PanelCtrlr::AttachView(title.c_str());
}

void PGCtrlr::ShowFlyoutPreset() {
  if (PGViewController* v = View()) v->UpdateControls(kUpdateFlyoutPreset);
  if (liveUpdate != 0) LiveUpdate();
}

void PGCtrlr::ResizeViewBy(int32_t dx, int32_t dy) {
  if (PGViewController* v = View()) v->ResizeBy(dx, dy);
}

sdk::ErrorCode PGCtrlr::SyncWithSelection(int16_t pgIndex, bool opening) {
  // All three flags restart at 0 so that only what this selection holds enables a button.
  canExpand = canRelease = canApply = 0;
  bool loaded = false;
  const AppContext context;
  std::optional<SelectedArt> selection;
  // A failure to read the selection is dropped. The walk below then does nothing, the buttons stay
  // disabled and the result is kNoError.
  FirstHostError([&] { selection.emplace(); });
  const sdk::ErrorCode result = FirstHostError([&] {
    if (!selection) return;
    const sdk::PluginGroupHandle group = IsPGIndex(pgIndex) ? gGlobals->groupHandles[pgIndex] : nullptr;
    sdk::ArtHandle previousCompound = nullptr;
    for (int32_t i = 1; i < selection->count(); ++i) {
      const sdk::ArtHandle art = (*selection)[i];
      // The members of a compound path count as the compound path itself.
      if (previousCompound != nullptr && ParentOf(art) == previousCompound) continue;
      previousCompound = nullptr;
      switch (ArtTypeOf(art)) {
        case sdk::kArtPath:
          if (!IsClippingPath(art)) canApply = 1;
          break;
        case sdk::kArtCompoundPath:
          if (const sdk::ArtHandle path = FirstPathIn(art); path != nullptr && !IsClippingPath(path)) canApply = 1;
          previousCompound = art;
          break;
        case sdk::kArtPlugin:
          // A live object of filter pgIndex loads its parameters into the record and enables all
          // three buttons; a live object of another filter enables nothing.
          if (group != nullptr && PluginGroupOf(art) == group) {
            gGlobals->editPG = pgIndex;
            LoadParamsFromArt(art);
            canExpand = canRelease = canApply = 1;
            loaded = true;
          }
          break;
        case sdk::kArtTextFrame:
          canApply = 1;
          break;
        default:
          break;
      }
    }
  });
  if (PGViewController* v = View()) {
    // Opening takes precedence over loading as the update reason, and the buttons are refreshed
    // either way.
    if (loaded || opening) v->UpdateControls(opening ? kUpdateOpened : kUpdateLoadedFromArt);
    v->EnableButtons(canExpand, canRelease, canApply);
  }
  return result;
}

void PGCtrlr::ApplyPreset(PresetIndex presetIndex) {
  if (!PanelShown() || currentRecord == nullptr) return;
  const AppContext context;
  // A failed load has already shown its alert, so the view and the filter are left as they were.
  if (LoadPresetOrAlert(CurrentPluginRef(), presetIndex, *currentRecord) != sdk::kNoError) return;
  if (PGViewController* v = View()) v->UpdateControls(kUpdateAppliedPreset);
  if (liveUpdate != 0) Apply();
}

mfc::CWnd* PGPanelWindow() {
  win::Window window = nullptr;
  sdk::check(sPanel->getPlatformWindow(CurrentControllerOwner()->pgPanel.panel, &window));
  return mfc::CWnd::FromHandle(window);
}

}  // namespace kaleidon
