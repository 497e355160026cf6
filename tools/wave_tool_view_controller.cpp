/*
 * Binds the wave tool's option dialog to the tool's record, with a cycles field in place of the
 * warp view's margin and no perspective box. DoDataExchange attaches the controls by id,
 * OnInitDialog fills the eight mode texts, sets up the spins and loads the five style pictures,
 * and UpdateControls rewrites every control from the record. Handlers write straight into the
 * record, which they reach through the controller. A spin arrow changes the text and then runs the
 * matching kill-focus handler, so stepped values are clamped and stored like typed ones.
 */
#include "tools/wave_tool_view_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/alerts.h"
#include "core/host_call.h"
#include "platform/win/text.h"
#include "tools/trace.h"
#include "tools/wave_tool.h"
#include "ui/window_utilities.h"

namespace kaleidon {

// The base class and Create both receive this id.
constexpr int32_t kWaveDialogId = 649;

// Control ids of dialog 649.
enum WaveControl : int32_t {
  // The style buttons take consecutive ids, so style s is 1315 + s.
  kFirstWaveStyleButton = 1315,  // styles 0..4
  kWaveTraceBox = 1320,
  kWaveTraceModeList = 1321,
  kCyclesEdit = 1322,
  kWaveIntervalEdit = 1323,
  kWaveStepsEdit = 1324,
  kCyclesSpin = 1325,
  kWaveIntervalSpin = 1326,
  kWaveStepsSpin = 1327,
  kWaveIntervalLabel = 1328,
  kWaveStepsLabel = 1329,
};

namespace {

// Style s shows picture 626 + s, so style 4 shows 630.
constexpr int32_t kFirstWaveStyleBitmap = 626;
// These are the same limits WaveCycles applies in the tool, so a value accepted here reaches the
// drag unchanged.
constexpr double kMinCycles = 0.1;
constexpr double kMaxCycles = 4000;
constexpr double kMinWaveInterval = 1;
constexpr double kMaxWaveInterval = 4000;
constexpr int32_t kCyclesDigits = 3;
constexpr int32_t kWaveIntervalDigits = 4;

}  // namespace

WaveToolViewController::WaveToolViewController(mfc::CWnd* parent, ToolCtrlr* controller)
    : ToolViewController(kWaveDialogId, parent, controller) {
  Create(kWaveDialogId, parent);
}

// The static_cast assumes that the view's controller is a WaveToolCtrlr.
WaveToolParams& WaveToolViewController::Params() const { return static_cast<WaveToolCtrlr*>(m_controller)->Params(); }

void WaveToolViewController::DoDataExchange(mfc::CDataExchange* dx) {
  ToolViewController::DoDataExchange(dx);
  for (int16_t style = 0; style < kWaveStyleCount; ++style)
    mfc::DDX_Control(dx, kFirstWaveStyleButton + style, m_styleButtons[style]);
  mfc::DDX_Control(dx, kWaveTraceBox, m_traceBox);
  mfc::DDX_Control(dx, kWaveTraceModeList, m_traceModeList);
  mfc::DDX_Control(dx, kCyclesEdit, m_cyclesEdit);
  mfc::DDX_Control(dx, kWaveIntervalEdit, m_intervalEdit);
  mfc::DDX_Control(dx, kWaveStepsEdit, m_stepsEdit);
  mfc::DDX_Control(dx, kCyclesSpin, m_cyclesSpin);
  mfc::DDX_Control(dx, kWaveIntervalSpin, m_intervalSpin);
  mfc::DDX_Control(dx, kWaveStepsSpin, m_stepsSpin);
  mfc::DDX_Control(dx, kWaveIntervalLabel, m_intervalLabel);
  mfc::DDX_Control(dx, kWaveStepsLabel, m_stepsLabel);
}

bool WaveToolViewController::OnInitDialog() {
  // Stops before any control is touched if the base setup fails.
  if (!ToolViewController::OnInitDialog()) return false;
  FillComboBox();
  for (mfc::CSpinButtonCtrl* spin : {&m_cyclesSpin, &m_intervalSpin, &m_stepsSpin}) MakeStepSpin(*spin);
  for (int16_t style = 0; style < kWaveStyleCount; ++style) ShowButtonPicture(m_styleButtons[style], kFirstWaveStyleBitmap + style);
  return true;
}

void WaveToolViewController::FillComboBox() {
  // Each text is inserted at its mode number, so a list position equals the mode that OnTraceMode
  // stores.
  for (int16_t mode = 0; mode < kWaveTraceModeCount; ++mode)
    m_traceModeList.InsertString(mode, win::utf16(kWaveTraceModeTexts[mode]));
}

void WaveToolViewController::SetStyleButtons(int16_t style) {
  // Only the matching button is pressed, so a style outside 0..4 leaves every button released.
  for (int16_t s = 0; s < kWaveStyleCount; ++s) m_styleButtons[s].SetState(s == style);
}

void WaveToolViewController::UpdateTraceControls() {
  const WaveToolParams& p = Params();
  const bool followDrag = p.traceMode == kTraceFollowDrag;
  const bool on = p.traceOn != 0;
  mfc::CWnd* const intervalRow[] = {&m_intervalLabel, &m_intervalEdit, &m_intervalSpin};
  mfc::CWnd* const stepsRow[] = {&m_stepsLabel, &m_stepsEdit, &m_stepsSpin};
  // Both rows go to ShowTraceRow together with the follow-drag and trace-on flags.
  ShowTraceRow(followDrag, on, intervalRow, stepsRow);
  // The mode list is enabled by the trace box alone.
  m_traceModeList.EnableWindow(on);
}

void WaveToolViewController::UpdateControls(int32_t) {
  GuardedHandler([&] {
    const WaveToolParams& p = Params();
    m_traceModeList.SetCurSel(p.traceMode);
    SetStyleButtons(p.style);
    m_traceBox.SetCheck(p.traceOn != 0 ? win::button::Checked : win::button::Unchecked);
    // Shows the cycles through WaveCycles, so a damaged value appears as the value the drag will
    // use; NaN, for example, shows as 1.
    SetWindowTextReal(&m_cyclesEdit, WaveCycles(p), kCyclesDigits);
    SetEditTextRealUnits(&m_intervalEdit, p.traceInterval, kWaveIntervalDigits);
    // Shows the steps as TraceStepCount returns them, the same value the release uses.
    SetWindowTextInt(&m_stepsEdit, TraceStepCount(p.traceSteps));
    UpdateTraceControls();
  });
}

template <int16_t style>
void WaveToolViewController::OnStyleButton() {
  // The button is pressed before the style is stored in the record.
  SetStyleButtons(style);
  Params().style = style;
}

void WaveToolViewController::OnTrace() {
  const bool ticked = m_traceBox.GetCheck() == win::button::Checked;
  // The warning appears only when the box is ticked, and before the record changes.
  if (ticked) GuardedHandler([] { ShowTraceWarning(); });
  Params().traceOn = ticked ? 1 : 0;
  UpdateTraceControls();
}

void WaveToolViewController::OnTraceMode() {
  const int32_t mode = m_traceModeList.GetCurSel();
  // A selection of -1 or one past the last mode leaves the record unchanged; the rows are
  // refreshed anyway.
  if (mode >= 0 && mode < kWaveTraceModeCount) Params().traceMode = static_cast<int16_t>(mode);
  UpdateTraceControls();
}

void WaveToolViewController::OnCyclesKillFocus() {
  GuardedHandler([&] {
    // Typed values are held to 0.1..4000, so 0 becomes 0.1, and the edit is then rewritten with
    // the stored value.
    const double cycles = std::clamp(TypedNumber(m_cyclesEdit), kMinCycles, kMaxCycles);
    Params().cycles = cycles;
    SetWindowTextReal(&m_cyclesEdit, cycles, kCyclesDigits);
  });
}

void WaveToolViewController::OnIntervalKillFocus() {
  GuardedHandler([&] {
    // ReadLength holds the interval to 1..4000, the same range that TraceInterval applies in the
    // tool.
    ReadLength(m_intervalEdit, kMinWaveInterval, kMaxWaveInterval, kWaveIntervalDigits, &Params().traceInterval);
  });
}

void WaveToolViewController::OnStepsKillFocus() {
  GuardedHandler([&] {
    // ReadWholeNumber caps the count at kMaxTraceSteps before it is stored.
    Params().traceSteps = ReadWholeNumber(m_stepsEdit, kMaxTraceSteps);
  });
}

template <int32_t spin>
void WaveToolViewController::OnSpin(win::NotifyHeader* header, win::LResult* result) {
  // The DeltaPosition notification starts with its header, so the pointer is read as the up-down
  // structure to reach delta.
  const auto* notify = reinterpret_cast<const win::UpDownNotify*>(header);
  GuardedHandler([&] {
    if (spin == kWaveIntervalSpin) {
      StepLength(m_intervalEdit, notify->delta, kWaveIntervalDigits);
    } else if (spin == kCyclesSpin) {
      // Adds the raw delta to the typed cycles with no range check; OnCyclesKillFocus below clamps
      // it, so 4000 plus 1 is stored as 4000.
      SetWindowTextReal(&m_cyclesEdit, TypedNumber(m_cyclesEdit) + notify->delta, kCyclesDigits);
    } else {
      StepWholeNumber(m_stepsEdit, notify->delta);
    }
  });
  // Runs the kill-focus handler at once, so the stepped text is validated and stored even though
  // the edit need not lose focus.
  if (spin == kWaveIntervalSpin) OnIntervalKillFocus();
  if (spin == kCyclesSpin) OnCyclesKillFocus();
  if (spin == kWaveStepsSpin) OnStepsKillFocus();
  *result = 0;
}

// The casts select one template instance per style or spin, so the message map receives a plain
// member pointer.
#define WaveStyleHandler(style) \
  static_cast<void (WaveToolViewController::*)()>(&WaveToolViewController::OnStyleButton<style>)
#define WaveSpinHandler(spin)                                                       \
  static_cast<void (WaveToolViewController::*)(win::NotifyHeader*, win::LResult*)>( \
      &WaveToolViewController::OnSpin<spin>)

// Holds one clicked entry for each of the five style buttons, each storing its own style through
// OnStyleButton.
BEGIN_MESSAGE_MAP(WaveToolViewController, ToolViewController)
ON_BN_CLICKED(kFirstWaveStyleButton + 0, WaveStyleHandler(0))
ON_BN_CLICKED(kFirstWaveStyleButton + 1, WaveStyleHandler(1))
ON_BN_CLICKED(kFirstWaveStyleButton + 2, WaveStyleHandler(2))
ON_BN_CLICKED(kFirstWaveStyleButton + 3, WaveStyleHandler(3))
ON_BN_CLICKED(kFirstWaveStyleButton + 4, WaveStyleHandler(4))
ON_BN_CLICKED(kWaveTraceBox, &WaveToolViewController::OnTrace)
ON_CBN_SELCHANGE(kWaveTraceModeList, &WaveToolViewController::OnTraceMode)
ON_EN_KILLFOCUS(kCyclesEdit, &WaveToolViewController::OnCyclesKillFocus)
ON_EN_KILLFOCUS(kWaveIntervalEdit, &WaveToolViewController::OnIntervalKillFocus)
ON_EN_KILLFOCUS(kWaveStepsEdit, &WaveToolViewController::OnStepsKillFocus)
ON_NOTIFY(win::up_down::DeltaPosition, kCyclesSpin, WaveSpinHandler(kCyclesSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kWaveIntervalSpin, WaveSpinHandler(kWaveIntervalSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kWaveStepsSpin, WaveSpinHandler(kWaveStepsSpin))
END_MESSAGE_MAP()

#undef WaveStyleHandler
#undef WaveSpinHandler

}  // namespace kaleidon
