#include "effects/lens_dialog.h"

#include "effects/lens_effect.h"
#include "platform/win/machine.h"
#include "ui/window_utilities.h"

namespace kaleidon {

namespace {

enum LensDialogControl : int32_t {
  kFirstLensTypeButton = 1780,  // type t is 1780 + t
  kLensGroupBox = 1802,
  kShowAreaBox = 1818,
  kLensTypeLabel = 1820,
  kWidthEdit = 1809,
  kHeightEdit = 1812,
};

// The fields; the amount rows show with their lens type only, and only the area's sliders move as
// their numbers are typed.
constexpr DeformNumberField kNumbers[] = {
    {.edit = 1785, .spin = 1786, .slider = 1815, .sliderLow = -100, .sliderHigh = 100, .sliderFollowsTyping = false,
     .label = 1784},
    {.edit = 1788, .spin = 1789, .slider = 1816, .sliderLow = 100, .sliderHigh = 400, .sliderFollowsTyping = false,
     .label = 1787},
    {.edit = 1791, .spin = 1792, .slider = 1817, .sliderLow = -720, .sliderHigh = 720, .sliderFollowsTyping = false,
     .label = 1790},
    {.edit = 1794, .spin = 1795, .label = 1793},
    {.edit = 1797, .spin = 1798, .label = 1796},
    {.edit = 1800, .spin = 1801, .label = 1799},
    {.edit = 1803, .spin = 1804, .slider = 1805, .sliderLow = -100, .sliderHigh = 100, .sliderPage = 5},
    {.edit = 1806, .spin = 1807, .slider = 1808, .sliderLow = -100, .sliderHigh = 100, .sliderPage = 5},
    {.edit = kWidthEdit, .spin = 1810, .slider = 1811, .sliderLow = 1, .sliderHigh = 200, .sliderPage = 5},
    {.edit = kHeightEdit, .spin = 1813, .slider = 1814, .sliderLow = 1, .sliderHigh = 200, .sliderPage = 5},
};
// The lens type of each amount row (the first six fields).
constexpr int16_t kAmountRowTypes[] = {kLensFishEye, kLensMagnify, kLensTwirl, kLensTwirl, kLensTone, kLensTone};

constexpr DeformDialogTable kDialog{
    .firstStyleButton = kFirstLensTypeButton,
    .styleCount = kLensTypeCount,
    .styleBitmap = [](int32_t type) { return 631 + type; },
    .numbers = kNumbers,
};

}  // namespace

LensDialogController::LensDialogController(LensEffectCtrlr& controller) : DeformDialogController(controller, kDialog) {}

LensEffectCtrlr& LensDialogController::Lens() const { return static_cast<LensEffectCtrlr&>(m_controller); }

bool LensDialogController::OnInitDialog() {
  if (!DeformDialogController::OnInitDialog()) return false;
  // The live result does not do the tone lens: its button is never offered.
  GetDlgItem(kFirstLensTypeButton + int32_t{kLensTone})->ShowWindow(win::Show::Hide);
  GetDlgItem(win::kIdOk)->EnableWindow(true);
  return true;
}

void LensDialogController::ShowStyle(int32_t type) {
  const int32_t shown = type >= 0 && type < kLensTypeCount ? type : kLensFishEye;
  DeformDialogController::ShowStyle(shown);
  SetWindowTextUtf8(GetDlgItem(kLensTypeLabel), kLensTypeLabels[shown]);
  for (std::size_t k = 0; k < std::size(kAmountRowTypes); ++k) ShowField(kNumbers[k], shown == kAmountRowTypes[k]);
  GetDlgItem(kLensGroupBox)->ShowWindow(shown == kLensTone ? win::Show::Show : win::Show::Hide);
}

void LensDialogController::NumberStored(const DeformNumberField& field, double shown) {
  // With Shift held both sizes take the value.
  if ((field.edit != kWidthEdit && field.edit != kHeightEdit) || !win::isKeyDown(win::key::Shift)) return;
  LensEffectParams& p = Lens().working();
  p.sizeRatio = {shown / 100, shown / 100};
  for (const DeformNumberField* size : {FieldOfEdit(kWidthEdit), FieldOfEdit(kHeightEdit)}) {
    ShowNumber(*size);
    SliderOf(*size).SetPos(SliderPosition(SliderOf(*size), shown));
  }
}

void LensDialogController::UpdateControls(int32_t reason) {
  DeformDialogController::UpdateControls(reason);
  CheckDlgButton(kShowAreaBox, Lens().showArea() ? win::button::Checked : win::button::Unchecked);
}

void LensDialogController::OnShowArea() { Lens().SetShowArea(IsDlgButtonChecked(kShowAreaBox) == win::button::Checked); }

BEGIN_MESSAGE_MAP(LensDialogController, DeformDialogController)
ON_BN_CLICKED(kShowAreaBox, &LensDialogController::OnShowArea)
END_MESSAGE_MAP()

}  // namespace kaleidon
