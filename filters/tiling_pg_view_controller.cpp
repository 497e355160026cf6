#include "filters/tiling_pg_view_controller.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "filters/pg_ctrlr.h"
#include "filters/tiling_pg_ctrlr.h"
#include "platform/win/text.h"
#include "ui/typed_number.h"
#include "ui/window_utilities.h"

namespace kaleidon {

constexpr int32_t kTilingDialogId = 661;

// Control ids of dialog 661.
enum TilingControl : int32_t {
  kSpacingModeList = 1536,
  kRelativeHEdit = 1528,
  kRelativeHSpin = 1529,
  kRelativeVEdit = 1530,
  kRelativeVSpin = 1531,
  kAbsoluteHEdit = 1532,
  kAbsoluteHSpin = 1533,
  kAbsoluteVEdit = 1534,
  kAbsoluteVSpin = 1535,
  kStretchMinEdit = 1864,
  kStretchMinSpin = 1865,
  kStretchMaxEdit = 1866,
  kStretchMaxSpin = 1867,
  kCheckerboardBox = 1707,
  kSeedFixedBox = 1869,
  kHorizontalRadio = 1836,
  kVerticalRadio = 1837,
  kOffsetBox = 1863,
  kCumulativeBox = 1838,
  kStretchBox = 1868,
  kClipMaskBox = 1870,
  kNewSeedButton = 1948,
  kStackHUpRadio = 1546,
  kStackHDownRadio = 1547,
  kStackVUpRadio = 1839,
  kStackVDownRadio = 1840,
};

namespace {

using R = TilingPGParams;

constexpr NumberField kFields[] = {
    {1524, 1525}, {1526, 1527}, {1834, 1835}, {1890, 1895}, {1891, 1896}, {1892, 1897},
    {1893, 1898}, {1894, 1899}, {1537, 1538}, {1539, 1540}, {1542, 1543}, {1544, 1545},
};

// The boxes and the first radio button of each pair, with their fields.
struct Switch {
  int32_t control;
  int32_t R::*field;
  int32_t value;  // stored when clicked; a box stores its state instead (-1)
};
constexpr Switch kSwitches[] = {
    {kCheckerboardBox, &R::checkerboard, -1},   {kSeedFixedBox, &R::seedFixed, -1},
    {kOffsetBox, &R::offsetOn, -1},             {kCumulativeBox, &R::cumulativeOffset, -1},
    {kStretchBox, &R::randomScaleOn, -1},       {kClipMaskBox, &R::clipMask, -1},
    {1872, &R::jitterOffsetHOn, -1},            {1876, &R::jitterOffsetVOn, -1},
    {1877, &R::jitterSizeHOn, -1},              {1878, &R::jitterSizeVOn, -1},
    {1879, &R::jitterAngleOn, -1},              {1871, &R::scaleHOn, -1},
    {1873, &R::scaleVOn, -1},                   {1541, &R::resizeSpacing, -1},
    {1874, &R::rotationHOn, -1},                {1875, &R::rotationVOn, -1},
    {kHorizontalRadio, &R::offsetDirection, 0}, {kVerticalRadio, &R::offsetDirection, 1},
    {kStackHUpRadio, &R::stackingH, 0},         {kStackHDownRadio, &R::stackingH, 1},
    {kStackVUpRadio, &R::stackingV, 0},         {kStackVDownRadio, &R::stackingV, 1},
};

constexpr const char* kSpacingModeNames[] = {"相対スペース(%):", "絶対スペース:"};
constexpr int32_t kRelativeControls[] = {kRelativeHEdit, kRelativeHSpin, kRelativeVEdit, kRelativeVSpin};
constexpr int32_t kAbsoluteControls[] = {kAbsoluteHEdit, kAbsoluteHSpin, kAbsoluteVEdit, kAbsoluteVSpin};
constexpr int32_t kOwnSpins[] = {kRelativeHSpin, kRelativeVSpin, kAbsoluteHSpin,
                                 kAbsoluteVSpin, kStretchMinSpin, kStretchMaxSpin};

constexpr double kPercentLimit = 20000;
constexpr double kPointLimit = 16383;
constexpr int32_t kPercentDigits = 3;
constexpr int32_t kLengthDigits = 4;

bool IsAbsolute(int32_t edit) { return edit == kAbsoluteHEdit || edit == kAbsoluteVEdit; }
bool IsHorizontalSpacing(int32_t edit) { return edit == kRelativeHEdit || edit == kAbsoluteHEdit; }

}  // namespace

TilingPGViewController::TilingPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGNumberFieldsView(kTilingDialogId, parent, controller, TilingParamKeys(), kFields, 0) {
  Create(kTilingDialogId, parent);
}

TilingPGParams& TilingPGViewController::Params() const {
  return static_cast<TilingPGCtrlr*>(m_controller)->Params();
}

void TilingPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGNumberFieldsView::DoDataExchange(dx);
  mfc::DDX_Control(dx, kSpacingModeList, m_spacingModeList);
  for (std::size_t i = 0; i < std::size(kOwnSpins); ++i) mfc::DDX_Control(dx, kOwnSpins[i], m_ownSpins[i]);
}

bool TilingPGViewController::OnInitDialog() {
  if (!PGNumberFieldsView::OnInitDialog()) return false;
  FillComboBox();
  for (mfc::CSpinButtonCtrl& spin : m_ownSpins) MakeStepSpin(&spin);
  return true;
}

void TilingPGViewController::FillComboBox() {
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kSpacingModeNames)); ++i)
    m_spacingModeList.InsertString(i, win::utf16(kSpacingModeNames[i]));
}

void TilingPGViewController::ShowSpacingFields(int32_t mode, const double* h, const double* v) {
  const win::Show relative = mode == 0 ? win::Show::Show : win::Show::Hide;
  const win::Show absolute = mode == 1 ? win::Show::Show : win::Show::Hide;
  for (const int32_t id : kRelativeControls) GetDlgItem(id)->ShowWindow(relative);
  for (const int32_t id : kAbsoluteControls) GetDlgItem(id)->ShowWindow(absolute);
  if (h == nullptr || v == nullptr) return;
  if (mode == 0) {
    SetWindowTextReal(GetDlgItem(kRelativeHEdit), *h * 100, kPercentDigits);
    SetWindowTextReal(GetDlgItem(kRelativeVEdit), *v * 100, kPercentDigits);
  } else {
    SetEditTextRealUnits(GetDlgItem(kAbsoluteHEdit), *h, kLengthDigits);
    SetEditTextRealUnits(GetDlgItem(kAbsoluteVEdit), *v, kLengthDigits);
  }
}

void TilingPGViewController::UpdateControls(int32_t reason) {
  PGNumberFieldsView::UpdateControls(reason);
  GuardedPanelHandler([&] {
    const R& b = Params();
    for (const Switch& s : kSwitches) {
      const bool on = s.value < 0 ? b.*s.field != 0 : b.*s.field == s.value;
      CheckDlgButton(s.control, on ? 1 : 0);
    }
    for (const int32_t edit : {kStretchMinEdit, kStretchMaxEdit}) {
      const RecordKey& row = RowOf(edit);
      SetWindowTextReal(GetDlgItem(edit), ShownFromRecord(row.shown, LoadField(b.header, row)), row.digits);
    }
    m_spacingModeList.SetCurSel(b.spacingMode);
    ShowSpacingFields(b.spacingMode, &b.spacingH, &b.spacingV);
    GetDlgItem(kCumulativeBox)->EnableWindow(b.randomScaleOn == 0);
    GetDlgItem(kSeedFixedBox)->ShowWindow(win::Show::Hide);
  });
}

void TilingPGViewController::OnSwitch(int32_t control) {
  const auto found = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                  [&](const Switch& s) { return s.control == control; });
  if (found == std::end(kSwitches)) return;
  Params().*found->field = found->value < 0 ? (IsDlgButtonChecked(control) != 0 ? 1 : 0) : found->value;
  Update();
  if (control == kStretchBox) GetDlgItem(kCumulativeBox)->EnableWindow(Params().randomScaleOn == 0);
}

bool TilingPGViewController::ReadSpacing(int32_t edit, double* value) {
  mfc::CWnd* field = GetDlgItem(edit);
  if (IsAbsolute(edit)) return ReadLength(*field, -kPointLimit, kPointLimit, kLengthDigits, value);
  *value = std::clamp(FieldReal(*field), -kPercentLimit, kPercentLimit) / 100;
  return true;
}

void TilingPGViewController::OnSpacingKillFocus(int32_t edit) {
  GuardedPanelHandler([&] {
    double& field = IsHorizontalSpacing(edit) ? Params().spacingH : Params().spacingV;
    double value = field;
    const bool read = ReadSpacing(edit, &value);
    if (!IsAbsolute(edit)) SetWindowTextReal(GetDlgItem(edit), value * 100, kPercentDigits);
    if (!read) return;
    field = value;
    Update();
  });
}

void TilingPGViewController::OnSpacingSpin(int32_t spin, win::NotifyHeader* header, win::LResult* result) {
  *result = 0;
  const int32_t edit = spin - 1;
  const int32_t delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta;
  GuardedPanelHandler([&] {
    mfc::CWnd* field = GetDlgItem(edit);
    if (IsAbsolute(edit))
      StepLength(*field, delta, kLengthDigits);
    else
      SetWindowTextReal(field, FieldReal(*field) + delta, kPercentDigits);
  });
  OnSpacingKillFocus(edit);
}

void TilingPGViewController::ValidateStretch(int32_t edit) {
  R& b = Params();
  const RecordKey& row = RowOf(edit);
  const bool isMin = edit == kStretchMinEdit;
  // Each end is held by the other one, and both by the panel's range.
  const double other = std::clamp((isMin ? b.randomScaleMax : b.randomScaleMin) * 100, -kPercentLimit, kPercentLimit);
  const double low = isMin ? -kPercentLimit : other, high = isMin ? other : kPercentLimit;
  const double typed = std::clamp(FieldReal(*GetDlgItem(edit)), low, high);
  (isMin ? b.randomScaleMin : b.randomScaleMax) = typed / 100;
  Update();
  SetWindowTextReal(GetDlgItem(edit), typed, row.digits);
}

void TilingPGViewController::OnStretchKillFocus(int32_t edit) {
  GuardedPanelHandler([&] { ValidateStretch(edit); });
}

void TilingPGViewController::OnStretchSpin(int32_t spin, win::NotifyHeader* header, win::LResult* result) {
  *result = 0;
  const int32_t edit = spin - 1;
  const int32_t delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta;
  GuardedPanelHandler([&] {
    mfc::CWnd* field = GetDlgItem(edit);
    SetWindowTextReal(field, FieldReal(*field) + delta * RowOf(edit).step, RowOf(edit).digits);
    ValidateStretch(edit);
  });
}

void TilingPGViewController::OnSpacingMode() {
  GuardedPanelHandler([&] {
    const int32_t selection = m_spacingModeList.GetCurSel();
    R& b = Params();
    // The values shown in the mode being left.
    double h = b.spacingH, v = b.spacingV;
    if (selection == 1) {
      ReadSpacing(kRelativeHEdit, &h);
      ReadSpacing(kRelativeVEdit, &v);
    } else {
      ReadSpacing(kAbsoluteHEdit, &h);
      ReadSpacing(kAbsoluteVEdit, &v);
    }
    if (selection == b.spacingMode || selection < 0) return;
    b.spacingMode = selection;
    if (ConvertTilingSpacing(selection, h, v) == sdk::kNoError) {
      b.spacingH = h;
      b.spacingV = v;
      Update();
      ShowSpacingFields(selection, &h, &v);
    } else {
      ShowSpacingFields(selection, nullptr, nullptr);
    }
  });
}

void TilingPGViewController::OnNewSeed() {
  // Only a live update can use the new sequence; without one nothing changes.
  Params().seedFixed = 0;
  Update();
  Params().seedFixed = 1;
}

BEGIN_MESSAGE_MAP(TilingPGViewController, PGNumberFieldsView)
ON_CONTROL_RANGE(win::button::Clicked, 1541, 1541, &TilingPGViewController::OnSwitch)
ON_CONTROL_RANGE(win::button::Clicked, 1546, 1547, &TilingPGViewController::OnSwitch)
ON_CONTROL_RANGE(win::button::Clicked, 1707, 1707, &TilingPGViewController::OnSwitch)
ON_CONTROL_RANGE(win::button::Clicked, 1836, 1840, &TilingPGViewController::OnSwitch)
ON_CONTROL_RANGE(win::button::Clicked, 1863, 1879, &TilingPGViewController::OnSwitch)
ON_BN_CLICKED(kNewSeedButton, &TilingPGViewController::OnNewSeed)
ON_CBN_SELCHANGE(kSpacingModeList, &TilingPGViewController::OnSpacingMode)
ON_CONTROL_RANGE(win::edit::KillFocus, 1528, 1535, &TilingPGViewController::OnSpacingKillFocus)
ON_NOTIFY_RANGE(win::up_down::DeltaPosition, 1528, 1535, &TilingPGViewController::OnSpacingSpin)
ON_CONTROL_RANGE(win::edit::KillFocus, 1864, 1867, &TilingPGViewController::OnStretchKillFocus)
ON_NOTIFY_RANGE(win::up_down::DeltaPosition, 1864, 1867, &TilingPGViewController::OnStretchSpin)
END_MESSAGE_MAP()

}  // namespace kaleidon
