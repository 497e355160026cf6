/*
 * Drives the frame filter's dialog on top of the shared number-fields view, adding the
 * spacing-unit list, the corner offset slider and preset buttons, the direction picture buttons
 * and the random section. Every value is read from and written to the controller's frame block
 * through Params. The base view calls back into this class: NumberOf to format each step field,
 * NumberStored after a number is stored, and ChoiceStored after a choice row changes. A change of
 * unit first asks the controller to convert the steps by the selection's size, and only then shows
 * the other unit's pair of fields.
 */
#include "filters/frame_pg_view_controller.h"

#include <algorithm>
#include <vector>

#include "core/host_call.h"
#include "filters/frame_pg_ctrlr.h"
#include "filters/pg_life_cycle.h"
#include "platform/win/text.h"
#include "ui/window_utilities.h"

namespace kaleidon {

// The template that both the base view and Create load.
constexpr int32_t kFrameDialogId = 662;

// The ids of dialog 662 the view names itself (the rows and the template give the other fields).
enum FrameControl : int32_t {
  kUnitList = 1550,
  kSideRelativeEdit = 1553,
  kSideAbsoluteEdit = 1554,
  kCornerRelativeEdit = 1555,
  kCornerAbsoluteEdit = 1556,
  kCornerOffsetEdit = 1561,
  kKeepAngleBox = 1563,
  kCornersBox = 1564,
  kCornerButtonFirst = 1565,  // -100 %, 0 %, 100 %
  kCornerSlider = 1568,
  kClockwiseButton = 1569,
  kCounterClockwiseButton = 1570,
  kReverseBox = 1571,
  kAnchorHEdit = 1574,
  kAnchorHBox = 1576,
  kAnchorVBox = 1577,
  kAnchorVEdit = 1578,
  kInHBox = 1580,
  kInHEdit = 1581,
  kInVBox = 1583,
  kInVEdit = 1584,
  kOutHBox = 1586,
  kOutHEdit = 1587,
  kOutVBox = 1589,
  kOutVEdit = 1590,
  kRandomOrderBox = 1592,
  kRandomBox = 1593,
  kNewSequenceButton = 1948,
};

namespace {

// Pairs each jitter check box with the edit it governs; the edit is enabled only while the random
// switch and its own box are both on.
struct JitterControls {
  int32_t box;
  int32_t amount;
};
constexpr JitterControls kJitterControls[] = {
    {kAnchorHBox, kAnchorHEdit}, {kAnchorVBox, kAnchorVEdit}, {kInHBox, kInHEdit},
    {kInVBox, kInVEdit},         {kOutHBox, kOutHEdit},       {kOutVBox, kOutVEdit},
};

// The corner offset with its slider; the side and corner steps, as percentages of the selection's
// size (up to 20000 %), then as lengths, only the pair of the unit chosen shown.
constexpr NumberField kExtras[] = {{.edit = kCornerOffsetEdit, .follower = kCornerSlider},
                                   {.edit = kSideRelativeEdit, .unit = kFrameRelativeSpacing},
                                   {.edit = kCornerRelativeEdit, .unit = kFrameRelativeSpacing},
                                   {.edit = kSideAbsoluteEdit, .unit = kFrameAbsoluteSpacing},
                                   {.edit = kCornerAbsoluteEdit, .unit = kFrameAbsoluteSpacing}};

// Row i of the unit list gets name i, in insertion order.
constexpr const char* kUnitNames[] = {"相対送り量(%):", "絶対送り量:"};
// Offsets in percent, in the order of the button ids from kCornerButtonFirst; SetCornerOffset
// divides by 100, so the last button stores 1.0.
constexpr double kCornerPresets[] = {-100, 0, 100};
constexpr int32_t kCornerImages[] = {826, 827, 828};
constexpr int32_t kDirectionImages[] = {829, 830};
constexpr int32_t kSliderPageSize = 5;

bool IsSideStep(int32_t edit) { return edit == kSideRelativeEdit || edit == kSideAbsoluteEdit; }
bool IsAbsoluteStep(int32_t edit) { return edit == kSideAbsoluteEdit || edit == kCornerAbsoluteEdit; }

// Absolute steps take 4 decimals and stay between 0 and kFrameMaxStep. Relative steps take 3
// decimals and stay between 0 and 200, which shows as up to 20000 %.
FieldNumber StepForm(int32_t edit) {
  return IsAbsoluteStep(edit) ? FieldNumber{Shown::kPoints, 0, kFrameMaxStep, 1, 4}
                              : FieldNumber{Shown::kPercent, 0, 200, 1, 3};
}

}  // namespace

// The dialog is created in the constructor, so it exists as soon as the controller builds the
// view.
FramePGViewController::FramePGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGNumberFieldsView(kFrameDialogId, parent, controller, FrameParamKeys(), kExtras) {
  Create(kFrameDialogId, parent);
}

// The view owns itself and is freed once its window is destroyed, so no other code may delete it.
void FramePGViewController::PostNcDestroy() { delete this; }

// The block belongs to the controller's current record, so the view edits exactly what the
// controller applies.
FramePGParams& FramePGViewController::Params() const { return static_cast<FramePGCtrlr*>(m_controller)->Params(); }

void FramePGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGNumberFieldsView::DoDataExchange(dx);
  mfc::DDX_Control(dx, kUnitList, m_unitList);
  mfc::DDX_Control(dx, kCornerSlider, m_cornerSlider);
  // The three corner buttons take consecutive ids starting at kCornerButtonFirst.
  for (int32_t i = 0; i < 3; ++i) mfc::DDX_Control(dx, kCornerButtonFirst + i, m_cornerButtons[i]);
  mfc::DDX_Control(dx, kClockwiseButton, m_directionButtons[0]);
  mfc::DDX_Control(dx, kCounterClockwiseButton, m_directionButtons[1]);
}

bool FramePGViewController::OnInitDialog() {
  if (!PGNumberFieldsView::OnInitDialog()) return false;
  FillComboBox();
  // The slider's -100 to 100 range matches the corner presets.
  m_cornerSlider.SetRange(-100, 100, false);
  m_cornerSlider.SetPageSize(kSliderPageSize);
  m_cornerSlider.SetPos(100);
  for (int32_t i = 0; i < 3; ++i) m_cornerButtons[i].m_bitmapId = kCornerImages[i];
  for (int32_t i = 0; i < 2; ++i) m_directionButtons[i].m_bitmapId = kDirectionImages[i];
  for (ZBTBitmapButton* button : {&m_cornerButtons[0], &m_cornerButtons[1], &m_cornerButtons[2],
                                  &m_directionButtons[0], &m_directionButtons[1]}) {
    button->m_disabledBitmapId = -1;
    button->m_aspectRatio = 0;
    button->RedrawWindow();
  }
  return true;
}

void FramePGViewController::FillComboBox() {
  for (int32_t i = 0; i < 2; ++i) m_unitList.InsertString(i, win::utf16(kUnitNames[i]));
}

// The reason is ignored: every update redraws the fields, the current unit's pair of steps, the
// corners box and the random section from the block.
void FramePGViewController::UpdateControls(int32_t) {
  GuardedHandler([&] {
    const FramePGParams& b = Params();
    ShowFields();
    ShowUnitFields(b.spacingUnit, true);
    ShowCornersBox();
    EnableRandomSection(b.randomOn != 0);
  });
}

// Both step fields of one kind read the same stored number in their own form, for example sideStep
// as a percentage or as points; ConvertSteps rewrites it when the unit changes.
FieldNumber FramePGViewController::NumberOf(const NumberField& field) const {
  if (field.unit < 0) return PGNumberFieldsView::NumberOf(field);
  return StepForm(field.edit).In(IsSideStep(field.edit) ? Params().sideStep : Params().cornerStep);
}

// The random switch alone governs the jitter boxes, the order box and the new-sequence button;
// each jitter edit also needs its own box checked.
void FramePGViewController::EnableRandomSection(bool on) {
  for (const JitterControls& jitter : kJitterControls) {
    GetDlgItem(jitter.box)->EnableWindow(on);
    EnableField(jitter.amount, on && Checked(jitter.box));
  }
  GetDlgItem(kRandomOrderBox)->EnableWindow(on);
  GetDlgItem(kNewSequenceButton)->EnableWindow(on);
}

// The comparison with 0 is exact, so any nonzero offset, however small, disables the box.
void FramePGViewController::ShowCornersBox() { GetDlgItem(kCornersBox)->EnableWindow(Params().cornerOffset == 0.0); }

// Only the corner offset's field needs follow-up here.
void FramePGViewController::NumberStored(const NumberField& field, double) {
  if (field.edit == kCornerOffsetEdit) ShowCornersBox();
}

// The block is updated first, then the field is redrawn from it and the box follows the new value;
// for example, the -100 % button stores -1.0.
void FramePGViewController::SetCornerOffset(double percent) {
  Params().cornerOffset = percent / 100;
  Update();
  GuardedHandler([&] { ShowNumber(*FieldOfEdit(kCornerOffsetEdit)); });
  ShowCornersBox();
}

bool FramePGViewController::ChoiceStored(const ChoiceChange& change) {
  const int32_t control = change.row.control;
  // A change of unit answers whether the steps were converted; before is the unit being left.
  if (control == kUnitList) return ConvertSteps(static_cast<int32_t>(change.before));
  if (control == kReverseBox)
    StoreAdmitted(Record(), *RowOfField(FrameParamKeys(), offsetof(FramePGParams, stackInOrder)), change.kept != 0 ? 0 : 1);
  if (control == kRandomBox) EnableRandomSection(change.kept != 0);
  for (const JitterControls& jitter : kJitterControls)
    if (jitter.box == control) EnableField(jitter.amount, change.kept != 0);
  return true;
}

// Each selected live object draws a seed of its own in this one live update; the block keeps its
// seed. Without live update nothing changes.
void FramePGViewController::OnNewRandomSequence() {
  Params().reproduceRandom = 0;
  Update();
  // Set back before returning, so every later update reproduces the stored seeds again.
  Params().reproduceRandom = 1;
}

bool FramePGViewController::ConvertSteps(int32_t before) {
  FramePGParams& b = Params();
  // Choosing the unit already in use does nothing and answers false.
  if (b.spacingUnit == before) return false;
  // The steps the fields of the unit being left show.
  std::vector<double> steps = UnitNumbersShown(before);
  const bool converted =
      static_cast<FramePGCtrlr*>(m_controller)->ConvertSpacing(b.spacingUnit == kFrameAbsoluteSpacing, steps.data()) == 0;
  if (converted) {
    // Converted steps are clamped to 0 through kFrameMaxStep, whichever unit they are now in.
    b.sideStep = std::clamp(steps[0], 0.0, kFrameMaxStep);
    b.cornerStep = std::clamp(steps[1], 0.0, kFrameMaxStep);
  }
  // The new pair is shown in either case; unconverted numbers are then read in the new unit.
  ShowUnitFields(b.spacingUnit, converted);
  return converted;
}

// One handler per preset button, its preset index taken from the button id at compile time.
template <int32_t button>
void FramePGViewController::OnCornerButton() {
  SetCornerOffset(kCornerPresets[button - kCornerButtonFirst]);
}

// Casts the template member to a plain void member pointer so the message-map macro accepts it.
#define ClickHandler(fn) static_cast<void (FramePGViewController::*)()>(&FramePGViewController::fn)

BEGIN_MESSAGE_MAP(FramePGViewController, PGNumberFieldsView)
ON_BN_CLICKED(kNewSequenceButton, &FramePGViewController::OnNewRandomSequence)
ON_BN_CLICKED(kCornerButtonFirst, ClickHandler(OnCornerButton<kCornerButtonFirst>))
ON_BN_CLICKED(kCornerButtonFirst + 1, ClickHandler(OnCornerButton<kCornerButtonFirst + 1>))
ON_BN_CLICKED(kCornerButtonFirst + 2, ClickHandler(OnCornerButton<kCornerButtonFirst + 2>))
END_MESSAGE_MAP()

#undef ClickHandler

}  // namespace kaleidon
