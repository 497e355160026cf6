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

// The amount rows, shown with their lens type only, their sliders moved only as every field is
// shown again; the area's sliders move as their numbers are typed.
constexpr NumberField kNumbers[] = {
    {.edit = 1785, .follower = 1815, .label = 1784, .followerShowsChanges = false},
    {.edit = 1788, .follower = 1816, .label = 1787, .followerShowsChanges = false},
    {.edit = 1791, .follower = 1817, .label = 1790, .followerShowsChanges = false},
    {.edit = 1794, .label = 1793},
    {.edit = 1797, .label = 1796},
    {.edit = 1800, .label = 1799},
    {.edit = 1803, .follower = 1805},
    {.edit = 1806, .follower = 1808},
    {.edit = kWidthEdit, .follower = 1811},
    {.edit = kHeightEdit, .follower = 1814},
};
constexpr FollowerRange kFollowers[] = {
    {1815, -100, 100}, {1816, 100, 400}, {1817, -720, 720}, {1805, -100, 100, 5},
    {1808, -100, 100, 5}, {1811, 1, 200, 5}, {1814, 1, 200, 5},
};
// The lens type of each amount row (the first six fields).
constexpr int16_t kAmountRowTypes[] = {kLensFishEye, kLensMagnify, kLensTwirl, kLensTwirl, kLensTone, kLensTone};

constexpr DeformDialogTable kDialog{
    .firstStyleButton = kFirstLensTypeButton,
    .styleCount = kLensTypeCount,
    .styleBitmap = [](int32_t type) { return 631 + type; },
    .numbers = kNumbers,
    .followers = kFollowers,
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
  for (std::size_t k = 0; k < std::size(kAmountRowTypes); ++k)
    m_numbers->ShowField(*m_numbers->FieldOfEdit(kNumbers[k].edit), shown == kAmountRowTypes[k]);
  GetDlgItem(kLensGroupBox)->ShowWindow(shown == kLensTone ? win::Show::Show : win::Show::Hide);
}

void LensDialogController::NumberStored(const NumberField& field, double shown) {
  // With Shift held both sizes take the value.
  if ((field.edit != kWidthEdit && field.edit != kHeightEdit) || !win::isKeyDown(win::key::Shift)) return;
  LensEffectParams& p = Lens().working();
  p.sizeRatio = {shown / 100, shown / 100};
  for (const int32_t size : {kWidthEdit, kHeightEdit}) m_numbers->Show(*m_numbers->FieldOfEdit(size));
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
