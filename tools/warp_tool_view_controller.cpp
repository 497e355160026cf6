/*
 * Binds the warp tool's option dialog to the tool's record. DoDataExchange attaches each control
 * by id, OnInitDialog fills the mode list, sets up the three spins and loads the style pictures,
 * and UpdateControls copies the whole record into the controls. Each control handler writes
 * straight back into the record, which it reaches through the controller, so the view holds no
 * values of its own between calls. A spin arrow edits the text first and then runs the matching
 * kill-focus handler, which clamps the value, stores it and rewrites the edit, so typed and
 * stepped values pass the same checks.
 */
#include "tools/warp_tool_view_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/alerts.h"
#include "core/host_call.h"
#include "platform/win/text.h"
#include "tools/trace.h"
#include "tools/warp_tool.h"
#include "ui/window_utilities.h"

namespace kaleidon {

// The base class and Create both receive this id, so the two always name the same template.
constexpr int32_t kWarpDialogId = 101;

// Control ids of dialog 101.
enum WarpControl : int32_t {
  // The style buttons fall into two runs of ids, and StyleButtonId maps a style to its button
  // across them.
  kFirstStyleButton = 1282,      // styles 0..17
  kFirstLateStyleButton = 1230,  // styles 18..21
  kPerspectiveBox = 1304,
  kTraceBox = 1305,
  kTraceModeList = 1306,
  kMarginEdit = 1307,
  kIntervalEdit = 1308,
  kStepsEdit = 1309,
  kMarginSpin = 1310,
  kIntervalSpin = 1311,
  kStepsSpin = 1312,
  kIntervalLabel = 1313,
  kStepsLabel = 1314,
};

namespace {

// Style 5 gives 1282 + 5 = 1287, and style 19 gives 1230 + (19 - 18) = 1231. There is no range
// check; the loop and the message map pass only 0..21.
constexpr int32_t StyleButtonId(int16_t style) {
  return style < 18 ? kFirstStyleButton + style : kFirstLateStyleButton + (style - 18);
}

// The pictures of the style buttons: style 0 shows 602, style s 604 + s.
constexpr int32_t StyleBitmapId(int16_t style) { return style == 0 ? 602 : 604 + style; }

// The margin is edited as a percentage, so this limit allows a stored marginRatio of up to 4000 /
// 100 = 40.
constexpr double kMaxMarginPercent = 4000;
constexpr double kMinInterval = 1;
constexpr double kMaxInterval = 4000;
constexpr int32_t kMarginDigits = 3;
constexpr int32_t kIntervalDigits = 4;

// Turns a record flag into the check state that SetCheck expects.
uint32_t Checked(bool on) { return on ? win::button::Checked : win::button::Unchecked; }

}  // namespace

WarpToolViewController::WarpToolViewController(mfc::CWnd* parent, ToolCtrlr* controller)
    : ToolViewController(kWarpDialogId, parent, controller) {
  Create(kWarpDialogId, parent);
}

// The record lives on the controller, and the static_cast assumes that m_controller is a
// WarpToolCtrlr. Build this view only with one.
WarpToolParams& WarpToolViewController::Params() const { return static_cast<WarpToolCtrlr*>(m_controller)->Params(); }

void WarpToolViewController::DoDataExchange(mfc::CDataExchange* dx) {
  ToolViewController::DoDataExchange(dx);
  // Binds the buttons in style order, so m_styleButtons[s] is the button of style s; SelectStyle
  // and LoadStyleBitmaps rely on this.
  for (int16_t style = 0; style < kWarpStyleCount; ++style)
    mfc::DDX_Control(dx, StyleButtonId(style), m_styleButtons[style]);
  mfc::DDX_Control(dx, kPerspectiveBox, m_perspectiveBox);
  mfc::DDX_Control(dx, kTraceBox, m_traceBox);
  mfc::DDX_Control(dx, kTraceModeList, m_traceModeList);
  mfc::DDX_Control(dx, kMarginEdit, m_marginEdit);
  mfc::DDX_Control(dx, kIntervalEdit, m_intervalEdit);
  mfc::DDX_Control(dx, kStepsEdit, m_stepsEdit);
  mfc::DDX_Control(dx, kMarginSpin, m_marginSpin);
  mfc::DDX_Control(dx, kIntervalSpin, m_intervalSpin);
  mfc::DDX_Control(dx, kStepsSpin, m_stepsSpin);
  mfc::DDX_Control(dx, kIntervalLabel, m_intervalLabel);
  mfc::DDX_Control(dx, kStepsLabel, m_stepsLabel);
}

bool WarpToolViewController::OnInitDialog() {
  // Stops before any control is filled if the base setup fails.
  if (!ToolViewController::OnInitDialog()) return false;
  FillComboBox();
  // All three spins get the same stepping setup; their arrows reach OnSpin through the message
  // map.
  for (mfc::CSpinButtonCtrl* spin : {&m_marginSpin, &m_intervalSpin, &m_stepsSpin}) MakeStepSpin(*spin);
  LoadStyleBitmaps();
  return true;
}

void WarpToolViewController::FillComboBox() {
  // Each text is inserted at its own index, so a list position equals the trace mode number that
  // OnTraceMode stores.
  for (int16_t mode = 0; mode < kTraceModeCount; ++mode)
    m_traceModeList.InsertString(mode, win::utf16(kTraceModeTexts[mode]));
}

void WarpToolViewController::LoadStyleBitmaps() {
  // Each picture id comes from StyleBitmapId, so style 3, for example, shows 607.
  for (int16_t style = 0; style < kWarpStyleCount; ++style) ShowButtonPicture(m_styleButtons[style], StyleBitmapId(style));
}

void WarpToolViewController::SelectStyle(int16_t style) {
  // Only the chosen style gets SetState(true), so a style outside the range leaves every button
  // released.
  for (int16_t s = 0; s < kWarpStyleCount; ++s) m_styleButtons[s].SetState(s == style);
  m_perspectiveBox.EnableWindow(style != 13 && style != 21);
}

void WarpToolViewController::UpdateTraceControls() {
  const WarpToolParams& p = Params();
  const bool followDrag = p.traceMode == kTraceFollowDrag;
  const bool on = p.traceOn != 0;
  // Both rows go to ShowTraceRow together with the follow-drag and trace-on flags; no row is shown
  // or hidden here.
  mfc::CWnd* const intervalRow[] = {&m_intervalLabel, &m_intervalEdit, &m_intervalSpin};
  mfc::CWnd* const stepsRow[] = {&m_stepsLabel, &m_stepsEdit, &m_stepsSpin};
  ShowTraceRow(followDrag, on, intervalRow, stepsRow);
  // The mode list follows the trace box alone, whatever mode is chosen.
  m_traceModeList.EnableWindow(on);
}

void WarpToolViewController::UpdateControls(int32_t) {
  GuardedHandler([&] {
    const WarpToolParams& p = Params();
    m_traceModeList.SetCurSel(p.traceMode);
    SelectStyle(p.style);
    m_perspectiveBox.SetCheck(Checked(p.perspective != 0));
    m_traceBox.SetCheck(Checked(p.traceOn != 0));
    // The record keeps the margin as a ratio while the edit shows a percent, so 0.25 appears as
    // 25.
    SetWindowTextReal(&m_marginEdit, p.marginRatio * 100, kMarginDigits);
    SetEditTextRealUnits(&m_intervalEdit, p.traceInterval, kIntervalDigits);
    // Shows the steps as TraceStepCount returns them, not the raw field.
    SetWindowTextInt(&m_stepsEdit, TraceStepCount(p.traceSteps));
    UpdateTraceControls();
  });
}

template <int16_t style>
void WarpToolViewController::OnStyleButton() {
  // The button is pressed before the style is stored in the record.
  SelectStyle(style);
  Params().style = style;
}

void WarpToolViewController::OnPerspective() {
  // Anything other than Checked is stored as 0.
  Params().perspective = m_perspectiveBox.GetCheck() == win::button::Checked ? 1 : 0;
}

void WarpToolViewController::OnTrace() {
  const bool ticked = m_traceBox.GetCheck() == win::button::Checked;
  // The warning appears only when the box is ticked, not when it is cleared, and before the record
  // changes.
  if (ticked) GuardedHandler([] { ShowTraceWarning(); });
  Params().traceOn = ticked ? 1 : 0;
  UpdateTraceControls();
}

void WarpToolViewController::OnTraceMode() {
  const int32_t mode = m_traceModeList.GetCurSel();
  // A selection of -1 (nothing chosen) or one past the last mode leaves the record unchanged, but
  // the rows are refreshed anyway.
  if (mode >= 0 && mode < kTraceModeCount) Params().traceMode = static_cast<int16_t>(mode);
  UpdateTraceControls();
}

void WarpToolViewController::OnMarginKillFocus() {
  GuardedHandler([&] {
    // An entry of 5000 becomes 4000 and is stored as the ratio 40; an entry of -3 becomes 0.
    const double percent = std::clamp(TypedNumber(m_marginEdit), 0.0, kMaxMarginPercent);
    Params().marginRatio = percent / 100;
    // Rewrites the edit with the clamped value, so the field shows what was stored.
    SetWindowTextReal(&m_marginEdit, percent, kMarginDigits);
  });
}

void WarpToolViewController::OnIntervalKillFocus() {
  // ReadLength holds the interval to 1..4000 and writes it into traceInterval, using the same
  // digit count as UpdateControls.
  GuardedHandler([&] { ReadLength(m_intervalEdit, kMinInterval, kMaxInterval, kIntervalDigits, &Params().traceInterval); });
}

void WarpToolViewController::OnStepsKillFocus() {
  GuardedHandler([&] {
    // ReadWholeNumber caps the count at kMaxTraceSteps before it is stored.
    Params().traceSteps = ReadWholeNumber(m_stepsEdit, kMaxTraceSteps);
  });
}

template <int32_t spin>
void WarpToolViewController::OnSpin(win::NotifyHeader* header, win::LResult* result) {
  // The DeltaPosition notification starts with its header, so the pointer is read as the up-down
  // structure to reach delta.
  const auto* notify = reinterpret_cast<const win::UpDownNotify*>(header);
  GuardedHandler([&] {
    // spin is a template argument, so each instance takes one fixed branch; any id other than the
    // interval and margin spins steps the steps edit.
    if (spin == kIntervalSpin) {
      StepLength(m_intervalEdit, notify->delta, kIntervalDigits);
    } else if (spin == kMarginSpin) {
      // Adds the raw delta to the typed percent with no range check; the kill-focus call below
      // clamps it.
      SetWindowTextReal(&m_marginEdit, TypedNumber(m_marginEdit) + notify->delta, kMarginDigits);
    } else {
      StepWholeNumber(m_stepsEdit, notify->delta);
    }
  });
  // Runs the kill-focus handler at once, so the stepped text is validated and stored even though
  // the edit may never lose focus.
  if (spin == kIntervalSpin) OnIntervalKillFocus();
  if (spin == kMarginSpin) OnMarginKillFocus();
  if (spin == kStepsSpin) OnStepsKillFocus();
  *result = 0;
}

// The casts select one template instance per style or spin, so the message map receives a plain
// member pointer.
#define StyleHandler(style) \
  static_cast<void (WarpToolViewController::*)()>(&WarpToolViewController::OnStyleButton<style>)
#define SpinHandler(spin)                                                                   \
  static_cast<void (WarpToolViewController::*)(win::NotifyHeader*, win::LResult*)>( \
      &WarpToolViewController::OnSpin<spin>)

// Holds one clicked entry for each of the 22 style buttons, each bound to OnStyleButton with that
// style as the template argument.
BEGIN_MESSAGE_MAP(WarpToolViewController, ToolViewController)
ON_BN_CLICKED(StyleButtonId(0), StyleHandler(0))
ON_BN_CLICKED(StyleButtonId(1), StyleHandler(1))
ON_BN_CLICKED(StyleButtonId(2), StyleHandler(2))
ON_BN_CLICKED(StyleButtonId(3), StyleHandler(3))
ON_BN_CLICKED(StyleButtonId(4), StyleHandler(4))
ON_BN_CLICKED(StyleButtonId(5), StyleHandler(5))
ON_BN_CLICKED(StyleButtonId(6), StyleHandler(6))
ON_BN_CLICKED(StyleButtonId(7), StyleHandler(7))
ON_BN_CLICKED(StyleButtonId(8), StyleHandler(8))
ON_BN_CLICKED(StyleButtonId(9), StyleHandler(9))
ON_BN_CLICKED(StyleButtonId(10), StyleHandler(10))
ON_BN_CLICKED(StyleButtonId(11), StyleHandler(11))
ON_BN_CLICKED(StyleButtonId(12), StyleHandler(12))
ON_BN_CLICKED(StyleButtonId(13), StyleHandler(13))
ON_BN_CLICKED(StyleButtonId(14), StyleHandler(14))
ON_BN_CLICKED(StyleButtonId(15), StyleHandler(15))
ON_BN_CLICKED(StyleButtonId(16), StyleHandler(16))
ON_BN_CLICKED(StyleButtonId(17), StyleHandler(17))
ON_BN_CLICKED(StyleButtonId(18), StyleHandler(18))
ON_BN_CLICKED(StyleButtonId(19), StyleHandler(19))
ON_BN_CLICKED(StyleButtonId(20), StyleHandler(20))
ON_BN_CLICKED(StyleButtonId(21), StyleHandler(21))
ON_BN_CLICKED(kPerspectiveBox, &WarpToolViewController::OnPerspective)
ON_BN_CLICKED(kTraceBox, &WarpToolViewController::OnTrace)
ON_CBN_SELCHANGE(kTraceModeList, &WarpToolViewController::OnTraceMode)
ON_EN_KILLFOCUS(kMarginEdit, &WarpToolViewController::OnMarginKillFocus)
ON_EN_KILLFOCUS(kIntervalEdit, &WarpToolViewController::OnIntervalKillFocus)
ON_EN_KILLFOCUS(kStepsEdit, &WarpToolViewController::OnStepsKillFocus)
ON_NOTIFY(win::up_down::DeltaPosition, kMarginSpin, SpinHandler(kMarginSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kIntervalSpin, SpinHandler(kIntervalSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kStepsSpin, SpinHandler(kStepsSpin))
END_MESSAGE_MAP()

#undef StyleHandler
#undef SpinHandler

}  // namespace kaleidon
