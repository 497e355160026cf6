/*
 * Shows the perspective warp dialog over the controller's working record: 22 style bitmap buttons,
 * orientation radios, a perspective box and three percent fields with spins, two of them with
 * sliders. Each handler writes its control into the record, storing a field as its percent divided
 * by 100, and previews. UpdateControls copies the record back into every control. A typed value
 * passes through OnAmountKillFocus, which clamps, stores, previews, rewrites the field and moves
 * its slider. Spins and sliders reach it by first writing the field.
 */
#include "effects/warp_dialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/warp_effect.h"
#include "filters/pg_number_fields.h"
#include "platform/win/text.h"
#include "ui/window_utilities.h"

namespace kaleidon {

namespace {

// The style ids 1730..1751 must stay consecutive, since the message map routes them as one range.
enum WarpDialogControl : int32_t {
  kFirstStyleButton = 1730,  // style s is 1730 + s
  kLastStyleButton = 1751,
  kHorizontalRadio = 1752,
  kVerticalRadio = 1753,
  kPerspectiveBox = 1754,
  kMarginEdit = 1755,
  kMarginSpin = 1756,
  kBendEdit = 1757,
  kBendSpin = 1758,
  kBendSlider = 1759,
  kCenterEdit = 1760,
  kCenterSpin = 1761,
  kCenterSlider = 1762,
};

constexpr char kDialogTitle[] = "KALEIDON6: 遠近法ワープ 効果";
constexpr int32_t kDigits = 3;
constexpr int16_t kWarpHelpRow = 11;

// The percent ranges of the fields.
struct PercentRange {
  double low, high;
};
// These are percents: margin 0..20000 is a stored ratio of 0..200.
constexpr PercentRange kMarginRange{0, 20000};
constexpr PercentRange kBendRange{-20000, 20000};
constexpr PercentRange kCenterRange{-20000, 20000};

// Style 0 maps to 602 and style s ≥ 1 to 604 + s, so style 1 is 605 and no style maps to 603 or
// 604.
constexpr int32_t StyleBitmapId(int32_t style) { return style == 0 ? 602 : 604 + style; }

uint32_t Checked(bool on) { return on ? win::button::Checked : win::button::Unchecked; }

}  // namespace

WarpDialogController::WarpDialogController(WarpEffectCtrlr& controller)
    : EffectDialogController(698, controller) {}

WarpEffectParams& WarpDialogController::Record() const {
  return static_cast<WarpEffectCtrlr&>(m_controller).working();
}

void WarpDialogController::DoDataExchange(mfc::CDataExchange* dx) {
  EffectDialogController::DoDataExchange(dx);
  // Button s is bound to id 1730 + s.
  for (int32_t style = 0; style < 22; ++style) mfc::DDX_Control(dx, kFirstStyleButton + style, m_styleButtons[style]);
  mfc::DDX_Control(dx, kHorizontalRadio, m_horizontalRadio);
  mfc::DDX_Control(dx, kVerticalRadio, m_verticalRadio);
  mfc::DDX_Control(dx, kMarginEdit, m_marginEdit);
  mfc::DDX_Control(dx, kMarginSpin, m_marginSpin);
  mfc::DDX_Control(dx, kBendEdit, m_bendEdit);
  mfc::DDX_Control(dx, kBendSpin, m_bendSpin);
  mfc::DDX_Control(dx, kBendSlider, m_bendSlider);
  mfc::DDX_Control(dx, kCenterEdit, m_centerEdit);
  mfc::DDX_Control(dx, kCenterSpin, m_centerSpin);
  mfc::DDX_Control(dx, kCenterSlider, m_centerSlider);
  mfc::DDX_Control(dx, kPerspectiveBox, m_perspectiveBox);
}

bool WarpDialogController::OnInitDialog() {
  if (!EffectDialogController::OnInitDialog()) return false;
  SetTitle(kDialogTitle);
  MakeStepSpin(m_marginSpin);
  LoadStyleBitmaps();
  m_bendSlider.SetRange(-200, 200);
  m_bendSlider.SetPageSize(1);
  m_bendSlider.SetPos(1);
  m_centerSlider.SetRange(-100, 100);
  m_centerSlider.SetPageSize(1);
  m_centerSlider.SetPos(1);
  // Runs after the ranges are set, so the record's positions replace the placeholder positions of
  // 1.
  UpdateControls(kEffectDialogOpened);
  ShowHelpTopic(kWarpHelpRow);
  return true;
}

void WarpDialogController::LoadStyleBitmaps() {
  for (int32_t style = 0; style < 22; ++style) ShowButtonPicture(m_styleButtons[style], StyleBitmapId(style));
}

void WarpDialogController::SelectStyle(int32_t style) {
  for (int32_t s = 0; s < 22; ++s) m_styleButtons[s].SetState(s == style);
  // Styles 13 and 21 disable the box; the record's perspective flag is left as it is.
  m_perspectiveBox.EnableWindow(style != 13 && style != 21);
}

void WarpDialogController::UpdateControls(int32_t) {
  const WarpEffectParams& p = Record();
  SelectStyle(p.transform);
  // A nonzero orientation checks the vertical radio (1753).
  CheckRadioButton(kHorizontalRadio, kVerticalRadio, kHorizontalRadio + (p.orientation != 0 ? 1 : 0));
  m_perspectiveBox.SetCheck(Checked(p.perspective_f != 0));
  SetWindowTextReal(&m_marginEdit, p.marginRatio * 100, kDigits);
  SetWindowTextReal(&m_bendEdit, p.bendRatio * 100, kDigits);
  SetWindowTextReal(&m_centerEdit, p.centerRatio * 100, kDigits);
  m_bendSlider.SetPos(SliderPosition(m_bendSlider, p.bendRatio * 100));
  m_centerSlider.SetPos(SliderPosition(m_centerSlider, p.centerRatio * 100));
}

void WarpDialogController::OnStyleButton(int32_t id) {
  // The range route keeps the id within 1730..1751, so the style is 0..21.
  const int32_t style = id - kFirstStyleButton;
  SelectStyle(style);
  Record().transform = style;
  Preview();
}

void WarpDialogController::OnOrientation() {
  Record().orientation = GetCheckedRadioButton(kHorizontalRadio, kVerticalRadio) == kVerticalRadio ? 1 : 0;
  Preview();
}

void WarpDialogController::OnPerspective() {
  Record().perspective_f = m_perspectiveBox.GetCheck() == win::button::Checked ? 1 : 0;
  Preview();
}

void WarpDialogController::OnHelp() { OnHelpClicked(kWarpHelpRow); }

template <int32_t edit>
void WarpDialogController::OnAmountKillFocus() {
  // `edit` is a compile-time constant, so each instance picks one field; any id other than margin
  // or bend is treated as the centre.
  mfc::CEdit& field = edit == kMarginEdit ? m_marginEdit : edit == kBendEdit ? m_bendEdit : m_centerEdit;
  const PercentRange range = edit == kMarginEdit ? kMarginRange : edit == kBendEdit ? kBendRange : kCenterRange;
  // Example: 25000 typed into bend clamps to 20000, stores 200 and shows 20000.
  const double percent = std::clamp(TypedNumber(field), range.low, range.high);
  WarpEffectParams& p = Record();
  (edit == kMarginEdit ? p.marginRatio : edit == kBendEdit ? p.bendRatio : p.centerRatio) = percent / 100;
  Preview();
  SetWindowTextReal(&field, percent, kDigits);
  if (edit == kBendEdit) m_bendSlider.SetPos(SliderPosition(m_bendSlider, percent));
  if (edit == kCenterEdit) m_centerSlider.SetPos(SliderPosition(m_centerSlider, percent));
}

template <int32_t spin>
void WarpDialogController::OnSpin(win::NotifyHeader* header, win::LResult* result) {
  const auto* notify = reinterpret_cast<const win::UpDownNotify*>(header);
  // Each spin id is one above its edit (1756→1755, 1758→1757, 1761→1760), so the enum must keep
  // each pair adjacent.
  constexpr int32_t edit = spin - 1;
  mfc::CEdit& field = edit == kMarginEdit ? m_marginEdit : edit == kBendEdit ? m_bendEdit : m_centerEdit;
  // Example: a field showing 10 with a delta of 1 becomes 11, and the kill-focus path then stores
  // 0.11.
  SetWindowTextReal(&field, TypedNumber(field) + notify->delta, kDigits);
  OnAmountKillFocus<edit>();
  *result = 0;
}

void WarpDialogController::OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
  // Without a control the id is 0, and the scroll only reaches the base.
  const int32_t id = control != nullptr ? control->GetDlgCtrlID() : 0;
  if (id == kBendSlider || id == kCenterSlider) {
    mfc::CSliderCtrl& slider = id == kBendSlider ? m_bendSlider : m_centerSlider;
    // The slider's new position goes into the field and then takes the same path as a typed value.
    ScrollSlider(slider, code, position);
    if (id == kBendSlider) {
      SetWindowTextReal(&m_bendEdit, slider.GetPos(), kDigits);
      OnAmountKillFocus<kBendEdit>();
    } else {
      SetWindowTextReal(&m_centerEdit, slider.GetPos(), kDigits);
      OnAmountKillFocus<kCenterEdit>();
    }
  }
  EffectDialogController::OnHScroll(code, position, control);
}

// These casts give the template members the exact pointer types the message map needs; both macros
// are undefined after the map.
#define KillFocusHandler(edit) \
  static_cast<void (WarpDialogController::*)()>(&WarpDialogController::OnAmountKillFocus<edit>)
#define SpinHandler(spin) \
  static_cast<void (WarpDialogController::*)(win::NotifyHeader*, win::LResult*)>(&WarpDialogController::OnSpin<spin>)

BEGIN_MESSAGE_MAP(WarpDialogController, EffectDialogController)
ON_CONTROL_RANGE(win::button::Clicked, kFirstStyleButton, kLastStyleButton, &WarpDialogController::OnStyleButton)
ON_BN_CLICKED(kHorizontalRadio, &WarpDialogController::OnOrientation)
ON_BN_CLICKED(kVerticalRadio, &WarpDialogController::OnOrientation)
ON_BN_CLICKED(kPerspectiveBox, &WarpDialogController::OnPerspective)
ON_BN_CLICKED(kEffectHelpButton, &WarpDialogController::OnHelp)
ON_EN_KILLFOCUS(kMarginEdit, KillFocusHandler(kMarginEdit))
ON_EN_KILLFOCUS(kBendEdit, KillFocusHandler(kBendEdit))
ON_EN_KILLFOCUS(kCenterEdit, KillFocusHandler(kCenterEdit))
ON_NOTIFY(win::up_down::DeltaPosition, kMarginSpin, SpinHandler(kMarginSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kBendSpin, SpinHandler(kBendSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kCenterSpin, SpinHandler(kCenterSpin))
ON_WM_HSCROLL()
END_MESSAGE_MAP()

#undef KillFocusHandler
#undef SpinHandler

}  // namespace kaleidon
