// The perspective warp tool's option view in the shared tool panel (dialog 101): it edits the
// tool's record directly; the values take effect at the next drag.
#pragma once

#include <cstdint>

#include "geometry/warp_maps.h"
#include "platform/mfc/controls.h"
#include "presets/records/tools.h"
#include "tools/tool_ctrlr.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

class WarpToolViewController : public ToolViewController {
 public:
  WarpToolViewController(mfc::CWnd* parent, ToolCtrlr* controller);

  // Every reason shows the whole record.
  void UpdateControls(int32_t reason) override;
  // The seven trace modes.
  void FillComboBox() override;

  // Presses the button of `style` and releases the others; the perspective box is usable unless
  // the style has no perspective step (13 and 21).
  void SelectStyle(int16_t style);
  void LoadStyleBitmaps();
  // Mode 0 shows the interval row, the others the steps row; the trace controls are usable only
  // while "トレース" is ticked.
  void UpdateTraceControls();

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  template <int16_t style>
  void OnStyleButton();
  void OnPerspective();
  void OnTrace();
  void OnTraceMode();
  void OnMarginKillFocus();
  void OnIntervalKillFocus();
  void OnStepsKillFocus();
  template <int32_t spin>
  void OnSpin(win::NotifyHeader* header, win::LResult* result);

  DECLARE_MESSAGE_MAP()

 private:
  WarpToolParams& Params() const;

  ZBTBitmapButton m_styleButtons[kWarpStyleCount];
  mfc::CEdit m_marginEdit, m_intervalEdit, m_stepsEdit;
  mfc::CSpinButtonCtrl m_marginSpin, m_intervalSpin, m_stepsSpin;
  mfc::CButton m_perspectiveBox, m_traceBox;
  mfc::CComboBox m_traceModeList;
  mfc::CStatic m_intervalLabel, m_stepsLabel;
};

}  // namespace kaleidon
