// DeformToolView: the option view of the tools that deform art by dragging (perspective warp,
// multi-wave, lens) in the shared tool panel. It edits the tool's record directly; the values take
// effect at the next drag. It has a row of style buttons, the trace box, the trace mode list and
// the controls of its record's rows: a number field (edit and spin) for a number, a check box for
// a flag, the trace mode list (ChoiceFields). Mode 0 shows the trace interval's row, the others the steps' row; the trace controls are
// usable only while the trace box is ticked. A tool's view is its table; the lens view adds what
// is its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/mfc/controls.h"
#include "presets/record_table.h"
#include "tools/tool_ctrlr.h"
#include "ui/choice_fields.h"
#include "ui/number_fields.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

struct DeformToolTable {
  int32_t dialogId;
  std::span<const RecordKey> rows;
  std::span<const int32_t> styleButtons;  // by style
  int32_t (*styleBitmap)(int32_t style);
  std::span<const NumberField> numbers;  // what the rows and the template cannot say: labels
  std::span<const char* const> traceModes;  // the trace mode list's texts
  int32_t traceBox, traceModeList;
  int32_t intervalEdit, stepsEdit;          // the edits of the trace rows
  int32_t styleBoundBox = 0;                // a check box usable only for some styles
  bool (*boxUsable)(int32_t style) = nullptr;
};

class DeformToolView : public ToolViewController {
 public:
  // The view of the table, its window made in the tool panel.
  static DeformToolView* Make(mfc::CWnd* parent, ToolCtrlr* controller, const DeformToolTable& table);

  // Every reason shows the whole record.
  void UpdateControls(int32_t reason) override;
  void FillComboBox() override;

 protected:
  // The window is made by Make or by the derived view's constructor.
  DeformToolView(mfc::CWnd* parent, ToolCtrlr* controller, const DeformToolTable& table);

  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;
  bool OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) override;
  bool OnCommand(win::WParam wp, win::LParam lp) override;

  // Presses the button of `style` and releases the others.
  virtual void ShowStyle(int32_t style);
  void UpdateTraceControls();
  ParamsHeader& Record() const { return *m_controller->currentRecord; }
  const DeformToolTable& m_table;
  // Made with the dialog.
  std::optional<NumberFields> m_numbers;
  std::optional<ChoiceFields> m_choices;

 private:
  // The trace box (with its warning when ticked) and the trace mode show the trace rows.
  void ChoiceStored(const ChoiceChange& change);

  std::unique_ptr<ZBTBitmapButton[]> m_styleButtons;
  mfc::CComboBox m_traceModeList;
};

}  // namespace kaleidon
