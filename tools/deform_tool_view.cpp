#include "tools/deform_tool_view.h"

#include <algorithm>
#include <cmath>

#include "platform/win/text.h"
#include "tools/trace.h"
#include "ui/view_controller.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

uint32_t Checked(bool on) { return on ? win::button::Checked : win::button::Unchecked; }

}  // namespace

DeformToolView* DeformToolView::Make(mfc::CWnd* parent, ToolCtrlr* controller, const DeformToolTable& table) {
  auto* view = new DeformToolView(parent, controller, table);
  view->Create(table.dialogId, parent);
  return view;
}

DeformToolView::DeformToolView(mfc::CWnd* parent, ToolCtrlr* controller, const DeformToolTable& table)
    : ToolViewController(table.dialogId, parent, controller),
      m_table(table),
      m_styleButtons(std::make_unique<ZBTBitmapButton[]>(table.styleButtons.size())),
      m_spins(std::make_unique<mfc::CSpinButtonCtrl[]>(table.numbers.size())) {}

const NumberField* DeformToolView::FieldOfEdit(int32_t edit) const {
  return NumberFieldOfEdit(m_table.numbers, edit);
}

void DeformToolView::DoDataExchange(mfc::CDataExchange* dx) {
  ToolViewController::DoDataExchange(dx);
  for (std::size_t style = 0; style < m_table.styleButtons.size(); ++style)
    mfc::DDX_Control(dx, m_table.styleButtons[style], m_styleButtons[style]);
  mfc::DDX_Control(dx, m_table.traceModeList, m_traceModeList);
  for (std::size_t k = 0; k < m_table.numbers.size(); ++k) mfc::DDX_Control(dx, m_table.numbers[k].spin, m_spins[k]);
}

bool DeformToolView::OnInitDialog() {
  if (!ToolViewController::OnInitDialog()) return false;
  FillComboBox();
  for (std::size_t k = 0; k < m_table.numbers.size(); ++k) MakeStepSpin(&m_spins[k]);
  for (std::size_t style = 0; style < m_table.styleButtons.size(); ++style)
    ShowButtonPicture(m_styleButtons[style], m_table.styleBitmap(static_cast<int32_t>(style)));
  return true;
}

void DeformToolView::FillComboBox() {
  for (std::size_t mode = 0; mode < m_table.traceModes.size(); ++mode)
    m_traceModeList.InsertString(static_cast<int32_t>(mode), win::utf16(m_table.traceModes[mode]));
}

void DeformToolView::ShowStyle(int32_t style) {
  for (std::size_t s = 0; s < m_table.styleButtons.size(); ++s) m_styleButtons[s].SetState(static_cast<int32_t>(s) == style);
  if (m_table.styleBoundBox != 0) GetDlgItem(m_table.styleBoundBox)->EnableWindow(m_table.boxUsable(style));
}

void DeformToolView::ShowField(const NumberField& field, bool show) {
  const win::Show how = show ? win::Show::Show : win::Show::Hide;
  for (const int32_t id : {field.label, field.edit, field.spin})
    if (id != 0) GetDlgItem(id)->ShowWindow(how);
}

void DeformToolView::UpdateTraceControls() {
  const bool followDrag = LoadField(Record(), RowOfTableControl(m_table.traceModeList)) == double{kTraceFollowDrag};
  const bool on = LoadField(Record(), RowOfTableControl(m_table.traceBox)) != 0;
  const auto row = [&](int32_t edit) {
    const NumberField& field = *FieldOfEdit(edit);
    return std::array<mfc::CWnd*, 3>{GetDlgItem(field.label), GetDlgItem(field.edit), GetDlgItem(field.spin)};
  };
  const std::array<mfc::CWnd*, 3> interval = row(m_table.intervalEdit), steps = row(m_table.stepsEdit);
  ShowTraceRow(followDrag, on, {interval[0], interval[1], interval[2]}, {steps[0], steps[1], steps[2]});
  m_traceModeList.EnableWindow(on);
}

void DeformToolView::ShowNumber(const NumberField& field) {
  int part = 0;
  const RecordKey& row = *RowOfFieldEdit(m_table.rows, field.edit, &part);
  ShowFieldNumber(*GetDlgItem(field.edit), row, part, Record());
}

void DeformToolView::UpdateControls(int32_t) {
  GuardedHandler([&] {
    const ParamsHeader& record = Record();
    m_traceModeList.SetCurSel(static_cast<int32_t>(LoadField(record, RowOfTableControl(m_table.traceModeList))));
    ShowStyle(static_cast<int32_t>(LoadField(record, m_table.rows.front())));
    for (const RecordKey& row : m_table.rows)
      if (row.type == RecordBool && row.control != 0) CheckDlgButton(row.control, Checked(LoadField(record, row) != 0));
    for (const NumberField& field : m_table.numbers) ShowNumber(field);
    UpdateTraceControls();
  });
}

void DeformToolView::ReadNumber(const NumberField& field) {
  int part = 0;
  const RecordKey& row = *RowOfFieldEdit(m_table.rows, field.edit, &part);
  ReadFieldNumber(*GetDlgItem(field.edit), row, part, Record());
}

void DeformToolView::OnButton(int32_t id) {
  if (id == m_table.traceBox) {
    const bool ticked = IsDlgButtonChecked(id) == win::button::Checked;
    if (ticked) GuardedHandler([] { ShowTraceWarning(); });
    StoreField(Record(), RowOfTableControl(id), ticked ? 1 : 0);
    UpdateTraceControls();
  } else {
    StoreField(Record(), RowOfTableControl(id), IsDlgButtonChecked(id) == win::button::Checked ? 1 : 0);
  }
}

bool DeformToolView::OnCommand(win::WParam wp, win::LParam lp) {
  const auto id = static_cast<int32_t>(win::lowWord(wp));
  const auto code = static_cast<uint32_t>(win::highWord(wp));
  if (code == win::edit::KillFocus) {
    if (const NumberField* field = FieldOfEdit(id)) {
      GuardedHandler([&] { ReadNumber(*field); });
      return true;
    }
  } else if (code == win::combo_box::SelectionChange && id == m_table.traceModeList) {
    const int32_t mode = m_traceModeList.GetCurSel();
    if (mode >= 0 && mode < static_cast<int32_t>(m_table.traceModes.size()))
      StoreField(Record(), RowOfTableControl(id), mode);
    UpdateTraceControls();
    return true;
  } else if (code == win::button::Clicked) {
    const auto style = std::find(m_table.styleButtons.begin(), m_table.styleButtons.end(), id);
    if (style != m_table.styleButtons.end()) {
      ShowStyle(static_cast<int32_t>(style - m_table.styleButtons.begin()));
      StoreField(Record(), m_table.rows.front(), static_cast<double>(style - m_table.styleButtons.begin()));
      return true;
    }
    if (const RecordKey* row = RowOfControl(m_table.rows, id); row != nullptr && row->type == RecordBool) {
      OnButton(id);
      return true;
    }
  }
  return ToolViewController::OnCommand(wp, lp);
}

bool DeformToolView::OnNotify(win::WParam wp, win::LParam lp, win::LResult* result) {
  const auto* header = reinterpret_cast<const win::NotifyHeader*>(lp);
  if (header != nullptr && header->code == win::up_down::DeltaPosition) {
    for (const NumberField& field : m_table.numbers) {
      if (field.spin != static_cast<int32_t>(header->id)) continue;
      const int32_t delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta;
      GuardedHandler([&] { StepFieldNumber(*GetDlgItem(field.edit), RowOfTableControl(field.edit), delta); });
      GuardedHandler([&] { ReadNumber(field); });
      *result = 0;
      return true;
    }
  }
  return ToolViewController::OnNotify(wp, lp, result);
}

}  // namespace kaleidon
