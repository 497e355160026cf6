#include "filters/trail_pg_view_controller.h"

#include <algorithm>

#include "filters/trail_pg_ctrlr.h"
#include "platform/win/machine.h"
#include "platform/win/text.h"
#include "presets/records/trail.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr int32_t kTrailDialogId = 656;

// Control ids of dialog 656.
enum TrailControl : int32_t {
  kStackAbove = 1368,
  kStackBelow = 1369,
  kDecelerate = 1370,
  kAccelerate = 1372,
  kComputeButton = 1373,
  kFillSwatch = 1374,
  kFillOwn = 1375,
  kFillNoneButton = 1378,
  kStrokeSwatch = 1379,
  kStrokeOwn = 1380,
  kStrokeNoneButton = 1383,
  kFillModel = 1404,
  kStrokeModel = 1405,
  kDensityEdit = 1385,
  kDensitySpin = 1386,
  kOpacityEdit = 1387,
  kOpacitySpin = 1388,
  kRotationEdit = 1389,
  kRotationSpin = 1390,
  kSizeHEdit = 1391,
  kSizeHSpin = 1392,
  kSizeVEdit = 1395,
  kSizeVSpin = 1396,
  kStartEdit = 1400,
  kStartSpin = 1401,
  kStepsEdit = 1402,
  kStepsSpin = 1403,
  kCenterDirectionEdit = 1406,
  kCenterDirectionSpin = 1407,
  kCenterOffsetEdit = 1408,
  kCenterOffsetSpin = 1409,
  kTailDirectionEdit = 1412,
  kTailDirectionSpin = 1413,
  kTailOffsetEdit = 1414,
  kTailOffsetSpin = 1415,
  kShowCenterBox = 1862,
  kSwapButton = 1924,
};

constexpr PGNumberField kFields[] = {
    {kStartEdit, kStartSpin},
    {kStepsEdit, kStepsSpin},
    {kDensityEdit, kDensitySpin},
    {kOpacityEdit, kOpacitySpin},
    {kRotationEdit, kRotationSpin},
    {kCenterDirectionEdit, kCenterDirectionSpin},
    {kCenterOffsetEdit, kCenterOffsetSpin},
    {kTailDirectionEdit, kTailDirectionSpin},
    {kTailOffsetEdit, kTailOffsetSpin},
};

constexpr double kSizeLimit = 20000;  // percent, either way

TrailPGCtrlr& Controller(PGCtrlr* controller) { return *static_cast<TrailPGCtrlr*>(controller); }

const char* ModelName(int32_t kind) {
  switch (kind) {
    case kColorGray: return "K";
    case kColorFourColor: return "CMYK";
    case kColorThreeColor: return "RGB";
    default: return "";
  }
}

}  // namespace

TrailPGViewController::TrailPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGNumberFieldsView(kTrailDialogId, parent, controller, TrailParamKeys(), kFields, 0) {
  Create(kTrailDialogId, parent);
}

void TrailPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGNumberFieldsView::DoDataExchange(dx);
  mfc::DDX_Control(dx, kShowCenterBox, m_showCenterBox);
}

void TrailPGViewController::UpdateControls(int32_t reason) {
  const TrailPGParams& p = Controller(m_controller).Params();
  CheckRadioButton(kStackAbove, kStackBelow, p.stackOrder == 0 ? kStackAbove : kStackBelow);
  CheckRadioButton(kDecelerate, kAccelerate, kDecelerate + std::clamp(p.spacingEase, 0, 2));
  m_showCenterBox.SetCheck(p.showCenterPoint != 0 ? win::button::Checked : win::button::Unchecked);
  ShowTargets();
  ShowSizes();
  PGNumberFieldsView::UpdateControls(reason);
}

// A target in mode 2 shows its colour model; the other modes show none.
void TrailPGViewController::ShowTargets() {
  const TrailPGParams& p = Controller(m_controller).Params();
  SetDlgItemText(kFillModel, win::utf16(p.fillTargetMode == 2 ? ModelName(p.fillTargetColor.kind) : ""));
  SetDlgItemText(kStrokeModel, win::utf16(p.strokeTargetMode == 2 ? ModelName(p.strokeTargetColor.kind) : ""));
}

void TrailPGViewController::ShowSizes() {
  const TrailPGParams& p = Controller(m_controller).Params();
  SetWindowTextReal(GetDlgItem(kSizeHEdit), p.sizeRatio.h * 100, 3);
  SetWindowTextReal(GetDlgItem(kSizeVEdit), p.sizeRatio.v * 100, 3);
}

void TrailPGViewController::OnStacking(int32_t id) {
  Controller(m_controller).Params().stackOrder = id == kStackAbove ? 0 : 1;
  Update();
}

void TrailPGViewController::OnSpacing(int32_t id) {
  Controller(m_controller).Params().spacingEase = id - kDecelerate;
  Update();
}

// From the steps n: (1 - 1/n) x 100 %, 100 % for none.
void TrailPGViewController::OnComputeStartDensity() {
  GuardedPanelHandler([&] {
    const double steps = LeadingNumber(GetDlgItem(kStepsEdit));
    const double percent = steps == 0 ? 100 : std::clamp((1 - 1 / steps) * 100, 0.0, 100.0);
    SetWindowTextReal(GetDlgItem(kStartEdit), percent, 3);
    OnNumberKillFocus(kStartEdit);
  });
}

void TrailPGViewController::OnTarget(int32_t id) {
  TrailPGCtrlr& controller = Controller(m_controller);
  int16_t command = 0;
  bool pick = false;
  if (id == kFillSwatch || id == kStrokeSwatch) {
    command = id == kFillSwatch ? kTakeFillColor : kTakeStrokeColor;
    pick = win::keyState(win::key::Alt) < 0;
  } else if (id >= kFillOwn && id <= kFillNoneButton) {
    command = static_cast<int16_t>(kFillOwnColor + (id - kFillOwn));
  } else {
    command = static_cast<int16_t>(kStrokeOwnColor + (id - kStrokeOwn));
  }
  if (controller.SetTargetColor(command, pick)) ShowTargets();
  Update();
}

void TrailPGViewController::OnSwap() {
  if (Controller(m_controller).SetTargetColor(kSwapTargets, false)) ShowTargets();
  Update();
}

void TrailPGViewController::OnShowCenter() {
  Controller(m_controller).Params().showCenterPoint = m_showCenterBox.GetCheck() == win::button::Checked ? 1 : 0;
  Update();
}

void TrailPGViewController::ValidateSize(int32_t edit) {
  TrailPGParams& p = Controller(m_controller).Params();
  const double percent = std::clamp(LeadingNumber(GetDlgItem(edit)), -kSizeLimit, kSizeLimit);
  (edit == kSizeHEdit ? p.sizeRatio.h : p.sizeRatio.v) = percent / 100;
  if (win::keyState(win::key::Shift) < 0) p.sizeRatio.h = p.sizeRatio.v = percent / 100;
  ShowSizes();
  Update();
}

void TrailPGViewController::OnSizeKillFocus(int32_t edit) {
  GuardedPanelHandler([&] { ValidateSize(edit); });
}

void TrailPGViewController::OnSizeSpin(int32_t spin, win::NotifyHeader* header, win::LResult* result) {
  *result = 0;
  const int32_t edit = spin == kSizeHSpin ? kSizeHEdit : kSizeVEdit;
  const int32_t delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta;
  GuardedPanelHandler([&] {
    SetWindowTextReal(GetDlgItem(edit), LeadingNumber(GetDlgItem(edit)) + delta, 3);
    ValidateSize(edit);
  });
}

BEGIN_MESSAGE_MAP(TrailPGViewController, PGNumberFieldsView)
ON_CONTROL_RANGE(win::button::Clicked, kStackAbove, kStackBelow, &TrailPGViewController::OnStacking)
ON_CONTROL_RANGE(win::button::Clicked, kDecelerate, kAccelerate, &TrailPGViewController::OnSpacing)
ON_BN_CLICKED(kComputeButton, &TrailPGViewController::OnComputeStartDensity)
ON_CONTROL_RANGE(win::button::Clicked, kFillSwatch, kFillNoneButton, &TrailPGViewController::OnTarget)
ON_CONTROL_RANGE(win::button::Clicked, kStrokeSwatch, kStrokeNoneButton, &TrailPGViewController::OnTarget)
ON_BN_CLICKED(kSwapButton, &TrailPGViewController::OnSwap)
ON_BN_CLICKED(kShowCenterBox, &TrailPGViewController::OnShowCenter)
ON_CONTROL_RANGE(win::edit::KillFocus, kSizeHEdit, kSizeHEdit, &TrailPGViewController::OnSizeKillFocus)
ON_CONTROL_RANGE(win::edit::KillFocus, kSizeVEdit, kSizeVEdit, &TrailPGViewController::OnSizeKillFocus)
ON_NOTIFY_RANGE(win::up_down::DeltaPosition, kSizeHSpin, kSizeHSpin, &TrailPGViewController::OnSizeSpin)
ON_NOTIFY_RANGE(win::up_down::DeltaPosition, kSizeVSpin, kSizeVSpin, &TrailPGViewController::OnSizeSpin)
END_MESSAGE_MAP()

}  // namespace kaleidon
