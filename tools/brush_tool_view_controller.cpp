/*
 * Builds the option panels of the craft and broom tools from one controller class, the two
 * differing only in the layout of control ids, bitmaps and record rows passed in. Once the dialog
 * exists, OnInitDialog fills the two lists and creates the number and choice field helpers over
 * the tool's current record. Window messages go to those helpers first and then to the base view.
 * A change to the mode, the trace box or the trace mode goes through ChoiceStored, which may
 * rewrite the trace mode and then works out again which trace rows are shown and enabled.
 */
#include "tools/brush_tool_view_controller.h"

#include <string>

#include "platform/win/text.h"
#include "presets/records/tools.h"
#include "tools/broom_tool.h"
#include "tools/craft_tool.h"
#include "tools/trace.h"
#include "ui/view_controller.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

// Five resistance choices, listed as "1" to "5" at list indices 0 to 4.
constexpr int16_t kResistanceCount = 5;

// Each number field pairs an edit with its label, and rows gives the record keys that the fields
// bind their controls to.
constexpr BrushViewLayout kCraftLayout{
    .dialogId = 651, .modeButtons = {1040, 1041, 1042, 1043}, .modeBitmaps = {635, 636, 637, 638},
    .resistanceList = 1045, .traceBox = 1044, .traceModeList = 1046,
    .interval = {.edit = 1048, .label = 1053}, .steps = {.edit = 1049, .label = 1054}, .rows = CraftToolParamKeys};
constexpr BrushViewLayout kBroomLayout{
    .dialogId = 653, .modeButtons = {1023, 1024, 1025, 1026}, .modeBitmaps = {639, 641, 642, 643},
    .resistanceList = 1029, .traceBox = 1028, .traceModeList = 1030,
    .interval = {.edit = 1032, .label = 1037}, .steps = {.edit = 1033, .label = 1038}, .rows = BroomToolParamKeys};

}  // namespace

// The view keeps a reference to its layout, so the layouts are namespace constants that outlive
// every view.
ToolViewController* NewCraftToolView(mfc::CWnd* parent, ToolCtrlr* controller) {
  return new BrushToolViewController(kCraftLayout, parent, controller);
}

ToolViewController* NewBroomToolView(mfc::CWnd* parent, ToolCtrlr* controller) {
  return new BrushToolViewController(kBroomLayout, parent, controller);
}

// Create runs inside the constructor, so the dialog and its OnInitDialog exist before the new view
// is returned.
BrushToolViewController::BrushToolViewController(const BrushViewLayout& layout, mfc::CWnd* parent,
                                                 ToolCtrlr* controller)
    : ToolViewController(layout.dialogId, parent, controller), m_layout(layout) {
  Create(layout.dialogId, parent);
}

void BrushToolViewController::DoDataExchange(mfc::CDataExchange* dx) {
  ToolViewController::DoDataExchange(dx);
  // Binds the four mode buttons and both lists by id; FillComboBox and the button pictures in
  // OnInitDialog use these bound members.
  for (int k = 0; k < 4; ++k) mfc::DDX_Control(dx, m_layout.modeButtons[k], m_modeButtons[k]);
  mfc::DDX_Control(dx, m_layout.resistanceList, m_resistanceList);
  mfc::DDX_Control(dx, m_layout.traceModeList, m_traceModeList);
}

bool BrushToolViewController::OnInitDialog() {
  if (!ToolViewController::OnInitDialog()) return false;
  FillComboBox();
  const NumberField labels[] = {m_layout.interval, m_layout.steps};
  // The lambda reads the controller's current record at each call instead of holding one record,
  // so the fields follow the controller when its record changes.
  const auto record = [this]() -> ParamsHeader& { return Record(); };
  m_numbers.emplace(*this, record, m_layout.rows(), labels, NumberFields::Hooks{});
  m_choices.emplace(*this, record, m_layout.rows(),
                    ChoiceFields::Hooks{.changed = [this](const ChoiceChange& change) { ChoiceStored(change); }});
  for (int k = 0; k < 4; ++k) ShowButtonPicture(m_modeButtons[k], m_layout.modeBitmaps[k]);
  return true;
}

void BrushToolViewController::FillComboBox() {
  // Entries are inserted in order, so list index 0 shows "1" and index 4 shows "5".
  for (int16_t i = 0; i < kResistanceCount; ++i)
    m_resistanceList.InsertString(i, win::utf16(std::to_string(i + 1).c_str()));
  for (int16_t mode = 0; mode < kTraceModeCount; ++mode)
    m_traceModeList.InsertString(mode, win::utf16(kTraceModeTexts[mode]));
}

void BrushToolViewController::UpdateTraceControls() {
  // The mode is read from the first mode button, which holds the mode row.
  const bool on = m_choices->Kept(m_layout.traceBox) != 0;
  const bool sweep = static_cast<int32_t>(m_choices->Kept(m_layout.modeButtons[0])) == kBrushSweep;
  // For example, move mode with trace mode 3 selected shows the steps row, while sweep shows the
  // interval row whatever the list holds.
  const bool intervalRow = sweep || m_traceModeList.GetCurSel() == kTraceFollowDrag;
  ShowTraceRow(*m_numbers, intervalRow, on, m_layout.interval.edit, m_layout.steps.edit);
  // Under sweep the list is disabled, because ChoiceStored has already set it to follow the drag.
  m_traceModeList.EnableWindow(on && !sweep);
}

void BrushToolViewController::UpdateControls(int32_t) {
  GuardedHandler([&] {
    // The fields are shown first, because UpdateTraceControls reads the list selection that
    // ShowAll sets.
    m_choices->ShowAll();
    m_numbers->ShowAll();
    UpdateTraceControls();
  });
}

void BrushToolViewController::ChoiceStored(const ChoiceChange& change) {
  const int32_t control = change.row.control;
  // Choosing sweep stores follow-drag in the trace mode row and redisplays the list, so the record
  // and the list agree before UpdateTraceControls reads the selection.
  if (control == m_layout.modeButtons[0] && static_cast<int32_t>(change.kept) == kBrushSweep) {
    StoreAdmitted(Record(), *m_choices->RowOf(m_layout.traceModeList), kTraceFollowDrag);
    m_choices->Show(m_layout.traceModeList);
  }
  // Only ticking the box shows the warning; unticking it does not.
  if (control == m_layout.traceBox && change.kept != 0) GuardedHandler([] { ShowTraceWarning(); });
  if (control == m_layout.modeButtons[0] || control == m_layout.traceBox || control == m_layout.traceModeList)
    UpdateTraceControls();
}

bool BrushToolViewController::OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) {
  // The short-circuit keeps a message that the fields handled away from the base view.
  return OfferToFields(m_numbers, m_choices, message, wp, lp, result) ||
         ToolViewController::OnWndMsg(message, wp, lp, result);
}

}  // namespace kaleidon
