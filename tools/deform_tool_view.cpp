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

// The field's number as the record keeps it: a point row's part, or the row's field.
double RecordValue(const ParamsHeader& record, const RecordKey& row, int part) {
  return row.type == RecordPoint ? LoadPart(record, row, part) : LoadField(record, row);
}

void StoreValue(ParamsHeader& record, const RecordKey& row, int part, double value) {
  if (row.type == RecordPoint)
    StorePart(record, row, part, value);
  else
    StoreField(record, row, value);
}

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

const ToolNumberField* DeformToolView::FieldOfEdit(int32_t edit) const {
  for (const ToolNumberField& field : m_table.numbers)
    if (field.edit == edit) return &field;
  return nullptr;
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
  for (std::size_t k = 0; k < m_table.numbers.size(); ++k) MakeStepSpin(m_spins[k]);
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

void DeformToolView::ShowField(const ToolNumberField& field, bool show) {
  const win::Show how = show ? win::Show::Show : win::Show::Hide;
  for (const int32_t id : {field.label, field.edit, field.spin})
    if (id != 0) GetDlgItem(id)->ShowWindow(how);
}

void DeformToolView::UpdateTraceControls() {
  const bool followDrag = LoadField(Record(), RowOfTableControl(m_table.traceModeList)) == double{kTraceFollowDrag};
  const bool on = LoadField(Record(), RowOfTableControl(m_table.traceBox)) != 0;
  const auto row = [&](int32_t edit) {
    const ToolNumberField& field = *FieldOfEdit(edit);
    return std::array<mfc::CWnd*, 3>{GetDlgItem(field.label), GetDlgItem(field.edit), GetDlgItem(field.spin)};
  };
  const std::array<mfc::CWnd*, 3> interval = row(m_table.intervalEdit), steps = row(m_table.stepsEdit);
  ShowTraceRow(followDrag, on, {interval[0], interval[1], interval[2]}, {steps[0], steps[1], steps[2]});
  m_traceModeList.EnableWindow(on);
}

void DeformToolView::ShowNumber(const ToolNumberField& field) {
  int part = 0;
  const RecordKey& row = RowOfTableControl(field.edit);
  if (row.controlV == field.edit) part = 1;
  const double value = RecordValue(Record(), row, part);
  mfc::CWnd* edit = GetDlgItem(field.edit);
  switch (row.shown) {
    case Shown::kPoints: SetEditTextRealUnits(edit, value, row.digits); break;
    case Shown::kWhole: SetWindowTextInt(edit, static_cast<int32_t>(value)); break;
    default: SetWindowTextReal(edit, ShownFromRecord(row.shown, value), row.digits); break;
  }
}

void DeformToolView::UpdateControls(int32_t) {
  GuardedHandler([&] {
    const ParamsHeader& record = Record();
    m_traceModeList.SetCurSel(static_cast<int32_t>(LoadField(record, RowOfTableControl(m_table.traceModeList))));
    ShowStyle(static_cast<int32_t>(LoadField(record, m_table.rows.front())));
    for (const RecordKey& row : m_table.rows)
      if (row.type == RecordBool && row.control != 0) CheckDlgButton(row.control, Checked(LoadField(record, row) != 0));
    for (const ToolNumberField& field : m_table.numbers) ShowNumber(field);
    UpdateTraceControls();
  });
}

void DeformToolView::ReadNumber(const ToolNumberField& field) {
  const RecordKey& row = RowOfTableControl(field.edit);
  const int part = row.controlV == field.edit ? 1 : 0;
  mfc::CWnd& edit = *GetDlgItem(field.edit);
  if (row.shown == Shown::kPoints) {
    double points = RecordValue(Record(), row, part);
    if (ReadLength(edit, row.low, row.high, row.digits, &points)) StoreValue(Record(), row, part, points);
  } else if (row.shown == Shown::kWhole) {
    const auto whole = static_cast<int32_t>(std::clamp(std::trunc(TypedNumber(edit)), row.low, row.high));
    SetWindowTextInt(&edit, whole);
    StoreValue(Record(), row, part, whole);
  } else {
    const double shown = std::clamp(TypedNumber(edit), ShownFromRecord(row.shown, row.low),
                                    ShownFromRecord(row.shown, row.high));
    StoreValue(Record(), row, part, RecordFromShown(row.shown, shown));
    SetWindowTextReal(&edit, shown, row.digits);
  }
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
    if (const ToolNumberField* field = FieldOfEdit(id)) {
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
    for (const ToolNumberField& field : m_table.numbers) {
      if (field.spin != static_cast<int32_t>(header->id)) continue;
      const RecordKey& row = RowOfTableControl(field.edit);
      const double delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta * row.step;
      mfc::CWnd& edit = *GetDlgItem(field.edit);
      GuardedHandler([&] {
        if (row.shown == Shown::kPoints)
          StepLength(edit, delta, row.digits);
        else if (row.shown == Shown::kWhole)
          StepWholeNumber(edit, delta);
        else
          SetWindowTextReal(&edit, TypedNumber(edit) + delta, row.digits);
      });
      GuardedHandler([&] { ReadNumber(field); });
      *result = 0;
      return true;
    }
  }
  return ToolViewController::OnNotify(wp, lp, result);
}

}  // namespace kaleidon
