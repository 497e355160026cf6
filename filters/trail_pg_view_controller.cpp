/*
 * Builds the trail filter's panel on the shared number-fields view. The base view serves the rows
 * and the seven edit fields in kExtras with their sliders and dials. This view binds the remaining
 * owner-drawn controls, sets the follower ranges and pictures, and handles the target, swap and
 * compute buttons. Target clicks become TrailTargetCommand values passed to the controller's
 * SetTargetColor. ShowTargets then redraws the fill and stroke swatches or mode pictures from the
 * controller's parameters. The two size fields are answered by NumberOf and NumberStored, which
 * write straight into the parameters' size ratio.
 */
#include "filters/trail_pg_view_controller.h"

#include <algorithm>
#include <cstddef>

#include "filters/trail_pg_ctrlr.h"
#include "platform/win/machine.h"
#include "platform/win/text.h"
#include "presets/records/trail.h"
#include "ui/typed_number.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr int32_t kTrailDialogId = 656;

// The ids of dialog 656 the view names itself (the rows and the template give the other fields).
enum TrailControl : int32_t {
  kStackAbove = 1368,
  kStackBelow = 1369,
  kComputeButton = 1373,
  kFillSwatch = 1374,
  kFillOwn = 1375,
  kFillNoneButton = 1378,
  kStrokeSwatch = 1379,
  kStrokeOwn = 1380,
  kStrokeNoneButton = 1383,
  kFillModel = 1404,
  kStrokeModel = 1405,
  kRotationEdit = 1389,
  kSizeHEdit = 1391,
  kSizeVEdit = 1395,
  kStartEdit = 1400,
  kStepsEdit = 1402,
  kCenterDirectionEdit = 1406,
  kCenterOffsetEdit = 1408,
  kTailDirectionEdit = 1412,
  kTailOffsetEdit = 1414,
  kSwapButton = 1924,
  kFillPicture = 1397,
  kStrokePicture = 1398,
  kRotationSlider = 1399,
  kSizeHSlider = 1393,
  kSizeVSlider = 1394,
  kCenterOffsetSlider = 1410,
  kTailOffsetSlider = 1416,
  kCenterDirectionDial = 1411,
  kTailDirectionDial = 1417,
};

// The sliders, then the dials, with their ranges and page sizes.
struct FollowerRange {
  int32_t id, low, high, page;
};
// The order matters: Follower maps indices 0-4 to m_sliders and 5-6 to m_dials. OnInitDialog
// applies low, high and page only to the first kSliderCount entries, so the dials' values here are
// not read; the dials are set up by SetUpDirectionDial instead.
constexpr FollowerRange kFollowers[] = {
    {kRotationSlider, -360, 360, 5},  {kSizeHSlider, -200, 200, 5},        {kSizeVSlider, -200, 200, 5},
    {kCenterOffsetSlider, 0, 800, 1}, {kTailOffsetSlider, 0, 800, 1},      {kCenterDirectionDial, -180, 180, 0},
    {kTailDirectionDial, -180, 180, 0},
};
constexpr std::size_t kSliderCount = 5;

constexpr int32_t kStackPictures[] = {788, 789};
constexpr int32_t kSwapPicture = 811;
// Shared by both sides: the fill's four target buttons and the stroke's four take the same
// pictures, indexed by button index modulo 4.
constexpr int32_t kTargetPictures[] = {807, 808, 809, 810};
// Pictures of the modes other than 2, by mode: fill, stroke.
constexpr int32_t kModePictures[2][4] = {{815, 800, -1, 814}, {816, 801, -1, 817}};

// Each edit is paired with the slider or dial that follows it; every follower id here must be one
// that DoDataExchange binds through kFollowers.
constexpr NumberField kExtras[] = {
    {.edit = kRotationEdit, .follower = kRotationSlider},
    {.edit = kCenterDirectionEdit, .follower = kCenterDirectionDial},
    {.edit = kCenterOffsetEdit, .follower = kCenterOffsetSlider},
    {.edit = kTailDirectionEdit, .follower = kTailDirectionDial},
    {.edit = kTailOffsetEdit, .follower = kTailOffsetSlider},
    {.edit = kSizeHEdit, .follower = kSizeHSlider},
    {.edit = kSizeVEdit, .follower = kSizeVSlider},
};

bool IsSize(int32_t edit) { return edit == kSizeHEdit || edit == kSizeVEdit; }

TrailPGCtrlr& Controller(PGCtrlr* controller) { return *static_cast<TrailPGCtrlr*>(controller); }

// Names the colour model shown beside a specified target; any other kind leaves the label empty.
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
    : PGNumberFieldsView(kTrailDialogId, parent, controller, TrailParamKeys(), kExtras, 0) {
  // The dialog window is created here, so its controls exist once the constructor returns.
  Create(kTrailDialogId, parent);
}

void TrailPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGNumberFieldsView::DoDataExchange(dx);
  mfc::DDX_Control(dx, kStackAbove, m_stackButtons[0]);
  mfc::DDX_Control(dx, kStackBelow, m_stackButtons[1]);
  mfc::DDX_Control(dx, kSwapButton, m_swapButton);
  mfc::DDX_Control(dx, kFillSwatch, m_swatches[0]);
  mfc::DDX_Control(dx, kStrokeSwatch, m_swatches[1]);
  mfc::DDX_Control(dx, kFillPicture, m_modePictures[0]);
  mfc::DDX_Control(dx, kStrokePicture, m_modePictures[1]);
  // The target ids run on from each side's own-colour button: kFillOwn + 0..3 is 1375-1378 and
  // kStrokeOwn + 0..3 is 1380-1383. These are the same runs that OnTarget turns into commands.
  for (int32_t i = 0; i < 4; ++i) {
    mfc::DDX_Control(dx, kFillOwn + i, m_targetButtons[i]);
    mfc::DDX_Control(dx, kStrokeOwn + i, m_targetButtons[4 + i]);
  }
  // Follower(i) picks the slider or dial for kFollowers[i], so this binds all seven in table
  // order.
  for (std::size_t i = 0; i < std::size(kFollowers); ++i) mfc::DDX_Control(dx, kFollowers[i].id, Follower(i));
}

bool TrailPGViewController::OnInitDialog() {
  if (!PGNumberFieldsView::OnInitDialog()) return false;
  for (std::size_t i = 0; i < kSliderCount; ++i) {
    m_sliders[i].SetRange(kFollowers[i].low, kFollowers[i].high, false);
    m_sliders[i].SetPageSize(kFollowers[i].page);
  }
  for (ZBTCircularSliderCtrl& dial : m_dials) SetUpDirectionDial(dial);
  auto picture = [](ZBTBitmapButton& button, int32_t id) {
    button.m_bitmapId = id;
    button.m_disabledBitmapId = -1;
    button.m_aspectRatio = 0;
    button.RedrawWindow();
  };
  picture(m_stackButtons[0], kStackPictures[0]);
  picture(m_stackButtons[1], kStackPictures[1]);
  picture(m_swapButton, kSwapPicture);
  for (std::size_t i = 0; i < std::size(m_targetButtons); ++i) {
    // The modulo gives the stroke's four buttons the same pictures as the fill's four.
    m_targetButtons[i].m_bitmapId = kTargetPictures[i % 4];
    m_targetButtons[i].RedrawWindow();
  }
  m_swatches[1].m_innerBox = 1;  // the stroke's look
  return true;
}

mfc::CSliderCtrl& TrailPGViewController::Follower(std::size_t index) {
  // Indices 0-4 are the sliders and 5-6 the dials, matching kFollowers. The index must be below
  // kFollowers' seven entries.
  return index < kSliderCount ? m_sliders[index] : m_dials[index - kSliderCount];
}

void TrailPGViewController::UpdateControls(int32_t reason) {
  // The targets are redrawn from the controller's current parameters before the base view updates
  // its fields.
  ShowTargets();
  PGNumberFieldsView::UpdateControls(reason);
}

// A target in mode 2 shows its colour model and its colour; the other modes show their picture.
void TrailPGViewController::ShowTargets() {
  const TrailPGParams& p = Controller(m_controller).Params();
  const int32_t modes[2] = {p.fillTargetMode, p.strokeTargetMode};
  const HostColor* colors[2] = {&p.fillTargetColor, &p.strokeTargetColor};
  const int32_t labels[2] = {kFillModel, kStrokeModel};
  for (int i = 0; i < 2; ++i) {
    const bool specified = modes[i] == 2;
    SetDlgItemText(labels[i], win::utf16(specified ? ModelName(colors[i]->kind) : ""));
    if (specified) {
      sdk::Color color;
      color.kind = static_cast<int16_t>(colors[i]->kind);
      std::copy(std::begin(colors[i]->c), std::end(colors[i]->c), color.c);
      uint32_t rgb = 0xFFFFFF;
      // The conversion's low and high bytes trade places, e.g. 0x123456 becomes 0x563412, and the
      // middle byte stays. When the conversion fails, the swatch keeps the colour it already had.
      if (ColorToRGB(color, &rgb) == sdk::kNoError)
        m_swatches[i].m_color = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    } else {
      // The mode is clamped so any stored value indexes the table: -1 gives column 0 and 7 gives
      // column 3. Column 2 is never reached, because mode 2 takes the swatch branch.
      m_modePictures[i].m_bitmapId = kModePictures[i][std::clamp(modes[i], 0, 3)];
    }
    // Exactly one of the swatch and the picture is visible; both are redrawn, since either may
    // have changed.
    m_swatches[i].ShowWindow(specified ? win::Show::Show : win::Show::Hide);
    m_modePictures[i].ShowWindow(specified ? win::Show::Hide : win::Show::Show);
    m_swatches[i].RedrawWindow();
    m_modePictures[i].RedrawWindow();
  }
}

// From the steps n (a count, read as its field reads it): (1 - 1/n) x 100 %, 100 % for none.
void TrailPGViewController::OnComputeStartDensity() {
  GuardedHandler([&] {
    const double steps = FieldWhole(*GetDlgItem(kStepsEdit));
    // Worked: 4 steps give (1 - 1/4) x 100 = 75 %, and 1 step gives 0 %. A fraction of a step or a
    // negative count falls outside 0-100 and is clamped: 0.5 gives -100, shown as 0 %, and -1
    // gives 200, shown as 100 %.
    const double percent = steps == 0 ? 100 : std::clamp((1 - 1 / steps) * 100, 0.0, 100.0);
    SetWindowTextReal(GetDlgItem(kStartEdit), percent, 3);
    // The text just written is passed to the handler the start field uses when it loses focus, as
    // a typed value would be.
    OnNumberKillFocus(kStartEdit);
  });
}

void TrailPGViewController::OnTarget(int32_t id) {
  TrailPGCtrlr& controller = Controller(m_controller);
  int16_t command = 0;
  bool pick = false;
  if (id == kFillSwatch || id == kStrokeSwatch || id == kFillPicture || id == kStrokePicture) {
    command = id == kFillSwatch || id == kFillPicture ? kTakeFillColor : kTakeStrokeColor;
    // A swatch or picture click takes the selection's colour. With Alt held (a negative key
    // state), the colour picker is used instead.
    pick = win::keyState(win::key::Alt) < 0;
  } else if (id >= kFillOwn && id <= kFillNoneButton) {
    // Own, white, black and none follow in id order from kFillOwn, so 1378 (kFillNoneButton) gives
    // 2 + 3 = 5, kFillNone.
    command = static_cast<int16_t>(kFillOwnColor + (id - kFillOwn));
  } else {
    // Only the stroke's buttons 1380-1383 reach this branch, giving commands 7-10; the message map
    // routes no other id here.
    command = static_cast<int16_t>(kStrokeOwnColor + (id - kStrokeOwn));
  }
  // The targets are redrawn only when the controller reports success; Update runs in every case.
  if (controller.SetTargetColor(command, pick)) ShowTargets();
  Update();
}

void TrailPGViewController::OnSwap() {
  if (Controller(m_controller).SetTargetColor(kSwapTargets, false)) ShowTargets();
  Update();
}

// A size in percent, either way up to 20000 %; with Shift held the other size takes it too.
FieldNumber TrailPGViewController::NumberOf(const NumberField& field) const {
  if (!IsSize(field.edit)) return PGNumberFieldsView::NumberOf(field);
  // A reference into the controller's parameters, captured by the put below, which writes the
  // edited size there directly.
  sdk::RealPoint& ratio = Controller(m_controller).Params().sizeRatio;
  FieldNumber size = FieldNumber{Shown::kPercent, -200, 200, 1, 3}.In(field.edit == kSizeHEdit ? ratio.h : ratio.v);
  size.put = [&ratio, edit = field.edit](double value) {
    (edit == kSizeHEdit ? ratio.h : ratio.v) = value;
    // With Shift held, typing 1.5 into either size sets both h and v to 1.5; NumberStored then
    // re-shows both fields.
    if (win::keyState(win::key::Shift) < 0) ratio.h = ratio.v = value;
    return value;
  };
  return size;
}

void TrailPGViewController::NumberStored(const NumberField& field, double) {
  // Both size fields are re-shown after either is stored, because a Shift-linked put may have
  // changed the other one too.
  if (IsSize(field.edit))
    for (const int32_t edit : {kSizeHEdit, kSizeVEdit}) ShowNumber(*FieldOfEdit(edit));
}

// The first two ranges each cover a side's swatch and the four buttons after it. The third covers
// both mode pictures, which act like the swatches.
BEGIN_MESSAGE_MAP(TrailPGViewController, PGNumberFieldsView)
ON_BN_CLICKED(kComputeButton, &TrailPGViewController::OnComputeStartDensity)
ON_CONTROL_RANGE(win::button::Clicked, kFillSwatch, kFillNoneButton, &TrailPGViewController::OnTarget)
ON_CONTROL_RANGE(win::button::Clicked, kStrokeSwatch, kStrokeNoneButton, &TrailPGViewController::OnTarget)
ON_CONTROL_RANGE(win::button::Clicked, kFillPicture, kStrokePicture, &TrailPGViewController::OnTarget)
ON_BN_CLICKED(kSwapButton, &TrailPGViewController::OnSwap)
END_MESSAGE_MAP()

}  // namespace kaleidon
