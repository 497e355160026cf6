// The multi-wave tool's option view in the shared tool panel (dialog 649): it edits the tool's
// record directly; the values take effect at the next drag.
#pragma once

#include <cstdint>

#include "geometry/wave_maps.h"
#include "platform/mfc/controls.h"
#include "presets/records/tools.h"
#include "tools/tool_ctrlr.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

class WaveToolViewController : public ToolViewController {
 public:
  WaveToolViewController(mfc::CWnd* parent, ToolCtrlr* controller);

  // Every reason shows the whole record.
  void UpdateControls(int32_t reason) override;
  // The eight trace modes.
  void FillComboBox() override;

  // Presses the button of `style` and releases the others.
  void SetStyleButtons(int16_t style);
  // Mode 0 shows the interval row, the others (one cycle too) the steps row; the trace controls
  // are usable only while "トレース" is ticked.
  void UpdateTraceControls();

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  template <int16_t style>
  void OnStyleButton();
  void OnTrace();
  void OnTraceMode();
  void OnCyclesKillFocus();
  void OnIntervalKillFocus();
  void OnStepsKillFocus();
  template <int32_t spin>
  void OnSpin(win::NotifyHeader* header, win::LResult* result);

  DECLARE_MESSAGE_MAP()

 private:
  WaveToolParams& Params() const;

  ZBTBitmapButton m_styleButtons[kWaveStyleCount];
  mfc::CEdit m_cyclesEdit, m_intervalEdit, m_stepsEdit;
  mfc::CSpinButtonCtrl m_cyclesSpin, m_intervalSpin, m_stepsSpin;
  mfc::CButton m_traceBox;
  mfc::CComboBox m_traceModeList;
  mfc::CStatic m_intervalLabel, m_stepsLabel;
};

}  // namespace kaleidon
