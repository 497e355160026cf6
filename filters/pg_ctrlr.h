// PGCtrlr: the base of every path-generator filter's controller. All filters share one floating
// host panel; the one controller that exists puts its view into it, keeps the panel's title,
// flyout menu and sizes, follows the selection (the Apply, Release and Expand buttons and the
// parameters of a selected live object of its filter), applies presets and answers the panel's
// common controls. The filter's own work lies in the slots Apply, Release, Expand, LiveUpdate and
// LoadParamsFromArt.
#pragma once

#include <cstdint>

#include "controllers/controllers.h"
#include "core/globals.h"
#include "platform/sdk/types.h"

namespace mfc {
class CWnd;
}

namespace kaleidon {

class PGViewController;

class PGCtrlr : public KALEIDON4PanelCtrlr {
 public:
  // Makes the shared path-generator panel when the plug-in has none yet (an exception passes on)
  // and takes its handles; live update starts ticked.
  PGCtrlr();
  // Detaches the view and saves the record as "Last Setting".
  ~PGCtrlr() override;

  // Inside a pushed application context while the panel is shown: loads the preset into the
  // record (the preset-file alert on failure), shows it and, with live update on, applies it.
  void ApplyPreset(PresetIndex presetIndex) override;
  // Fills the record from a selected live object of the filter.
  virtual sdk::ErrorCode LoadParamsFromArt(sdk::ArtHandle art) { return sdk::kNoError; }
  // The instance count of the filter's last build as a new host string for the panel; the base
  // has none (null).
  virtual sdk::ErrorCode GetCountText(sdk::HostStringHandle* text) {
    *text = nullptr;
    return sdk::kNoError;
  }
  virtual void Apply() {}
  virtual void Release() {}
  virtual void Expand() {}
  virtual void LiveUpdate() {}

  // Puts the view into the panel under the title "KALEIDON6: " and the current filter's title (see
  // KALEIDON4PanelCtrlr::AttachView).
  void AttachView();
  // After a flyout preset the view shows the record and, with live update on, the filter applies it.
  void ShowFlyoutPreset() override;
  void ResizeViewBy(int32_t dx, int32_t dy) override;
  // Enables the buttons for what the selection holds and loads the parameters of each selected live
  // object of filter `pgIndex`; refreshes the view (reason 9 when `opening`, 8 when something was
  // loaded). Answers the first host error.
  sdk::ErrorCode SyncWithSelection(int16_t pgIndex, bool opening);

  // Binds filter `index`'s record in `pgParams` as the current record and loads its
  // "Last Setting"; when that fails, writes the filter's defaults and a new preset file.
  void LoadFilterRecord(PGIndex index);

  PGViewController* View() const;

  int32_t canExpand = 0;   // Expand (1419) may be used
  int32_t canRelease = 0;  // Release (1420)
  int32_t canApply = 0;    // Apply (1421)
  int32_t liveUpdate = 1;  // the live-update box (1418) is ticked
};

// The path-generator panel's window object, the parent of every filter view.
mfc::CWnd* PGPanelWindow();

// The common build of a filter whose controller and view need nothing of their own: the record of
// `index` loaded, then the view made in the panel and attached. On an exception the partly built
// controller is deleted.
template <class Controller, class View>
PGCtrlr* BuildPGCtrlr(PGIndex index) {
  auto* controller = new Controller();
  try {
    controller->LoadFilterRecord(index);
    controller->view = new View(PGPanelWindow(), controller);
    controller->AttachView();
  } catch (...) {
    delete controller;
    throw;
  }
  return controller;
}

}  // namespace kaleidon
