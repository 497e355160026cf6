// The rough tool's option view in the shared tool panel (dialog 652): line kind, area radius and
// the trace settings, edited in the tool's record in place through its rows.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/mfc/controls.h"
#include "presets/records/tools.h"
#include "tools/tool_ctrlr.h"
#include "ui/number_fields.h"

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
  bool OnCommand(win::WParam wp, win::LParam lp) override;
  bool OnNotify(win::WParam wp, win::LParam lp, win::LResult* result) override;

  void OnLineMode(int32_t id);
  void OnTrace();
  void OnTraceMode();
  void OnChangeRandomSequence();

  DECLARE_MESSAGE_MAP()

 private:
  RoughToolParams& Params() const;

  mfc::CComboBox m_traceModeList;
  std::optional<NumberFields> m_numbers;
};

}  // namespace kaleidon
