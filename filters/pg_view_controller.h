// PGViewController: the base of every path-generator filter's panel view. Besides the help button
// of its base it has the controls every filter panel shares: the live-update box and the Expand,
// Release and Apply buttons, which call the controller.
#pragma once

#include <cstdint>

#include "platform/mfc/controls.h"
#include "ui/view_controller.h"

namespace kaleidon {

class PGCtrlr;

constexpr int32_t kLiveUpdateBoxId = 1418;  // "ライブアップデート"
constexpr int32_t kExpandButtonId = 1419;   // "拡張"
constexpr int32_t kReleaseButtonId = 1420;  // "解除"
constexpr int32_t kApplyButtonId = 1421;    // "適用"

// Why a view is told to show its controller's record again.
enum PGUpdateReason : int32_t {
  kUpdatePrefsChanged = 1,
  kUpdateFlyoutPreset = 2,
  kUpdateAppliedPreset = 4,
  kUpdateLoadedFromArt = 8,
  kUpdateOpened = 9,
  kUpdateRulerUnits = 16,
};

class PGViewController : public KALEIDON4ViewController {
 public:
  // The feature view's constructor then makes the window as a child of the path-generator panel.
  PGViewController(int32_t dialogId, mfc::CWnd* parent, PGCtrlr* controller);
  ~PGViewController() override;

  // Shows the controller's record in the feature's controls.
  virtual void UpdateControls(int32_t reason) {}
  // Enables Expand, Release and Apply from the controller's three flags.
  virtual void EnableButtons(int32_t canExpand, int32_t canRelease, int32_t canApply);
  // Grows the view by (dx, dy) pixels inside the panel.
  virtual void ResizeBy(int32_t dx, int32_t dy);

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  // Ticks the live-update box as the controller has it; sliders start from "end of scroll".
  bool OnInitDialog() override;
  // Shows the filter's help page; with Alt held, opens the panel of the filter whose live objects
  // are selected.
  void OnHelp();
  void OnLiveUpdate();
  void OnExpand();
  void OnRelease();
  void OnApply();
  // A slider's or dial's scroll (after its number field took it): how the live update that follows
  // marks its art.
  void OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control);

  mfc::CButton m_liveUpdateBox;
  mfc::CButton m_expandButton;
  mfc::CButton m_releaseButton;
  mfc::CButton m_applyButton;
  PGCtrlr* m_controller;

  DECLARE_MESSAGE_MAP()
};

}  // namespace kaleidon
