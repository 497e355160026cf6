/*
 * Builds and runs a deform tool's option dialog from a DeformToolTable, which supplies the dialog
 * id, record rows, style button ids and bitmaps, number labels and trace control ids. OnInitDialog
 * fills the trace mode list, then makes the NumberFields and ChoiceFields over the controller's
 * current record and paints the style buttons. UpdateControls later shows the whole record through
 * them. A style button click is caught in OnCommand and stored in the record's first row. A change
 * to the trace box or trace mode list refreshes the trace rows.
 */
#include "tools/deform_tool_view.h"

#include <algorithm>
#include <cmath>

#include "platform/win/text.h"
#include "tools/trace.h"
#include "ui/view_controller.h"
#include "ui/window_utilities.h"

namespace kaleidon {

DeformToolView* DeformToolView::Make(mfc::CWnd* parent, ToolCtrlr* controller, const DeformToolTable& table) {
  auto* view = new DeformToolView(parent, controller, table);
  view->Create(table.dialogId, parent);
  return view;
}

// One bitmap button per style id; the array index is the style number that ShowStyle and OnCommand
// use.
DeformToolView::DeformToolView(mfc::CWnd* parent, ToolCtrlr* controller, const DeformToolTable& table)
    : ToolViewController(table.dialogId, parent, controller),
      m_table(table),
      m_styleButtons(std::make_unique<ZBTBitmapButton[]>(table.styleButtons.size())) {}

void DeformToolView::DoDataExchange(mfc::CDataExchange* dx) {
  ToolViewController::DoDataExchange(dx);
  // Each id is bound to the button at the same index, so the table's order defines the style
  // numbers.
  for (std::size_t style = 0; style < m_table.styleButtons.size(); ++style)
    mfc::DDX_Control(dx, m_table.styleButtons[style], m_styleButtons[style]);
  mfc::DDX_Control(dx, m_table.traceModeList, m_traceModeList);
}

bool DeformToolView::OnInitDialog() {
  if (!ToolViewController::OnInitDialog()) return false;
  FillComboBox();
  const auto record = [this]() -> ParamsHeader& { return Record(); };
  // The field sets get the record as a lambda that calls Record(), not as a reference taken now.
  m_numbers.emplace(*this, record, m_table.rows, m_table.numbers, NumberFields::Hooks{});
  m_choices.emplace(*this, record, m_table.rows,
                    ChoiceFields::Hooks{.changed = [this](const ChoiceChange& change) { ChoiceStored(change); }});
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
  // Kept returns stored values as doubles, so the follow-drag mode constant is compared as a
  // double.
  const bool followDrag = m_choices->Kept(m_table.traceModeList) == double{kTraceFollowDrag};
  const bool on = m_choices->Kept(m_table.traceBox) != 0;
  ShowTraceRow(*m_numbers, followDrag, on, m_table.intervalEdit, m_table.stepsEdit);
  m_traceModeList.EnableWindow(on);
}

void DeformToolView::UpdateControls(int32_t) {
  GuardedHandler([&] {
    // The first row holds the style as a number; it is truncated to an int before the buttons are
    // set.
    ShowStyle(static_cast<int32_t>(LoadField(Record(), m_table.rows.front())));
    m_choices->ShowAll();
    m_numbers->ShowAll();
    UpdateTraceControls();
  });
}

void DeformToolView::ChoiceStored(const ChoiceChange& change) {
  // The warning shows only when the box's kept value becomes non-zero, not when it is cleared.
  if (change.row.control == m_table.traceBox && change.kept != 0) GuardedHandler([] { ShowTraceWarning(); });
  if (change.row.control == m_table.traceBox || change.row.control == m_table.traceModeList) UpdateTraceControls();
}

bool DeformToolView::OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) {
  // The field sets see each message first; the base class gets it only when neither handles it.
  return OfferToFields(m_numbers, m_choices, message, wp, lp, result) ||
         ToolViewController::OnWndMsg(message, wp, lp, result);
}

bool DeformToolView::OnCommand(win::WParam wp, win::LParam lp) {
  const auto id = static_cast<int32_t>(win::lowWord(wp));
  const auto style = std::find(m_table.styleButtons.begin(), m_table.styleButtons.end(), id);
  // Only a click notification from a style id is taken here. For example, clicking the third id
  // presses button 2 and passes 2.0 to StoreAdmitted for the first row.
  if (win::highWord(wp) == win::button::Clicked && style != m_table.styleButtons.end()) {
    ShowStyle(static_cast<int32_t>(style - m_table.styleButtons.begin()));
    StoreAdmitted(Record(), m_table.rows.front(), static_cast<double>(style - m_table.styleButtons.begin()));
    return true;
  }
  return ToolViewController::OnCommand(wp, lp);
}

}  // namespace kaleidon
