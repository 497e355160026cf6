// The option views of the craft tool (dialog 651) and the broom tool (dialog 653) in the shared
// tool panel: one design, the broom's with the "グループ単位" box. They edit the tool's record
// in place through its rows, each control its row's; the tool reads the record at each drag.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/mfc/controls.h"
#include "presets/record_table.h"
#include "tools/tool_ctrlr.h"
#include "ui/choice_fields.h"
#include "ui/number_fields.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

// The control ids and pictures of one of the two dialogs; each control is the control of its
// tool's row (the mode's row has the first mode button).
struct BrushViewLayout {
  int32_t dialogId;
  int32_t modeButtons[4];
  int32_t modeBitmaps[4];
  int32_t resistanceList, traceBox, traceModeList;
  // The trace rows' edits with their labels.
  NumberField interval, steps;
  std::span<const RecordKey> (*rows)();
};

class BrushToolViewController : public ToolViewController {
 public:
  BrushToolViewController(const BrushViewLayout& layout, mfc::CWnd* parent, ToolCtrlr* controller);

  void UpdateControls(int32_t reason) override;
  // "1".."5" and the seven trace modes.
  void FillComboBox() override;
  // Sweep keeps the trace list locked on the interval row; otherwise the list picks the interval
  // row (following the drag) or the steps row; the rows are usable only while "トレース" is ticked.
  void UpdateTraceControls();

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;
  bool OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) override;

 private:
  ParamsHeader& Record() const { return *m_controller->currentRecord; }
  // A sweep traces as it goes; the trace box (with its warning when ticked), the mode and the trace
  // mode show the trace controls.
  void ChoiceStored(const ChoiceChange& change);

  const BrushViewLayout& m_layout;
  ZBTBitmapButton m_modeButtons[4];
  mfc::CComboBox m_resistanceList, m_traceModeList;
  // Made with the dialog.
  std::optional<NumberFields> m_numbers;
  std::optional<ChoiceFields> m_choices;
};

ToolViewController* NewCraftToolView(mfc::CWnd* parent, ToolCtrlr* controller);
ToolViewController* NewBroomToolView(mfc::CWnd* parent, ToolCtrlr* controller);

}  // namespace kaleidon
