#include "filters/pg_ctrlr.h"

#include <optional>

#include "core/app_context.h"
#include "core/art_access.h"
#include "core/host_call.h"
#include "core/host_string.h"
#include "suites/host_suites.h"
#include "core/pg_filters.h"
#include "controllers/preset_dialogs.h"
#include "controllers/shared_panels.h"
#include "filters/pg_view_controller.h"
#include "platform/mfc/wnd.h"
#include "platform/win/window.h"
#include "presets/preset_files.h"
#include "presets/preset_loading.h"
#include "presets/record_table.h"
#include "presets/records/path3d.h"
#include "ui/about_dialog.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

// What the panel's callbacks act on: the controller and view attached last, and the panel sizes
// in pixels.
struct PanelCallbackState {
  PGCtrlr* controller = nullptr;
  PresetManager* presetManager = nullptr;
  PGViewController* view = nullptr;
  PanelPixelSizes sizes;
};
PanelCallbackState gPanelState;

constexpr char kTitlePrefix[] = "KALEIDON6: ";

// The first path down the first children of a compound path, or null.
sdk::ArtHandle FirstPathIn(sdk::ArtHandle compound) {
  sdk::ArtHandle art = FirstChildOf(compound);
  while (art != nullptr && ArtTypeOf(art) != sdk::kArtPath) art = FirstChildOf(art);
  return art;
}

bool IsPGIndex(int16_t index) { return index >= 0 && index < kPGCount; }

// The panel's callbacks come from the host outside any message: nothing may escape them.
template <class Body>
void InCallback(Body&& body) {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace

PGCtrlr::PGCtrlr() {
  ControllerOwner& owner = *CurrentControllerOwner();
  presetManager = owner.presetManager.get();
  if (owner.pgPanel.panel == nullptr) {
    // Without its panel the controller could show nothing: what was made goes again.
    const sdk::ErrorCode error = CreateSharedPanel(owner.pgPanel.panel, owner.pgPanel.flyoutMenu, true, kPGPanelKey);
    if (error != sdk::kNoError) {
      DestroySharedPanel(owner.pgPanel.panel, owner.pgPanel.flyoutMenu, kPGPanelKey);
      throw sdk::HostError(error);
    }
  }
  panel = owner.pgPanel.panel;
  flyoutMenu = owner.pgPanel.flyoutMenu;
}

PGCtrlr::~PGCtrlr() {
  DetachView();
  if (gPanelState.controller == this) gPanelState = {};
  if (currentRecord != nullptr) SavePresetOrAlert(*currentRecord, kLastSetting);
}

PGViewController* PGCtrlr::View() const { return static_cast<PGViewController*>(view); }

void PGCtrlr::LoadFilterRecord(PGIndex index) {
  ParamsHeader* record = PGParams(index);
  if (record == nullptr) throw sdk::HostError(sdk::kBadParameter);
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
    if (LoadPreset(*record, kLastSetting) != sdk::kNoError) {
      info.setDefaults(*record);
      CreatePresetFile(*record);
    }
  }
  currentRecord = record;
}

void PGCtrlr::AttachView() {
  PGViewController* v = View();
  if (v == nullptr) return;
  const int16_t current = gGlobals->currentPG;
  const HostString title(std::string(kTitlePrefix) + PGTitles[IsPGIndex(current) ? current : kPGCount]);
  sPanel->setTitle(panel, title.handle());

  presetManager->owner = this;
  presetManager->RefreshPresetList();

  gPanelState.controller = this;
  gPanelState.presetManager = presetManager;
  sPanel->setFlyoutMenuProc(panel, PGPanelFlyoutMenuProc);

  SizePanelToView(*this, v);
  gPanelState.view = v;
  ShowPanelAtViewSize(*this, gPanelState.sizes, PGPanelSizeChangedProc);

  InstallKeyboardHook();
}

void PGCtrlr::DetachView() {
  mfc::CWnd* const detached = view;
  if (detached == nullptr) return;
  view = nullptr;
  gPanelState.view = nullptr;
  ReleaseKeyboardHook();
  // The view deletes itself once its window is gone.
  detached->DestroyWindow();
}

void PGCtrlr::ForgetView(PGViewController* gone) {
  if (view == nullptr || view != gone) return;
  view = nullptr;
  if (gPanelState.view == gone) gPanelState.view = nullptr;
  ReleaseKeyboardHook();
}

sdk::ErrorCode PGCtrlr::SyncWithSelection(int16_t pgIndex, bool opening) {
  canExpand = canRelease = canApply = 0;
  bool loaded = false;
  const AppContext context;
  std::optional<SelectedArt> selection;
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
    if (loaded || opening) v->UpdateControls(opening ? kUpdateOpened : kUpdateLoadedFromArt);
    v->EnableButtons(canExpand, canRelease, canApply);
  }
  return result;
}

void PGCtrlr::ApplyPreset(PresetIndex presetIndex) {
  if (!PanelShown() || currentRecord == nullptr) return;
  const AppContext context;
  if (LoadPresetOrAlert(CurrentPluginRef(), presetIndex, *currentRecord) != sdk::kNoError) return;
  if (PGViewController* v = View()) v->UpdateControls(kUpdateAppliedPreset);
  if (liveUpdate != 0) Apply();
}

void PGPanelFlyoutMenuProc(sdk::PanelHandle panel, int32_t itemId) {
  PGCtrlr* controller = gPanelState.controller;
  if (panel == nullptr || controller == nullptr) return;
  InCallback([&] {
    PresetIndex presetIndex;
    if (itemId == kFlyoutDefaultSetting) {
      presetIndex = kDefaultSetting;
    } else if (itemId >= kFlyoutFirstPreset) {
      presetIndex = static_cast<PresetIndex>(itemId - kFlyoutFirstPreset);
    } else {
      // The separators do nothing.
      if (itemId == kFlyoutEditPresets) PresetDialog{*gPanelState.presetManager, controller};
      if (itemId == kFlyoutAbout) ShowAboutBox();
      return;
    }
    PresetManager& manager = *gPanelState.presetManager;
    manager.owner = controller;
    LoadPresetOrAlert(CurrentPluginRef(), presetIndex, *controller->currentRecord);
    if (PGViewController* v = controller->View()) v->UpdateControls(kUpdateFlyoutPreset);
    if (controller->liveUpdate != 0) controller->LiveUpdate();
    manager.owner = nullptr;
  });
}

void PGPanelSizeChangedProc(sdk::PanelHandle panel) {
  PGViewController* v = gPanelState.view;
  if (v == nullptr) return;
  InCallback([&] {
    FollowPanelSize(panel, gPanelState.sizes, [&](int32_t dx, int32_t dy) { v->ResizeBy(dx, dy); });
  });
}

mfc::CWnd* PGPanelWindow() {
  win::Window window = nullptr;
  sdk::check(sPanel->getPlatformWindow(CurrentControllerOwner()->pgPanel.panel, &window));
  return mfc::CWnd::FromHandle(window);
}

}  // namespace kaleidon
