#include "tools/brush_tool_view_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/alerts.h"
#include "core/host_call.h"
#include "platform/win/text.h"
#include "tools/broom_tool.h"
#include "tools/craft_tool.h"
#include "tools/trace.h"
#include "presets/records/tools.h"
#include "ui/record_fields.h"
#include "ui/view_controller.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr int32_t kFirstControl = 1023;
constexpr int32_t kLastControl = 1054;
constexpr int16_t kResistanceCount = 5;

BrushRecordFields CraftFields(ToolCtrlr& controller) {
  CraftToolParams& p = static_cast<CraftToolCtrlr&>(controller).Params();
  return {.record = &p.header, .mode = &p.mode, .resistance = &p.resistance, .radius = &p.areaRadius, .perGroup = nullptr,
          .traceOn = &p.traceOn, .traceMode = &p.traceMode, .traceInterval = &p.traceInterval,
          .traceSteps = &p.traceSteps};
}

BrushRecordFields BroomFields(ToolCtrlr& controller) {
  BroomToolParams& p = static_cast<BroomToolCtrlr&>(controller).Params();
  return {.record = &p.header, .mode = &p.mode, .resistance = &p.resistance, .radius = &p.areaRadius, .perGroup = &p.perGroup,
          .traceOn = &p.traceOn, .traceMode = &p.traceMode, .traceInterval = &p.traceInterval,
          .traceSteps = &p.traceSteps};
}

constexpr BrushViewLayout kCraftLayout{
    .dialogId = 651, .modeButtons = {1040, 1041, 1042, 1043}, .modeBitmaps = {635, 636, 637, 638},
    .resistanceList = 1045, .perGroupBox = -1, .radiusEdit = 1047, .radiusSpin = 1050,
    .traceBox = 1044, .traceModeList = 1046,
    .intervalLabel = 1053, .intervalEdit = 1048, .intervalSpin = 1051,
    .stepsLabel = 1054, .stepsEdit = 1049, .stepsSpin = 1052,
    .fields = CraftFields, .rows = CraftToolParamKeys};
constexpr BrushViewLayout kBroomLayout{
    .dialogId = 653, .modeButtons = {1023, 1024, 1025, 1026}, .modeBitmaps = {639, 641, 642, 643},
    .resistanceList = 1029, .perGroupBox = 1027, .radiusEdit = 1031, .radiusSpin = 1034,
    .traceBox = 1028, .traceModeList = 1030,
    .intervalLabel = 1037, .intervalEdit = 1032, .intervalSpin = 1035,
    .stepsLabel = 1038, .stepsEdit = 1033, .stepsSpin = 1036,
    .fields = BroomFields, .rows = BroomToolParamKeys};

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
  if (m_layout.perGroupBox > 0) mfc::DDX_Control(dx, m_layout.perGroupBox, m_perGroupBox);
  mfc::DDX_Control(dx, m_layout.radiusEdit, m_radiusEdit);
  mfc::DDX_Control(dx, m_layout.radiusSpin, m_radiusSpin);
  mfc::DDX_Control(dx, m_layout.traceBox, m_traceBox);
  mfc::DDX_Control(dx, m_layout.traceModeList, m_traceModeList);
  mfc::DDX_Control(dx, m_layout.intervalLabel, m_intervalLabel);
  mfc::DDX_Control(dx, m_layout.intervalEdit, m_intervalEdit);
  mfc::DDX_Control(dx, m_layout.intervalSpin, m_intervalSpin);
  mfc::DDX_Control(dx, m_layout.stepsLabel, m_stepsLabel);
  mfc::DDX_Control(dx, m_layout.stepsEdit, m_stepsEdit);
  mfc::DDX_Control(dx, m_layout.stepsSpin, m_stepsSpin);
}

bool BrushToolViewController::OnInitDialog() {
  if (!ToolViewController::OnInitDialog()) return false;
  FillComboBox();
  for (mfc::CSpinButtonCtrl* spin : {&m_radiusSpin, &m_intervalSpin, &m_stepsSpin}) MakeStepSpin(spin);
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
  const BrushRecordFields f = Fields();
  const bool on = *f.traceOn != 0;
  const bool sweep = *f.mode == kBrushSweep;
  const bool intervalRow = sweep || m_traceModeList.GetCurSel() == kTraceFollowDrag;
  mfc::CWnd* const interval[] = {&m_intervalLabel, &m_intervalEdit, &m_intervalSpin};
  mfc::CWnd* const steps[] = {&m_stepsLabel, &m_stepsEdit, &m_stepsSpin};
  ShowTraceRow(intervalRow, on, interval, steps);
  m_traceModeList.EnableWindow(on && !sweep);
}

void BrushToolViewController::UpdateControls(int32_t) {
  GuardedHandler([&] {
    const BrushRecordFields f = Fields();
    SetModeButtons(*f.mode);
    m_resistanceList.SetCurSel(*f.resistance);
    if (f.perGroup != nullptr) m_perGroupBox.SetCheck(Checked(*f.perGroup != 0));
    m_traceBox.SetCheck(Checked(*f.traceOn != 0));
    m_traceModeList.SetCurSel(*f.traceMode);
    for (const int32_t edit : {m_layout.radiusEdit, m_layout.intervalEdit, m_layout.stepsEdit})
      ShowFieldNumber(*GetDlgItem(edit), *RowOfControl(m_layout.rows(), edit), 0, *f.record);
    UpdateTraceControls();
  });
}

void BrushToolViewController::OnClicked(int32_t id) {
  const BrushRecordFields f = Fields();
  for (int16_t k = 0; k < 4; ++k) {
    if (id != m_layout.modeButtons[k]) continue;
    SetModeButtons(k);
    *f.mode = k;
    if (k == kBrushSweep) {
      // A sweep is traced as it goes.
      m_traceModeList.SetCurSel(kTraceFollowDrag);
      *f.traceMode = kTraceFollowDrag;
    }
    UpdateTraceControls();
    return;
  }
  if (id == m_layout.perGroupBox && f.perGroup != nullptr) {
    *f.perGroup = m_perGroupBox.GetCheck() == win::button::Checked ? 1 : 0;
  } else if (id == m_layout.traceBox) {
    const bool ticked = m_traceBox.GetCheck() == win::button::Checked;
    if (ticked) GuardedHandler([] { ShowTraceWarning(); });
    *f.traceOn = ticked ? 1 : 0;
    UpdateTraceControls();
  }
}

void BrushToolViewController::OnSelectionChange(int32_t id) {
  const BrushRecordFields f = Fields();
  if (id == m_layout.resistanceList) {
    const int32_t index = m_resistanceList.GetCurSel();
    if (index >= 0 && index < kResistanceCount) *f.resistance = static_cast<int16_t>(index);
  } else if (id == m_layout.traceModeList) {
    const int32_t mode = m_traceModeList.GetCurSel();
    if (mode >= 0 && mode < kTraceModeCount) *f.traceMode = static_cast<int16_t>(mode);
    UpdateTraceControls();
  }
}

void BrushToolViewController::OnKillFocus(int32_t id) {
  if (id != m_layout.radiusEdit && id != m_layout.intervalEdit && id != m_layout.stepsEdit) return;
  GuardedHandler([&] { ReadFieldNumber(*GetDlgItem(id), *RowOfControl(m_layout.rows(), id), 0, *Fields().record); });
}

int32_t BrushToolViewController::EditOfSpin(int32_t spin) const {
  return spin == m_layout.radiusSpin     ? m_layout.radiusEdit
         : spin == m_layout.intervalSpin ? m_layout.intervalEdit
         : spin == m_layout.stepsSpin    ? m_layout.stepsEdit
                                         : 0;
}

void BrushToolViewController::OnSpin(int32_t id, win::NotifyHeader* header, win::LResult* result) {
  const auto* notify = reinterpret_cast<const win::UpDownNotify*>(header);
  *result = 0;
  const int32_t edit = EditOfSpin(id);
  if (edit == 0) return;
  GuardedHandler([&] { StepFieldNumber(*GetDlgItem(edit), *RowOfControl(m_layout.rows(), edit), notify->delta); });
  OnKillFocus(edit);
}

BEGIN_MESSAGE_MAP(BrushToolViewController, ToolViewController)
ON_CONTROL_RANGE(win::button::Clicked, kFirstControl, kLastControl, &BrushToolViewController::OnClicked)
ON_CONTROL_RANGE(win::combo_box::SelectionChange, kFirstControl, kLastControl,
                 &BrushToolViewController::OnSelectionChange)
ON_CONTROL_RANGE(win::edit::KillFocus, kFirstControl, kLastControl, &BrushToolViewController::OnKillFocus)
ON_NOTIFY_RANGE(win::up_down::DeltaPosition, kFirstControl, kLastControl, &BrushToolViewController::OnSpin)
END_MESSAGE_MAP()

}  // namespace kaleidon
