#include "tools/lens_tool_view_controller.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/alerts.h"
#include "core/host_call.h"
#include "platform/win/text.h"
#include "tools/lens_tool.h"
#include "tools/trace.h"
#include "ui/window_utilities.h"

namespace kaleidon {

constexpr int32_t kLensDialogId = 650;

// Control ids of dialog 650.
enum LensControl : int32_t {
  kFirstTypeButton = 1062,  // types 0..3
  kPerGroupBox = 1066,
  kLensTraceBox = 1067,
  kLensTraceModeList = 1068,
  kFirstLensEdit = 1069,  // width, height, thickness, magnification, minimum h and v, interval, steps,
                          // twirl angle, cycle
  kFirstLensSpin = 1079,  // in the order of the edits
  kTypeLabel = 1095,
};

namespace {

// The place of each field in the runs of edits and spins.
enum LensField : int {
  kWidthField, kHeightField, kThicknessField, kMagnificationField, kMinHField, kMinVField,
  kIntervalField, kStepsField, kTwirlField, kCycleField,
};
constexpr int kLensFieldCount = 10;
// The labels of the fields (0: the row's label has no id).
constexpr int32_t kFieldLabels[kLensFieldCount] = {0, 0, 1089, 1090, 1091, 1092, 1093, 1094, 1096, 1097};
constexpr int32_t kFirstTypeBitmap = 631;

constexpr int32_t kAmountDigits = 3;
constexpr int32_t kLengthDigits = 4;

bool IsLengthField(int field) {
  return field == kWidthField || field == kHeightField || field == kIntervalField;
}
bool IsWholeField(int field) { return field == kStepsField || field == kCycleField; }

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

}  // namespace

LensToolViewController::LensToolViewController(mfc::CWnd* parent, ToolCtrlr* controller)
    : ToolViewController(kLensDialogId, parent, controller) {
  Create(kLensDialogId, parent);
}

LensToolParams& LensToolViewController::Params() const { return static_cast<LensToolCtrlr*>(m_controller)->Params(); }

void LensToolViewController::DoDataExchange(mfc::CDataExchange* dx) {
  ToolViewController::DoDataExchange(dx);
  for (int16_t type = 0; type < kLensTypeCount; ++type) mfc::DDX_Control(dx, kFirstTypeButton + type, m_typeButtons[type]);
  mfc::DDX_Control(dx, kTypeLabel, m_typeLabel);
  for (int field = 0; field < kLensFieldCount; ++field) {
    mfc::DDX_Control(dx, kFirstLensEdit + field, m_edits[field]);
    mfc::DDX_Control(dx, kFirstLensSpin + field, m_spins[field]);
    if (kFieldLabels[field] != 0) mfc::DDX_Control(dx, kFieldLabels[field], m_labels[field]);
  }
  mfc::DDX_Control(dx, kPerGroupBox, m_perGroupBox);
  mfc::DDX_Control(dx, kLensTraceBox, m_traceBox);
  mfc::DDX_Control(dx, kLensTraceModeList, m_traceModeList);
}

bool LensToolViewController::OnInitDialog() {
  if (!ToolViewController::OnInitDialog()) return false;
  FillComboBox();
  for (mfc::CSpinButtonCtrl& spin : m_spins) MakeStepSpin(spin);
  for (int16_t type = 0; type < kLensTypeCount; ++type) ShowButtonPicture(m_typeButtons[type], kFirstTypeBitmap + type);
  return true;
}

void LensToolViewController::FillComboBox() {
  for (int16_t mode = 0; mode < kTraceModeCount; ++mode)
    m_traceModeList.InsertString(mode, win::utf16(kTraceModeTexts[mode]));
}

void LensToolViewController::SetLensType(int16_t type) {
  const int16_t shown = type >= 0 && type < kLensTypeCount ? type : int16_t{kLensFishEye};
  for (int16_t t = 0; t < kLensTypeCount; ++t) m_typeButtons[t].SetState(t == shown);
  SetWindowTextUtf8(&m_typeLabel, kLensTypeLabels[shown]);
  const auto showRow = [&](int field, bool show) {
    const win::Show how = show ? win::Show::Show : win::Show::Hide;
    m_labels[field].ShowWindow(how);
    m_edits[field].ShowWindow(how);
    m_spins[field].ShowWindow(how);
  };
  showRow(kThicknessField, shown == kLensFishEye);
  showRow(kMagnificationField, shown == kLensMagnify);
  showRow(kTwirlField, shown == kLensTwirl);
  showRow(kCycleField, shown == kLensTwirl);
  showRow(kMinHField, shown == kLensTone);
  showRow(kMinVField, shown == kLensTone);
  m_perGroupBox.ShowWindow(shown == kLensTone ? win::Show::Show : win::Show::Hide);
}

void LensToolViewController::UpdateTraceControls() {
  const int32_t selection = m_traceModeList.GetCurSel();
  const bool followDrag = selection == kTraceFollowDrag;
  const bool on = m_traceBox.GetCheck() == win::button::Checked;
  for (int field : {kIntervalField, kStepsField}) {
    const bool show = (field == kIntervalField) == followDrag;
    for (mfc::CWnd* control : {static_cast<mfc::CWnd*>(&m_labels[field]), static_cast<mfc::CWnd*>(&m_edits[field]),
                               static_cast<mfc::CWnd*>(&m_spins[field])}) {
      control->ShowWindow(show ? win::Show::Show : win::Show::Hide);
      if (show) control->EnableWindow(on);
    }
  }
  m_traceModeList.EnableWindow(on);
}

void LensToolViewController::UpdateControls(int32_t) {
  GuardedHandler([&] {
    const LensToolParams& p = Params();
    m_traceModeList.SetCurSel(p.traceMode);
    SetLensType(p.lensType);
    m_traceBox.SetCheck(p.traceOn != 0 ? win::button::Checked : win::button::Unchecked);
    SetWindowTextReal(&m_edits[kThicknessField], p.thickness * 100, kAmountDigits);
    SetWindowTextReal(&m_edits[kMagnificationField], p.magnification * 100, kAmountDigits);
    SetWindowTextReal(&m_edits[kTwirlField], p.twirlAngle * kDegreesPerRadian, kAmountDigits);
    SetWindowTextInt(&m_edits[kCycleField], p.twirlCycle);
    SetWindowTextReal(&m_edits[kMinHField], p.minSize.h * 100, kAmountDigits);
    SetWindowTextReal(&m_edits[kMinVField], p.minSize.v * 100, kAmountDigits);
    m_perGroupBox.SetCheck(p.perGroup != 0 ? win::button::Checked : win::button::Unchecked);
    SetEditTextRealUnits(&m_edits[kWidthField], p.areaSize.h, kLengthDigits);
    SetEditTextRealUnits(&m_edits[kHeightField], p.areaSize.v, kLengthDigits);
    SetEditTextRealUnits(&m_edits[kIntervalField], p.traceInterval, kLengthDigits);
    SetWindowTextInt(&m_edits[kStepsField], TraceStepCount(p.traceSteps));
    UpdateTraceControls();
  });
}

template <int16_t type>
void LensToolViewController::OnTypeButton() {
  GuardedHandler([&] { SetLensType(type); });
  Params().lensType = type;
}

void LensToolViewController::OnPerGroup() {
  Params().perGroup = m_perGroupBox.GetCheck() == win::button::Checked ? 1 : 0;
}

void LensToolViewController::OnTrace() {
  const bool ticked = m_traceBox.GetCheck() == win::button::Checked;
  if (ticked) GuardedHandler([] { ShowTraceWarning(); });
  Params().traceOn = ticked ? 1 : 0;
  UpdateTraceControls();
}

void LensToolViewController::OnTraceMode() {
  const int32_t mode = m_traceModeList.GetCurSel();
  if (mode >= 0 && mode < kTraceModeCount) Params().traceMode = static_cast<int16_t>(mode);
  UpdateTraceControls();
}

// Reads, holds to its range, stores and shows again the field `field`.
void LensToolViewController::ReadEdit(int32_t field) {
  LensToolParams& p = Params();
  mfc::CEdit& edit = m_edits[field];
  // A percentage field: typed in percent, held to lo..hi percent, stored as a fraction.
  const auto percent = [&](double lo, double hi, double& stored) {
    const double shown = std::clamp(TypedNumber(edit), lo, hi);
    stored = shown / 100;
    SetWindowTextReal(&edit, shown, kAmountDigits);
  };
  switch (field) {
    case kWidthField: ReadLength(edit, kMinLensSize, kMaxLensSize, kLengthDigits, &p.areaSize.h); break;
    case kHeightField: ReadLength(edit, kMinLensSize, kMaxLensSize, kLengthDigits, &p.areaSize.v); break;
    case kIntervalField: ReadLength(edit, 1, 4000, kLengthDigits, &p.traceInterval); break;
    case kThicknessField: percent(-100, 100, p.thickness); break;
    case kMagnificationField: percent(100, kMaxMagnification * 100, p.magnification); break;
    case kMinHField: percent(0, 100, p.minSize.h); break;
    case kMinVField: percent(0, 100, p.minSize.v); break;
    case kTwirlField: {
      const double degrees = std::clamp(TypedNumber(edit), -36000.0, 36000.0);
      p.twirlAngle = degrees / kDegreesPerRadian;
      SetWindowTextReal(&edit, degrees, kAmountDigits);
      break;
    }
    case kCycleField: {
      p.twirlCycle = static_cast<int16_t>(ReadWholeNumber(edit, kMaxTwirlCycle));
      break;
    }
    case kStepsField: {
      p.traceSteps = ReadWholeNumber(edit, kMaxTraceSteps);
      break;
    }
    default: break;
  }
}

template <int32_t edit>
void LensToolViewController::OnEditKillFocus() {
  GuardedHandler([&] { ReadEdit(edit - kFirstLensEdit); });
}

template <int32_t spin>
void LensToolViewController::OnSpin(win::NotifyHeader* header, win::LResult* result) {
  const auto* notify = reinterpret_cast<const win::UpDownNotify*>(header);
  constexpr int field = spin - kFirstLensSpin;
  GuardedHandler([&] {
    mfc::CEdit& edit = m_edits[field];
    if (IsLengthField(field)) {
      StepLength(edit, notify->delta, kLengthDigits);
    } else if (IsWholeField(field)) {
      StepWholeNumber(edit, notify->delta);
    } else {
      SetWindowTextReal(&edit, TypedNumber(edit) + notify->delta, kAmountDigits);
    }
    ReadEdit(field);
  });
  *result = 0;
}

#define LensTypeHandler(type) \
  static_cast<void (LensToolViewController::*)()>(&LensToolViewController::OnTypeButton<type>)
#define LensEditHandler(k) \
  static_cast<void (LensToolViewController::*)()>(&LensToolViewController::OnEditKillFocus<kFirstLensEdit + k>)
#define LensSpinHandler(k)                                                          \
  static_cast<void (LensToolViewController::*)(win::NotifyHeader*, win::LResult*)>( \
      &LensToolViewController::OnSpin<kFirstLensSpin + k>)
#define LensFieldEntries(k)                                           \
  ON_EN_KILLFOCUS(kFirstLensEdit + k, LensEditHandler(k))             \
  ON_NOTIFY(win::up_down::DeltaPosition, kFirstLensSpin + k, LensSpinHandler(k))

BEGIN_MESSAGE_MAP(LensToolViewController, ToolViewController)
ON_BN_CLICKED(kFirstTypeButton + 0, LensTypeHandler(0))
ON_BN_CLICKED(kFirstTypeButton + 1, LensTypeHandler(1))
ON_BN_CLICKED(kFirstTypeButton + 2, LensTypeHandler(2))
ON_BN_CLICKED(kFirstTypeButton + 3, LensTypeHandler(3))
ON_BN_CLICKED(kPerGroupBox, &LensToolViewController::OnPerGroup)
ON_BN_CLICKED(kLensTraceBox, &LensToolViewController::OnTrace)
ON_CBN_SELCHANGE(kLensTraceModeList, &LensToolViewController::OnTraceMode)
LensFieldEntries(0)
LensFieldEntries(1)
LensFieldEntries(2)
LensFieldEntries(3)
LensFieldEntries(4)
LensFieldEntries(5)
LensFieldEntries(6)
LensFieldEntries(7)
LensFieldEntries(8)
LensFieldEntries(9)
END_MESSAGE_MAP()

#undef LensTypeHandler
#undef LensEditHandler
#undef LensSpinHandler
#undef LensFieldEntries

}  // namespace kaleidon
