#include "filters/tiling_pg_view_controller.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "filters/pg_ctrlr.h"
#include "filters/tiling_pg_ctrlr.h"
#include "platform/win/text.h"
#include "ui/window_utilities.h"

namespace kaleidon {

constexpr int32_t kTilingDialogId = 661;

// The ids of dialog 661 the view names itself (the rows and the template give the other fields).
enum TilingControl : int32_t {
  kSpacingModeList = 1536,
  kRelativeHEdit = 1528,
  kRelativeVEdit = 1530,
  kAbsoluteHEdit = 1532,
  kAbsoluteVEdit = 1534,
  kStretchMinEdit = 1864,
  kStretchMaxEdit = 1866,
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

// The gaps, as percentages (up to 20000 % either way), then as lengths; only the
// pair of the mode chosen is shown.
constexpr NumberField kSpacingFields[] = {{.edit = kRelativeHEdit, .unit = 0},
                                          {.edit = kRelativeVEdit, .unit = 0},
                                          {.edit = kAbsoluteHEdit, .unit = 1},
                                          {.edit = kAbsoluteVEdit, .unit = 1}};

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
constexpr double kPointLimit = 16383;

bool IsAbsolute(int32_t edit) { return edit == kAbsoluteHEdit || edit == kAbsoluteVEdit; }
bool IsHorizontalSpacing(int32_t edit) { return edit == kRelativeHEdit || edit == kAbsoluteHEdit; }

FieldNumber SpacingForm(int32_t edit) {
  return IsAbsolute(edit) ? FieldNumber{Shown::kPoints, -kPointLimit, kPointLimit, 1, 4}
                          : FieldNumber{Shown::kPercent, -200, 200, 1, 3};
}

}  // namespace

TilingPGViewController::TilingPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGNumberFieldsView(kTilingDialogId, parent, controller, TilingParamKeys(), kSpacingFields) {
  Create(kTilingDialogId, parent);
}

TilingPGParams& TilingPGViewController::Params() const {
  return static_cast<TilingPGCtrlr*>(m_controller)->Params();
}

void TilingPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGNumberFieldsView::DoDataExchange(dx);
  mfc::DDX_Control(dx, kSpacingModeList, m_spacingModeList);
}

bool TilingPGViewController::OnInitDialog() {
  if (!PGNumberFieldsView::OnInitDialog()) return false;
  FillComboBox();
  return true;
}

void TilingPGViewController::FillComboBox() {
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kSpacingModeNames)); ++i)
    m_spacingModeList.InsertString(i, win::utf16(kSpacingModeNames[i]));
}

FieldNumber TilingPGViewController::NumberOf(const NumberField& field) const {
  R& b = Params();
  if (NumberFieldOfEdit(kSpacingFields, field.edit) != nullptr)
    return SpacingForm(field.edit).In(IsHorizontalSpacing(field.edit) ? b.spacingH : b.spacingV);
  FieldNumber number = PGNumberFieldsView::NumberOf(field);
  // Each end of the random stretch is held by the other one, and both by the panel's range.
  if (field.edit == kStretchMinEdit) number.high = std::clamp(b.randomScaleMax, number.low, number.high);
  if (field.edit == kStretchMaxEdit) number.low = std::clamp(b.randomScaleMin, number.low, number.high);
  return number;
}

void TilingPGViewController::UpdateControls(int32_t reason) {
  PGNumberFieldsView::UpdateControls(reason);
  GuardedHandler([&] {
    const R& b = Params();
    for (const Switch& s : kSwitches) {
      const bool on = s.value < 0 ? b.*s.field != 0 : b.*s.field == s.value;
      CheckDlgButton(s.control, on ? 1 : 0);
    }
    m_spacingModeList.SetCurSel(b.spacingMode);
    ShowUnitFields(b.spacingMode, true);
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

void TilingPGViewController::OnSpacingMode() {
  GuardedHandler([&] {
    const int32_t selection = m_spacingModeList.GetCurSel();
    R& b = Params();
    if (selection == b.spacingMode || selection < 0) return;
    // The gaps the fields of the mode being left show.
    double h = b.spacingH, v = b.spacingV;
    if (const std::vector<double> shown = UnitNumbersShown(b.spacingMode); shown.size() == 2) {
      h = shown[0];
      v = shown[1];
    }
    b.spacingMode = selection;
    const bool converted = ConvertTilingSpacing(selection, h, v) == sdk::kNoError;
    if (converted) {
      b.spacingH = h;
      b.spacingV = v;
      Update();
    }
    ShowUnitFields(selection, converted);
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
END_MESSAGE_MAP()

}  // namespace kaleidon
