// The rough tool's option view in the shared tool panel (dialog 652): line kind, area radius and
// the trace settings, edited in the tool's record in place through its rows.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/mfc/controls.h"
#include "presets/records/tools.h"
#include "tools/tool_ctrlr.h"
#include "ui/choice_fields.h"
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
  bool OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) override;

 private:
  RoughToolParams& Params() const;
  // The trace box (with its warning when ticked) and the trace mode show the trace controls.
  void ChoiceStored(const ChoiceChange& change);

  mfc::CComboBox m_traceModeList;
  // Made with the dialog.
  std::optional<NumberFields> m_numbers;
  std::optional<ChoiceFields> m_choices;
};

}  // namespace kaleidon
