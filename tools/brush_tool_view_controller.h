// The option views of the craft tool (dialog 651) and the broom tool (dialog 653) in the shared
// tool panel: one design, the broom's with the "グループ単位" box. They edit the tool's record
// in place; the tool reads it at each drag.
#pragma once

#include <cstdint>
#include <span>

#include "platform/mfc/controls.h"
#include "presets/record_table.h"
#include "tools/tool_ctrlr.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

// Where a view finds the record's fields; `perGroup` is null for the craft tool.
struct BrushRecordFields {
  ParamsHeader* record;
  int16_t* mode;
  int16_t* resistance;
  double* radius;
  int32_t* perGroup;
  int32_t* traceOn;
  int16_t* traceMode;
  double* traceInterval;
  double* traceSteps;
};

// The control ids and pictures of one of the two dialogs.
struct BrushViewLayout {
  int32_t dialogId;
  int32_t modeButtons[4];
  int32_t modeBitmaps[4];
  int32_t resistanceList, perGroupBox, radiusEdit, radiusSpin, traceBox, traceModeList;
  int32_t intervalLabel, intervalEdit, intervalSpin, stepsLabel, stepsEdit, stepsSpin;
  BrushRecordFields (*fields)(ToolCtrlr& controller);
  std::span<const RecordKey> (*rows)();  // the radius, interval and steps edits are their rows' controls
};

class BrushToolViewController : public ToolViewController {
 public:
  BrushToolViewController(const BrushViewLayout& layout, mfc::CWnd* parent, ToolCtrlr* controller);

  void UpdateControls(int32_t reason) override;
  // "1".."5" and the seven trace modes.
  void FillComboBox() override;
  // Shows button k pressed and the others released.
  void SetModeButtons(int16_t mode);
  // Sweep keeps the trace list locked on the interval row; otherwise the list picks the interval
  // row (following the drag) or the steps row; the rows are usable only while "トレース" is ticked.
  void UpdateTraceControls();

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  void OnClicked(int32_t id);
  void OnSelectionChange(int32_t id);
  void OnKillFocus(int32_t id);
  void OnSpin(int32_t id, win::NotifyHeader* header, win::LResult* result);

  DECLARE_MESSAGE_MAP()

 private:
  BrushRecordFields Fields() const { return m_layout.fields(*m_controller); }
  // The edit of the radius, interval or steps spin; 0 for another control.
  int32_t EditOfSpin(int32_t spin) const;

  const BrushViewLayout& m_layout;
  ZBTBitmapButton m_modeButtons[4];
  mfc::CComboBox m_resistanceList, m_traceModeList;
  mfc::CButton m_perGroupBox, m_traceBox;
  mfc::CEdit m_radiusEdit, m_intervalEdit, m_stepsEdit;
  mfc::CSpinButtonCtrl m_radiusSpin, m_intervalSpin, m_stepsSpin;
  mfc::CStatic m_intervalLabel, m_stepsLabel;
};

ToolViewController* NewCraftToolView(mfc::CWnd* parent, ToolCtrlr* controller);
ToolViewController* NewBroomToolView(mfc::CWnd* parent, ToolCtrlr* controller);

}  // namespace kaleidon
