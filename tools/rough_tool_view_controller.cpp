#include "tools/rough_tool_view_controller.h"

#include <algorithm>
#include <cmath>

#include "core/alerts.h"
#include "core/host_call.h"
#include "platform/win/text.h"
#include "tools/brush_tool_view_controller.h"
#include "tools/rough_tool.h"
#include "tools/trace.h"
#include "presets/record_table.h"
#include "presets/records/tools.h"
#include "ui/record_fields.h"
#include "ui/view_controller.h"
#include "ui/window_utilities.h"

namespace kaleidon {

constexpr int32_t kRoughDialogId = 652;

// Control ids of dialog 652.
enum RoughControl : int32_t {
  kTraceBox = 1269,
  kRandomBox = 1270,
  kTraceModeList = 1271,
  kRadiusEdit = 1272,
  kStepsEdit = 1273,
  kPolylineButton = 1274,
  kCurveButton = 1275,
  kRadiusSpin = 1276,
  kStepsSpin = 1277,
  kStepsLabel = 1278,
};

namespace {

constexpr const char* kRoughTraceTexts[] = {"片道を等速で", "片道を加速して", "片道を減速して",
                                            "往復を等速で", "往復を加速して", "往復を減速して"};
constexpr int32_t kRoughTraceModeCount = 6;

uint32_t Checked(bool on) { return on ? win::button::Checked : win::button::Unchecked; }

// The row of the rough record whose control the edit is.
const RecordKey& RowOf(int32_t edit) { return *RowOfControl(RoughToolParamKeys(), edit); }

}  // namespace

RoughToolViewController::RoughToolViewController(mfc::CWnd* parent, ToolCtrlr* controller)
    : ToolViewController(kRoughDialogId, parent, controller) {
  Create(kRoughDialogId, parent);
}

RoughToolParams& RoughToolViewController::Params() const {
  return static_cast<RoughToolCtrlr*>(m_controller)->Params();
}

void RoughToolViewController::DoDataExchange(mfc::CDataExchange* dx) {
  ToolViewController::DoDataExchange(dx);
  mfc::DDX_Control(dx, kPolylineButton, m_polylineButton);
  mfc::DDX_Control(dx, kCurveButton, m_curveButton);
  mfc::DDX_Control(dx, kTraceBox, m_traceBox);
  mfc::DDX_Control(dx, kRandomBox, m_randomBox);
  mfc::DDX_Control(dx, kTraceModeList, m_traceModeList);
  mfc::DDX_Control(dx, kRadiusEdit, m_radiusEdit);
  mfc::DDX_Control(dx, kStepsEdit, m_stepsEdit);
  mfc::DDX_Control(dx, kRadiusSpin, m_radiusSpin);
  mfc::DDX_Control(dx, kStepsSpin, m_stepsSpin);
  mfc::DDX_Control(dx, kStepsLabel, m_stepsLabel);
}

bool RoughToolViewController::OnInitDialog() {
  if (!ToolViewController::OnInitDialog()) return false;
  FillComboBox();
  for (mfc::CSpinButtonCtrl* spin : {&m_radiusSpin, &m_stepsSpin}) MakeStepSpin(spin);
  return true;
}

void RoughToolViewController::FillComboBox() {
  for (int32_t mode = 0; mode < kRoughTraceModeCount; ++mode)
    m_traceModeList.InsertString(mode, win::utf16(kRoughTraceTexts[mode]));
}

void RoughToolViewController::UpdateTraceControls() {
  const bool on = Params().traceOn != 0;
  for (mfc::CWnd* control : std::initializer_list<mfc::CWnd*>{&m_traceModeList, &m_stepsLabel, &m_stepsEdit,
                                                              &m_stepsSpin, &m_randomBox})
    control->EnableWindow(on);
}

void RoughToolViewController::UpdateControls(int32_t) {
  GuardedHandler([&] {
    const RoughToolParams& p = Params();
    m_polylineButton.SetCheck(Checked(p.lineMode == 0));
    m_curveButton.SetCheck(Checked(p.lineMode == 1));
    for (const int32_t edit : {kRadiusEdit, kStepsEdit}) ShowFieldNumber(*GetDlgItem(edit), RowOf(edit), 0, p.header);
    m_traceBox.SetCheck(Checked(p.traceOn != 0));
    m_traceModeList.SetCurSel(p.traceMode);
    m_randomBox.SetCheck(Checked(p.changeRandomSequence != 0));
    UpdateTraceControls();
  });
}

void RoughToolViewController::OnLineMode(int32_t id) {
  Params().lineMode = static_cast<int16_t>(id - kPolylineButton);
  m_polylineButton.SetCheck(Checked(id == kPolylineButton));
  m_curveButton.SetCheck(Checked(id == kCurveButton));
}

void RoughToolViewController::OnTrace() {
  const bool ticked = m_traceBox.GetCheck() == win::button::Checked;
  if (ticked) GuardedHandler([] { ShowTraceWarning(); });
  Params().traceOn = ticked ? 1 : 0;
  UpdateTraceControls();
}

void RoughToolViewController::OnTraceMode() {
  const int32_t mode = m_traceModeList.GetCurSel();
  if (mode >= 0 && mode < kRoughTraceModeCount) Params().traceMode = static_cast<int16_t>(mode);
  UpdateTraceControls();
}

void RoughToolViewController::OnChangeRandomSequence() {
  Params().changeRandomSequence = m_randomBox.GetCheck() == win::button::Checked ? 1 : 0;
}

void RoughToolViewController::ReadNumber(int32_t edit) {
  GuardedHandler([&] { ReadFieldNumber(*GetDlgItem(edit), RowOf(edit), 0, Params().header); });
}

void RoughToolViewController::OnRadiusKillFocus() { ReadNumber(kRadiusEdit); }

void RoughToolViewController::OnStepsKillFocus() { ReadNumber(kStepsEdit); }

void RoughToolViewController::OnSpin(int32_t id, win::NotifyHeader* header, win::LResult* result) {
  const auto* notify = reinterpret_cast<const win::UpDownNotify*>(header);
  *result = 0;
  const int32_t edit = id == kRadiusSpin ? kRadiusEdit : kStepsEdit;
  GuardedHandler([&] { StepFieldNumber(*GetDlgItem(edit), RowOf(edit), notify->delta); });
  ReadNumber(edit);
}

BEGIN_MESSAGE_MAP(RoughToolViewController, ToolViewController)
ON_CONTROL_RANGE(win::button::Clicked, kPolylineButton, kCurveButton, &RoughToolViewController::OnLineMode)
ON_BN_CLICKED(kTraceBox, &RoughToolViewController::OnTrace)
ON_BN_CLICKED(kRandomBox, &RoughToolViewController::OnChangeRandomSequence)
ON_CBN_SELCHANGE(kTraceModeList, &RoughToolViewController::OnTraceMode)
ON_EN_KILLFOCUS(kRadiusEdit, &RoughToolViewController::OnRadiusKillFocus)
ON_EN_KILLFOCUS(kStepsEdit, &RoughToolViewController::OnStepsKillFocus)
ON_NOTIFY_RANGE(win::up_down::DeltaPosition, kRadiusSpin, kStepsSpin, &RoughToolViewController::OnSpin)
END_MESSAGE_MAP()

}  // namespace kaleidon
