// The lens tool's option view in the shared tool panel (dialog 650): the lens type, the amount
// rows of that type only, the lens size and the trace settings; it edits the tool's record
// directly, which the tool reads at every drag event.
#pragma once

#include <cstdint>

#include "geometry/lens_maps.h"
#include "platform/mfc/controls.h"
#include "presets/records/tools.h"
#include "tools/tool_ctrlr.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

class LensToolViewController : public ToolViewController {
 public:
  LensToolViewController(mfc::CWnd* parent, ToolCtrlr* controller);

  // Every reason shows the whole record.
  void UpdateControls(int32_t reason) override;
  // The seven trace modes.
  void FillComboBox() override;

  // Presses the button of `type`, names it and shows only its amount rows.
  void SetLensType(int16_t type);
  // Mode 0 shows the interval row, the others the steps row; the trace controls are usable only
  // while "トレース" is ticked.
  void UpdateTraceControls();

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  template <int16_t type>
  void OnTypeButton();
  void OnPerGroup();
  void OnTrace();
  void OnTraceMode();
  template <int32_t edit>
  void OnEditKillFocus();
  template <int32_t spin>
  void OnSpin(win::NotifyHeader* header, win::LResult* result);

  DECLARE_MESSAGE_MAP()

 private:
  LensToolParams& Params() const;
  void ReadEdit(int32_t edit);

  ZBTBitmapButton m_typeButtons[kLensTypeCount];
  mfc::CStatic m_typeLabel;
  // The edits, spins and labels by their place in the template's id runs (edit 1069 + k, spin
  // 1079 + k); the rows without a label of their own have none.
  static constexpr int kEditCount = 10;
  mfc::CEdit m_edits[kEditCount];
  mfc::CSpinButtonCtrl m_spins[kEditCount];
  mfc::CStatic m_labels[kEditCount];
  mfc::CButton m_perGroupBox, m_traceBox;
  mfc::CComboBox m_traceModeList;
};

}  // namespace kaleidon
