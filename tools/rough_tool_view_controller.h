// The rough tool's option view in the shared tool panel (dialog 652): line kind, area radius and
// the trace settings, edited in the tool's record in place.
#pragma once

#include <cstdint>

#include "platform/mfc/controls.h"
#include "presets/records/tools.h"
#include "tools/tool_ctrlr.h"

namespace kaleidon {

class RoughToolViewController : public ToolViewController {
 public:
  RoughToolViewController(mfc::CWnd* parent, ToolCtrlr* controller);

  void UpdateControls(int32_t reason) override;
  // The six step modes.
  void FillComboBox() override;
  // The trace list, the steps row and "乱数列変更" are usable exactly while "トレース" is ticked.
  void UpdateTraceControls();

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  void OnLineMode(int32_t id);
  void OnTrace();
  void OnTraceMode();
  void OnChangeRandomSequence();
  void OnRadiusKillFocus();
  void OnStepsKillFocus();
  void OnSpin(int32_t id, win::NotifyHeader* header, win::LResult* result);

  DECLARE_MESSAGE_MAP()

 private:
  RoughToolParams& Params() const;
  // Reads the radius or steps edit into the record through its row.
  void ReadNumber(int32_t edit);

  mfc::CButton m_polylineButton, m_curveButton, m_traceBox, m_randomBox;
  mfc::CComboBox m_traceModeList;
  mfc::CEdit m_radiusEdit, m_stepsEdit;
  mfc::CSpinButtonCtrl m_radiusSpin, m_stepsSpin;
  mfc::CStatic m_stepsLabel;
};

}  // namespace kaleidon
