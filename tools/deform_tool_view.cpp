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
      m_styleButtons(std::make_unique<ZBTBitmapButton[]>(table.styleButtons.size())) {}

void DeformToolView::DoDataExchange(mfc::CDataExchange* dx) {
  ToolViewController::DoDataExchange(dx);
  for (std::size_t style = 0; style < m_table.styleButtons.size(); ++style)
    mfc::DDX_Control(dx, m_table.styleButtons[style], m_styleButtons[style]);
  mfc::DDX_Control(dx, m_table.traceModeList, m_traceModeList);
}

bool DeformToolView::OnInitDialog() {
  if (!ToolViewController::OnInitDialog()) return false;
  FillComboBox();
  m_numbers.emplace(*this, [this]() -> ParamsHeader& { return Record(); }, m_table.rows, m_table.numbers,
                    NumberFields::Hooks{});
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

void DeformToolView::UpdateTraceControls() {
  const bool followDrag = LoadField(Record(), RowOfTableControl(m_table.traceModeList)) == double{kTraceFollowDrag};
  const bool on = LoadField(Record(), RowOfTableControl(m_table.traceBox)) != 0;
  ShowTraceRow(*m_numbers, followDrag, on, m_table.intervalEdit, m_table.stepsEdit);
  m_traceModeList.EnableWindow(on);
}

void DeformToolView::UpdateControls(int32_t) {
  GuardedHandler([&] {
    const ParamsHeader& record = Record();
    m_traceModeList.SetCurSel(static_cast<int32_t>(LoadField(record, RowOfTableControl(m_table.traceModeList))));
    ShowStyle(static_cast<int32_t>(LoadField(record, m_table.rows.front())));
    for (const RecordKey& row : m_table.rows)
      if (row.type == RecordBool && row.control != 0) CheckDlgButton(row.control, Checked(LoadField(record, row) != 0));
    m_numbers->ShowAll();
    UpdateTraceControls();
  });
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
  if (m_numbers && m_numbers->OnCommand(wp)) return true;
  if (code == win::combo_box::SelectionChange && id == m_table.traceModeList) {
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
  return (m_numbers && m_numbers->OnNotify(lp, result)) || ToolViewController::OnNotify(wp, lp, result);
}

}  // namespace kaleidon
