#include "effects/lens_dialog.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "effects/lens_effect.h"
#include "filters/pg_number_fields.h"
#include "platform/win/machine.h"
#include "platform/win/text.h"
#include "ui/window_utilities.h"

namespace kaleidon {

namespace {

enum LensDialogControl : int32_t {
  kFirstLensTypeButton = 1780,  // type t is 1780 + t
  kLastLensTypeButton = 1783,
  kLensGroupBox = 1802,
  kShowAreaBox = 1818,
  kLensTypeLabel = 1820,
  kInscribedRadio = 1822,
  kCircumscribedRadio = 1823,
};

// The fields in their order; each edit's spin is the next id.
enum LensDialogField : int {
  kThicknessField, kMagnificationField, kTwirlField, kCycleField, kMinHField, kMinVField,
  kOffsetHField, kOffsetVField, kWidthField, kHeightField,
};
constexpr int32_t kFieldEdits[] = {1785, 1788, 1791, 1794, 1797, 1800, 1803, 1806, 1809, 1812};
constexpr int32_t kFieldLabels[] = {1784, 1787, 1790, 1793, 1796, 1799, 0, 0, 0, 0};
constexpr int32_t kFieldSliders[] = {1815, 1816, 1817, 0, 0, 0, 1805, 1808, 1811, 1814};
struct SliderShape {
  int32_t low, high, page;
};
constexpr SliderShape kFieldSliderShapes[] = {{-100, 100, 1}, {100, 400, 1}, {-720, 720, 1}, {}, {}, {},
                                              {-100, 100, 5},  {-100, 100, 5}, {1, 200, 5},    {1, 200, 5}};

constexpr int FieldOfEdit(int32_t edit) {
  for (int k = 0; k < 10; ++k)
    if (kFieldEdits[k] == edit) return k;
  return -1;
}

constexpr char kLensDialogTitle[] = "KALEIDON6: レンズ 効果";
constexpr int32_t kLensDigits = 3;
constexpr int16_t kLensHelpRow = 10;
constexpr int32_t kFirstLensTypeBitmap = 631;
constexpr double kLensDegreesPerRadian = 180 / std::numbers::pi;

}  // namespace

LensDialogController::LensDialogController(LensEffectCtrlr& controller) : EffectDialogController(700, controller) {}

LensEffectParams& LensDialogController::Record() const {
  return static_cast<LensEffectCtrlr&>(m_controller).working();
}

void LensDialogController::DoDataExchange(mfc::CDataExchange* dx) {
  EffectDialogController::DoDataExchange(dx);
  for (int32_t type = 0; type < kLensTypeCount; ++type) mfc::DDX_Control(dx, kFirstLensTypeButton + type, m_typeButtons[type]);
  mfc::DDX_Control(dx, kLensTypeLabel, m_typeLabel);
  for (int k = 0; k < kFieldCount; ++k) {
    mfc::DDX_Control(dx, kFieldEdits[k], m_edits[k]);
    mfc::DDX_Control(dx, kFieldEdits[k] + 1, m_spins[k]);
    if (kFieldLabels[k] != 0) mfc::DDX_Control(dx, kFieldLabels[k], m_labels[k]);
    if (kFieldSliders[k] != 0) mfc::DDX_Control(dx, kFieldSliders[k], m_sliders[k]);
  }
  mfc::DDX_Control(dx, kLensGroupBox, m_groupBox);
  mfc::DDX_Control(dx, kShowAreaBox, m_showAreaBox);
}

bool LensDialogController::OnInitDialog() {
  if (!EffectDialogController::OnInitDialog()) return false;
  SetTitle(kLensDialogTitle);
  for (mfc::CSpinButtonCtrl& spin : m_spins) MakeStepSpin(spin);
  for (int32_t type = 0; type < kLensTypeCount; ++type) ShowButtonPicture(m_typeButtons[type], kFirstLensTypeBitmap + type);
  // The live result does not do the tone lens: its button is never offered.
  m_typeButtons[kLensTone].ShowWindow(win::Show::Hide);
  for (int k = 0; k < kFieldCount; ++k) {
    if (kFieldSliders[k] == 0) continue;
    m_sliders[k].SetRange(kFieldSliderShapes[k].low, kFieldSliderShapes[k].high);
    m_sliders[k].SetPageSize(kFieldSliderShapes[k].page);
  }
  UpdateControls(kEffectDialogOpened);
  ShowHelpTopic(kLensHelpRow);
  GetDlgItem(win::kIdOk)->EnableWindow(true);
  return true;
}

void LensDialogController::SetLensType(int32_t type) {
  const int32_t shown = type >= 0 && type < kLensTypeCount ? type : kLensFishEye;
  for (int32_t t = 0; t < kLensTypeCount; ++t) m_typeButtons[t].SetState(t == shown);
  SetWindowTextUtf8(&m_typeLabel, kLensTypeLabels[shown]);
  const auto showRow = [&](int k, bool show) {
    const win::Show how = show ? win::Show::Show : win::Show::Hide;
    m_labels[k].ShowWindow(how);
    m_edits[k].ShowWindow(how);
    m_spins[k].ShowWindow(how);
    if (kFieldSliders[k] != 0) m_sliders[k].ShowWindow(how);
  };
  showRow(kThicknessField, shown == kLensFishEye);
  showRow(kMagnificationField, shown == kLensMagnify);
  showRow(kTwirlField, shown == kLensTwirl);
  showRow(kCycleField, shown == kLensTwirl);
  showRow(kMinHField, shown == kLensTone);
  showRow(kMinVField, shown == kLensTone);
  m_groupBox.ShowWindow(shown == kLensTone ? win::Show::Show : win::Show::Hide);
}

void LensDialogController::UpdateControls(int32_t) {
  const LensEffectParams& p = Record();
  SetLensType(p.transform);
  const double shown[kFieldCount] = {p.fishEyeAmount * 100,   p.lupeAmount * 100,       p.twirlAmount * kLensDegreesPerRadian,
                                     double(p.twirlCycle),    p.opticalAmount.h * 100,  p.opticalAmount.v * 100,
                                     p.centerRatio.h * 100,   p.centerRatio.v * 100,    p.sizeRatio.h * 100,
                                     p.sizeRatio.v * 100};
  for (int k = 0; k < kFieldCount; ++k) {
    if (k == kCycleField)
      SetWindowTextInt(&m_edits[k], p.twirlCycle);
    else
      SetWindowTextReal(&m_edits[k], shown[k], kLensDigits);
    if (kFieldSliders[k] != 0) m_sliders[k].SetPos(SliderPosition(m_sliders[k], shown[k]));
  }
  m_groupBox.SetCheck(p.group_f != 0 ? win::button::Checked : win::button::Unchecked);
  CheckRadioButton(kInscribedRadio, kCircumscribedRadio, kInscribedRadio + (p.lensStyle == 1 ? 1 : 0));
  m_showAreaBox.SetCheck(static_cast<LensEffectCtrlr&>(m_controller).showArea() ? win::button::Checked
                                                                                : win::button::Unchecked);
}

void LensDialogController::OnTypeButton(int32_t id) {
  const int32_t type = id - kFirstLensTypeButton;
  SetLensType(type);
  Record().transform = type;
  Preview();
}

void LensDialogController::OnGroup() {
  Record().group_f = m_groupBox.GetCheck() == win::button::Checked ? 1 : 0;
  Preview();
}

void LensDialogController::OnStyle() {
  Record().lensStyle = GetCheckedRadioButton(kInscribedRadio, kCircumscribedRadio) == kCircumscribedRadio ? 1 : 0;
  Preview();
}

void LensDialogController::OnShowArea() {
  static_cast<LensEffectCtrlr&>(m_controller).SetShowArea(m_showAreaBox.GetCheck() == win::button::Checked);
}

void LensDialogController::OnHelp() { OnHelpClicked(kLensHelpRow); }

void LensDialogController::ReadField(int32_t k) {
  LensEffectParams& p = Record();
  mfc::CEdit& edit = m_edits[k];
  const double typed = TypedNumber(edit);
  double shown = typed;
  switch (k) {
    case kThicknessField: p.fishEyeAmount = (shown = std::clamp(typed, -100.0, 100.0)) / 100; break;
    case kMagnificationField: p.lupeAmount = (shown = std::clamp(typed, 100.0, kMaxMagnification * 100)) / 100; break;
    case kTwirlField: p.twirlAmount = (shown = std::clamp(typed, -36000.0, 36000.0)) / kLensDegreesPerRadian; break;
    case kCycleField: p.twirlCycle = static_cast<int32_t>(shown = std::clamp(std::trunc(typed), 1.0, double(kMaxTwirlCycle))); break;
    case kMinHField: p.opticalAmount.h = (shown = std::clamp(typed, 0.0, 100.0)) / 100; break;
    case kMinVField: p.opticalAmount.v = (shown = std::clamp(typed, 0.0, 100.0)) / 100; break;
    case kOffsetHField: p.centerRatio.h = (shown = std::clamp(typed, -20000.0, 20000.0)) / 100; break;
    case kOffsetVField: p.centerRatio.v = (shown = std::clamp(typed, -20000.0, 20000.0)) / 100; break;
    case kWidthField:
    case kHeightField: {
      shown = std::clamp(typed, 1.0, 20000.0);
      // With Shift held both sizes take the value.
      const bool both = win::isKeyDown(win::key::Shift);
      if (k == kWidthField || both) p.sizeRatio.h = shown / 100;
      if (k == kHeightField || both) p.sizeRatio.v = shown / 100;
      if (both) {
        for (const int other : {kWidthField, kHeightField}) {
          SetWindowTextReal(&m_edits[other], shown, kLensDigits);
          m_sliders[other].SetPos(SliderPosition(m_sliders[other], shown));
        }
      }
      break;
    }
    default: return;
  }
  Preview();
  if (k == kCycleField)
    SetWindowTextInt(&edit, static_cast<int32_t>(shown));
  else
    SetWindowTextReal(&edit, shown, kLensDigits);
  // Only the area's fields move their sliders as they are typed.
  if (k >= kOffsetHField) m_sliders[k].SetPos(SliderPosition(m_sliders[k], shown));
}

template <int32_t edit>
void LensDialogController::OnEditKillFocus() {
  ReadField(FieldOfEdit(edit));
}

template <int32_t spin>
void LensDialogController::OnSpin(win::NotifyHeader* header, win::LResult* result) {
  const auto* notify = reinterpret_cast<const win::UpDownNotify*>(header);
  constexpr int k = FieldOfEdit(spin - 1);
  mfc::CEdit& field = m_edits[k];
  if (k == kCycleField) {
    StepWholeNumber(field, notify->delta);
  } else {
    SetWindowTextReal(&field, TypedNumber(field) + notify->delta, kLensDigits);
  }
  ReadField(k);
  *result = 0;
}

void LensDialogController::OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
  const int32_t id = control != nullptr ? control->GetDlgCtrlID() : 0;
  for (int k = 0; k < kFieldCount; ++k) {
    if (kFieldSliders[k] == 0 || kFieldSliders[k] != id) continue;
    ScrollSlider(m_sliders[k], code, position);
    SetWindowTextReal(&m_edits[k], m_sliders[k].GetPos(), kLensDigits);
    ReadField(k);
  }
  EffectDialogController::OnHScroll(code, position, control);
}

#define LensKillFocusHandler(edit) \
  static_cast<void (LensDialogController::*)()>(&LensDialogController::OnEditKillFocus<edit>)
#define LensSpinHandler(spin) \
  static_cast<void (LensDialogController::*)(win::NotifyHeader*, win::LResult*)>(&LensDialogController::OnSpin<spin>)
#define LensFieldEntries(edit)                                  \
  ON_EN_KILLFOCUS(edit, LensKillFocusHandler(edit))            \
  ON_NOTIFY(win::up_down::DeltaPosition, edit + 1, LensSpinHandler(edit + 1))

BEGIN_MESSAGE_MAP(LensDialogController, EffectDialogController)
ON_CONTROL_RANGE(win::button::Clicked, kFirstLensTypeButton, kLastLensTypeButton, &LensDialogController::OnTypeButton)
ON_BN_CLICKED(kLensGroupBox, &LensDialogController::OnGroup)
ON_BN_CLICKED(kShowAreaBox, &LensDialogController::OnShowArea)
ON_BN_CLICKED(kInscribedRadio, &LensDialogController::OnStyle)
ON_BN_CLICKED(kCircumscribedRadio, &LensDialogController::OnStyle)
ON_BN_CLICKED(kEffectHelpButton, &LensDialogController::OnHelp)
LensFieldEntries(1785)
LensFieldEntries(1788)
LensFieldEntries(1791)
LensFieldEntries(1794)
LensFieldEntries(1797)
LensFieldEntries(1800)
LensFieldEntries(1803)
LensFieldEntries(1806)
LensFieldEntries(1809)
LensFieldEntries(1812)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

#undef LensKillFocusHandler
#undef LensSpinHandler
#undef LensFieldEntries

}  // namespace kaleidon
