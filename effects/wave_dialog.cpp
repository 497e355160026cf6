/*
 * Binds the multi-wave dialog's controls to the controller's working record and keeps the two in
 * step. Each of the cycle, bend and centre amounts has an edit field, a spin button and a slider.
 * A spin step or a slider move writes a number into the edit field and then runs that field's
 * kill-focus handler, so every change ends in one place that clamps, stores and previews.
 * UpdateControls redraws every control from the record.
 */
#include "effects/wave_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/wave_effect.h"
#include "filters/pg_number_fields.h"
#include "platform/win/text.h"
#include "ui/window_utilities.h"

namespace kaleidon {

namespace {

// Each spin id is its edit id plus one, and OnSpin relies on this to find its field: spin 1773
// drives edit 1772.
enum WaveDialogControl : int32_t {
  kFirstWaveStyleButton = 1763,  // style s is 1763 + s
  kLastWaveStyleButton = 1767,
  kWaveHorizontalRadio = 1768,
  kWaveVerticalRadio = 1769,
  kCycleEdit = 1770,
  kCycleSpin = 1771,
  kWaveBendEdit = 1772,
  kWaveBendSpin = 1773,
  kWaveBendSlider = 1774,
  kWaveCenterEdit = 1775,
  kWaveCenterSpin = 1776,
  kWaveCenterSlider = 1777,
  kCycleSlider = 1778,
};

constexpr char kWaveDialogTitle[] = "KALEIDON6: マルチウェーブ 効果";
constexpr int32_t kWaveDigits = 3;
constexpr int16_t kWaveHelpRow = 7;
constexpr int32_t kFirstWaveStyleBitmap = 626;

// The ranges the fields hold their numbers to (cycles; percent).
struct WaveFieldRange {
  // Bounds are in the units the field shows: cycles for the cycle field, and percent for bend and
  // centre, whose record values are these divided by 100.
  double low, high;
};
constexpr WaveFieldRange kCycleRange{0, 4000};
constexpr WaveFieldRange kWaveBendRange{-20000, 20000};
constexpr WaveFieldRange kWaveCenterRange{-20000, 20000};

}  // namespace

WaveDialogController::WaveDialogController(WaveEffectCtrlr& controller) : EffectDialogController(699, controller) {}

WaveEffectParams& WaveDialogController::Record() const {
  return static_cast<WaveEffectCtrlr&>(m_controller).working();
}

void WaveDialogController::DoDataExchange(mfc::CDataExchange* dx) {
  EffectDialogController::DoDataExchange(dx);
  for (int32_t style = 0; style < kWaveStyleCount; ++style)
    mfc::DDX_Control(dx, kFirstWaveStyleButton + style, m_styleButtons[style]);
  mfc::DDX_Control(dx, kWaveHorizontalRadio, m_horizontalRadio);
  mfc::DDX_Control(dx, kWaveVerticalRadio, m_verticalRadio);
  mfc::DDX_Control(dx, kCycleEdit, m_cycleEdit);
  mfc::DDX_Control(dx, kCycleSpin, m_cycleSpin);
  mfc::DDX_Control(dx, kCycleSlider, m_cycleSlider);
  mfc::DDX_Control(dx, kWaveBendEdit, m_bendEdit);
  mfc::DDX_Control(dx, kWaveBendSpin, m_bendSpin);
  mfc::DDX_Control(dx, kWaveBendSlider, m_bendSlider);
  mfc::DDX_Control(dx, kWaveCenterEdit, m_centerEdit);
  mfc::DDX_Control(dx, kWaveCenterSpin, m_centerSpin);
  mfc::DDX_Control(dx, kWaveCenterSlider, m_centerSlider);
}

bool WaveDialogController::OnInitDialog() {
  if (!EffectDialogController::OnInitDialog()) return false;
  SetTitle(kWaveDialogTitle);
  MakeStepSpin(m_cycleSpin);
  for (int32_t style = 0; style < kWaveStyleCount; ++style) ShowButtonPicture(m_styleButtons[style], kFirstWaveStyleBitmap + style);
  const struct {
    mfc::CSliderCtrl& slider;
    int32_t low, high;
  } sliders[] = {{m_cycleSlider, 0, 100}, {m_bendSlider, -200, 200}, {m_centerSlider, -100, 100}};
  for (const auto& s : sliders) {
    s.slider.SetRange(s.low, s.high);
    s.slider.SetPageSize(1);
    s.slider.SetPos(1);
  }
  UpdateControls(kEffectDialogOpened);
  ShowHelpTopic(kWaveHelpRow);
  return true;
}

void WaveDialogController::SetStyleButtons(int32_t style) {
  for (int32_t s = 0; s < kWaveStyleCount; ++s) m_styleButtons[s].SetState(s == style);
}

void WaveDialogController::UpdateControls(int32_t) {
  const WaveEffectParams& p = Record();
  SetStyleButtons(p.transform);
  // The radio id is the horizontal one plus 1 when orientation is 1, so any other orientation
  // value shows horizontal.
  CheckRadioButton(kWaveHorizontalRadio, kWaveVerticalRadio, kWaveHorizontalRadio + (p.orientation == 1 ? 1 : 0));
  SetWindowTextReal(&m_cycleEdit, p.cycle, kWaveDigits);
  // Bend and centre are stored as ratios and shown as percent: a bendRatio of 0.25 shows 25.
  SetWindowTextReal(&m_bendEdit, p.bendRatio * 100, kWaveDigits);
  SetWindowTextReal(&m_centerEdit, p.centerRatio * 100, kWaveDigits);
  m_cycleSlider.SetPos(SliderPosition(m_cycleSlider, p.cycle));
  m_bendSlider.SetPos(SliderPosition(m_bendSlider, p.bendRatio * 100));
  m_centerSlider.SetPos(SliderPosition(m_centerSlider, p.centerRatio * 100));
}

void WaveDialogController::OnStyleButton(int32_t id) {
  // The style is the button's offset from the first button: id 1765 gives style 2.
  const int32_t style = id - kFirstWaveStyleButton;
  SetStyleButtons(style);
  Record().transform = style;
  Preview();
}

void WaveDialogController::OnOrientation() {
  Record().orientation = GetCheckedRadioButton(kWaveHorizontalRadio, kWaveVerticalRadio) == kWaveVerticalRadio ? 1 : 0;
  Preview();
}

void WaveDialogController::OnHelp() { OnHelpClicked(kWaveHelpRow); }

template <int32_t edit>
void WaveDialogController::OnAmountKillFocus() {
  // The template argument selects the field, slider and range at compile time; any id other than
  // the cycle and bend edits means the centre field.
  mfc::CEdit& field = edit == kCycleEdit ? m_cycleEdit : edit == kWaveBendEdit ? m_bendEdit : m_centerEdit;
  mfc::CSliderCtrl& slider = edit == kCycleEdit ? m_cycleSlider : edit == kWaveBendEdit ? m_bendSlider : m_centerSlider;
  const WaveFieldRange range = edit == kCycleEdit ? kCycleRange : edit == kWaveBendEdit ? kWaveBendRange : kWaveCenterRange;
  // The typed number is clamped before it is stored, so 5000 typed in the cycle field stores and
  // shows 4000.
  const double shown = std::clamp(TypedNumber(field), range.low, range.high);
  WaveEffectParams& p = Record();
  // Cycle is stored as typed, while bend and centre are divided by 100, so a typed 50 gives a
  // ratio of 0.5.
  if (edit == kCycleEdit)
    p.cycle = shown;
  else
    (edit == kWaveBendEdit ? p.bendRatio : p.centerRatio) = shown / 100;
  Preview();
  // The field is rewritten with the clamped value and the slider follows it, so all three controls
  // agree after any change.
  SetWindowTextReal(&field, shown, kWaveDigits);
  slider.SetPos(SliderPosition(slider, shown));
}

template <int32_t spin>
void WaveDialogController::OnSpin(win::NotifyHeader* header, win::LResult* result) {
  const auto* notify = reinterpret_cast<const win::UpDownNotify*>(header);
  // spin - 1 is the matching edit: kCycleSpin 1771 gives kCycleEdit 1770.
  constexpr int32_t edit = spin - 1;
  mfc::CEdit& field = edit == kCycleEdit ? m_cycleEdit : edit == kWaveBendEdit ? m_bendEdit : m_centerEdit;
  // The spin's delta is added to the number in the field, and the kill-focus handler then clamps
  // and stores it as if the user had typed the sum.
  SetWindowTextReal(&field, TypedNumber(field) + notify->delta, kWaveDigits);
  OnAmountKillFocus<edit>();
  *result = 0;
}

void WaveDialogController::OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
  // A scroll without a control gives id 0, which matches no slider and only reaches the base
  // handler.
  const int32_t id = control != nullptr ? control->GetDlgCtrlID() : 0;
  if (id == kCycleSlider) {
    ScrollSlider(m_cycleSlider, code, position);
    // The slider's position goes into the edit field as its number, and the field's handler does
    // the clamping and storing.
    SetWindowTextReal(&m_cycleEdit, m_cycleSlider.GetPos(), kWaveDigits);
    OnAmountKillFocus<kCycleEdit>();
  } else if (id == kWaveBendSlider) {
    ScrollSlider(m_bendSlider, code, position);
    SetWindowTextReal(&m_bendEdit, m_bendSlider.GetPos(), kWaveDigits);
    OnAmountKillFocus<kWaveBendEdit>();
  } else if (id == kWaveCenterSlider) {
    ScrollSlider(m_centerSlider, code, position);
    SetWindowTextReal(&m_centerEdit, m_centerSlider.GetPos(), kWaveDigits);
    OnAmountKillFocus<kWaveCenterEdit>();
  }
  EffectDialogController::OnHScroll(code, position, control);
}

// The casts pick one instantiation of each member template as the plain member pointer that the
// message map entries take.
#define WaveKillFocusHandler(edit) \
  static_cast<void (WaveDialogController::*)()>(&WaveDialogController::OnAmountKillFocus<edit>)
#define WaveSpinHandler(spin) \
  static_cast<void (WaveDialogController::*)(win::NotifyHeader*, win::LResult*)>(&WaveDialogController::OnSpin<spin>)

BEGIN_MESSAGE_MAP(WaveDialogController, EffectDialogController)
ON_CONTROL_RANGE(win::button::Clicked, kFirstWaveStyleButton, kLastWaveStyleButton, &WaveDialogController::OnStyleButton)
ON_BN_CLICKED(kWaveHorizontalRadio, &WaveDialogController::OnOrientation)
ON_BN_CLICKED(kWaveVerticalRadio, &WaveDialogController::OnOrientation)
ON_BN_CLICKED(kEffectHelpButton, &WaveDialogController::OnHelp)
ON_EN_KILLFOCUS(kCycleEdit, WaveKillFocusHandler(kCycleEdit))
ON_EN_KILLFOCUS(kWaveBendEdit, WaveKillFocusHandler(kWaveBendEdit))
ON_EN_KILLFOCUS(kWaveCenterEdit, WaveKillFocusHandler(kWaveCenterEdit))
ON_NOTIFY(win::up_down::DeltaPosition, kCycleSpin, WaveSpinHandler(kCycleSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kWaveBendSpin, WaveSpinHandler(kWaveBendSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kWaveCenterSpin, WaveSpinHandler(kWaveCenterSpin))
ON_WM_HSCROLL()
END_MESSAGE_MAP()

#undef WaveKillFocusHandler
#undef WaveSpinHandler

}  // namespace kaleidon
