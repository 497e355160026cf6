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

constexpr int32_t kFirstControl = 1023;
constexpr int32_t kLastControl = 1054;
constexpr int16_t kResistanceCount = 5;

constexpr BrushViewLayout kCraftLayout{
    .dialogId = 651, .modeButtons = {1040, 1041, 1042, 1043}, .modeBitmaps = {635, 636, 637, 638},
    .resistanceList = 1045, .perGroupBox = 0, .traceBox = 1044, .traceModeList = 1046,
    .interval = {.edit = 1048, .label = 1053}, .steps = {.edit = 1049, .label = 1054}, .rows = CraftToolParamKeys};
constexpr BrushViewLayout kBroomLayout{
    .dialogId = 653, .modeButtons = {1023, 1024, 1025, 1026}, .modeBitmaps = {639, 641, 642, 643},
    .resistanceList = 1029, .perGroupBox = 1027, .traceBox = 1028, .traceModeList = 1030,
    .interval = {.edit = 1032, .label = 1037}, .steps = {.edit = 1033, .label = 1038}, .rows = BroomToolParamKeys};

uint32_t Checked(bool on) { return on ? win::button::Checked : win::button::Unchecked; }

}  // namespace

ToolViewController* NewCraftToolView(mfc::CWnd* parent, ToolCtrlr* controller) {
  return new BrushToolViewController(kCraftLayout, parent, controller);
}

ToolViewController* NewBroomToolView(mfc::CWnd* parent, ToolCtrlr* controller) {
  return new BrushToolViewController(kBroomLayout, parent, controller);
}

BrushToolViewController::BrushToolViewController(const BrushViewLayout& layout, mfc::CWnd* parent,
                                                 ToolCtrlr* controller)
    : ToolViewController(layout.dialogId, parent, controller), m_layout(layout) {
  Create(layout.dialogId, parent);
}

void BrushToolViewController::DoDataExchange(mfc::CDataExchange* dx) {
  ToolViewController::DoDataExchange(dx);
  for (int k = 0; k < 4; ++k) mfc::DDX_Control(dx, m_layout.modeButtons[k], m_modeButtons[k]);
  mfc::DDX_Control(dx, m_layout.resistanceList, m_resistanceList);
  mfc::DDX_Control(dx, m_layout.traceModeList, m_traceModeList);
}

bool BrushToolViewController::OnInitDialog() {
  if (!ToolViewController::OnInitDialog()) return false;
  FillComboBox();
  const NumberField labels[] = {m_layout.interval, m_layout.steps};
  m_numbers.emplace(*this, [this]() -> ParamsHeader& { return Record(); }, m_layout.rows(), labels, NumberFields::Hooks{});
  for (int k = 0; k < 4; ++k) ShowButtonPicture(m_modeButtons[k], m_layout.modeBitmaps[k]);
  return true;
}

void BrushToolViewController::FillComboBox() {
  for (int16_t i = 0; i < kResistanceCount; ++i)
    m_resistanceList.InsertString(i, win::utf16(std::to_string(i + 1).c_str()));
  for (int16_t mode = 0; mode < kTraceModeCount; ++mode)
    m_traceModeList.InsertString(mode, win::utf16(kTraceModeTexts[mode]));
}

void BrushToolViewController::SetModeButtons(int16_t mode) {
  for (int16_t k = 0; k < 4; ++k) m_modeButtons[k].SetState(k == mode);
}

void BrushToolViewController::UpdateTraceControls() {
  const bool on = Load(m_layout.traceBox) != 0;
  const bool sweep = static_cast<int32_t>(Load(m_layout.modeButtons[0])) == kBrushSweep;
  const bool intervalRow = sweep || m_traceModeList.GetCurSel() == kTraceFollowDrag;
  ShowTraceRow(*m_numbers, intervalRow, on, m_layout.interval.edit, m_layout.steps.edit);
  m_traceModeList.EnableWindow(on && !sweep);
}

void BrushToolViewController::UpdateControls(int32_t) {
  GuardedHandler([&] {
    SetModeButtons(static_cast<int16_t>(Load(m_layout.modeButtons[0])));
    m_resistanceList.SetCurSel(static_cast<int32_t>(Load(m_layout.resistanceList)));
    if (m_layout.perGroupBox != 0) CheckDlgButton(m_layout.perGroupBox, Checked(Load(m_layout.perGroupBox) != 0));
    CheckDlgButton(m_layout.traceBox, Checked(Load(m_layout.traceBox) != 0));
    m_traceModeList.SetCurSel(static_cast<int32_t>(Load(m_layout.traceModeList)));
    m_numbers->ShowAll();
    UpdateTraceControls();
  });
}

void BrushToolViewController::OnClicked(int32_t id) {
  for (int16_t k = 0; k < 4; ++k) {
    if (id != m_layout.modeButtons[k]) continue;
    SetModeButtons(k);
    Store(m_layout.modeButtons[0], k);
    if (k == kBrushSweep) {
      // A sweep is traced as it goes.
      m_traceModeList.SetCurSel(kTraceFollowDrag);
      Store(m_layout.traceModeList, kTraceFollowDrag);
    }
    UpdateTraceControls();
    return;
  }
  const bool ticked = IsDlgButtonChecked(id) == win::button::Checked;
  if (id == m_layout.perGroupBox && id != 0) {
    Store(id, ticked ? 1 : 0);
  } else if (id == m_layout.traceBox) {
    if (ticked) GuardedHandler([] { ShowTraceWarning(); });
    Store(id, ticked ? 1 : 0);
    UpdateTraceControls();
  }
}

void BrushToolViewController::OnSelectionChange(int32_t id) {
  if (id == m_layout.resistanceList) {
    const int32_t index = m_resistanceList.GetCurSel();
    if (index >= 0 && index < kResistanceCount) Store(id, index);
  } else if (id == m_layout.traceModeList) {
    const int32_t mode = m_traceModeList.GetCurSel();
    if (mode >= 0 && mode < kTraceModeCount) Store(id, mode);
    UpdateTraceControls();
  }
}

bool BrushToolViewController::OnCommand(win::WParam wp, win::LParam lp) {
  return (m_numbers && m_numbers->OnCommand(wp)) || ToolViewController::OnCommand(wp, lp);
}

bool BrushToolViewController::OnNotify(win::WParam wp, win::LParam lp, win::LResult* result) {
  return (m_numbers && m_numbers->OnNotify(lp, result)) || ToolViewController::OnNotify(wp, lp, result);
}

BEGIN_MESSAGE_MAP(BrushToolViewController, ToolViewController)
ON_CONTROL_RANGE(win::button::Clicked, kFirstControl, kLastControl, &BrushToolViewController::OnClicked)
ON_CONTROL_RANGE(win::combo_box::SelectionChange, kFirstControl, kLastControl,
                 &BrushToolViewController::OnSelectionChange)
END_MESSAGE_MAP()

}  // namespace kaleidon
