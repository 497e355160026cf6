#include "tools/rough_tool_view_controller.h"

#include "platform/win/text.h"
#include "presets/record_table.h"
#include "tools/rough_tool.h"
#include "tools/trace.h"
#include "ui/view_controller.h"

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
  kStepsLabel = 1278,
};

namespace {

constexpr const char* kRoughTraceTexts[] = {"片道を等速で", "片道を加速して", "片道を減速して",
                                            "往復を等速で", "往復を加速して", "往復を減速して"};
constexpr int32_t kRoughTraceModeCount = 6;
constexpr NumberField kStepsField[] = {{.edit = kStepsEdit, .label = kStepsLabel}};

uint32_t Checked(bool on) { return on ? win::button::Checked : win::button::Unchecked; }

// The row of the rough record whose control this is (the line kind's: its first button).
const RecordKey& RowOf(int32_t control) { return *RowOfControl(RoughToolParamKeys(), control); }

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
  mfc::DDX_Control(dx, kTraceModeList, m_traceModeList);
}

bool RoughToolViewController::OnInitDialog() {
  if (!ToolViewController::OnInitDialog()) return false;
  FillComboBox();
  m_numbers.emplace(*this, [this]() -> ParamsHeader& { return Params().header; }, RoughToolParamKeys(), kStepsField,
                    NumberFields::Hooks{});
  return true;
}

void RoughToolViewController::FillComboBox() {
  for (int32_t mode = 0; mode < kRoughTraceModeCount; ++mode)
    m_traceModeList.InsertString(mode, win::utf16(kRoughTraceTexts[mode]));
}

void RoughToolViewController::UpdateTraceControls() {
  const bool on = Params().traceOn != 0;
  m_traceModeList.EnableWindow(on);
  m_numbers->Enable(*m_numbers->FieldOfEdit(kStepsEdit), on);
  GetDlgItem(kRandomBox)->EnableWindow(on);
}

void RoughToolViewController::UpdateControls(int32_t) {
  GuardedHandler([&] {
    const RoughToolParams& p = Params();
    CheckRadioButton(kPolylineButton, kCurveButton, kPolylineButton + p.lineMode);
    m_numbers->ShowAll();
    CheckDlgButton(kTraceBox, Checked(p.traceOn != 0));
    m_traceModeList.SetCurSel(p.traceMode);
    CheckDlgButton(kRandomBox, Checked(p.changeRandomSequence != 0));
    UpdateTraceControls();
  });
}

void RoughToolViewController::OnLineMode(int32_t id) {
  StoreAdmitted(Params().header, RowOf(kPolylineButton), id - kPolylineButton);
  CheckRadioButton(kPolylineButton, kCurveButton, id);
}

void RoughToolViewController::OnTrace() {
  const bool ticked = IsDlgButtonChecked(kTraceBox) == win::button::Checked;
  if (ticked) GuardedHandler([] { ShowTraceWarning(); });
  StoreAdmitted(Params().header, RowOf(kTraceBox), ticked ? 1 : 0);
  UpdateTraceControls();
}

void RoughToolViewController::OnTraceMode() {
  const int32_t mode = m_traceModeList.GetCurSel();
  if (mode >= 0 && mode < kRoughTraceModeCount) StoreAdmitted(Params().header, RowOf(kTraceModeList), mode);
  UpdateTraceControls();
}

void RoughToolViewController::OnChangeRandomSequence() {
  StoreAdmitted(Params().header, RowOf(kRandomBox), IsDlgButtonChecked(kRandomBox) == win::button::Checked ? 1 : 0);
}

bool RoughToolViewController::OnCommand(win::WParam wp, win::LParam lp) {
  return (m_numbers && m_numbers->OnCommand(wp)) || ToolViewController::OnCommand(wp, lp);
}

bool RoughToolViewController::OnNotify(win::WParam wp, win::LParam lp, win::LResult* result) {
  return (m_numbers && m_numbers->OnNotify(lp, result)) || ToolViewController::OnNotify(wp, lp, result);
}

BEGIN_MESSAGE_MAP(RoughToolViewController, ToolViewController)
ON_CONTROL_RANGE(win::button::Clicked, kPolylineButton, kCurveButton, &RoughToolViewController::OnLineMode)
ON_BN_CLICKED(kTraceBox, &RoughToolViewController::OnTrace)
ON_BN_CLICKED(kRandomBox, &RoughToolViewController::OnChangeRandomSequence)
ON_CBN_SELCHANGE(kTraceModeList, &RoughToolViewController::OnTraceMode)
END_MESSAGE_MAP()

}  // namespace kaleidon
