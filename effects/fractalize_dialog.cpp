#include "effects/fractalize_dialog.h"

#include <algorithm>
#include <string>

#include "effects/fractalize_ctrlr.h"
#include "effects/fractalize_shapes.h"
#include "platform/win/text.h"
#include "presets/record_table.h"
#include "ui/record_fields.h"
#include "ui/window_utilities.h"

namespace kaleidon {

namespace {

enum FractalizeDialogControl : int32_t {
  kGeneratorCombo = 1422,
  kHeightEdit = 1423,
  kHeightSpin = 1424,
  kLevelCombo = 1425,
  kDensityEdit = 1426,
  kDensitySpin = 1427,
  kDistortionEdit = 1428,
  kDistortionSpin = 1429,
  kUnitButton = 1430,
  kNewSequenceButton = 1431,
  kReverseHBox = 1824,
  kReverseVBox = 1825,
  kSkipEdit = 1914,
  kSkipSpin = 1915,
  kShiftSpin = 1916,
  kConstantSizeBox = 1917,
  kDistortionBox = 1918,
  kShiftEdit = 1919,
  kGeneratorInstanceBox = 1923,
};

constexpr char kTitlePrefix[] = "KALEIDON6: ";
constexpr char kLiveTitle[] = "フラクタル化 効果";
constexpr char kFilterTitle[] = "フラクタル化 フィルター";
constexpr int16_t kLiveHelpRow = 8;
constexpr int16_t kFilterHelpRow = 9;
constexpr int32_t kLevels = 14;
// The shapes' pictures: bitmaps from 1925 on, 32 × 21 at the least.
constexpr int32_t kFirstPictureId = 1925;
constexpr int32_t kPictureWidth = 32;
constexpr int32_t kMinPictureHeight = 21;

// The number fields: each edit is its row's control.
constexpr NumberField kNumberFields[] = {
    {kDensityEdit, kDensitySpin}, {kHeightEdit, kHeightSpin},         {kSkipEdit, kSkipSpin},
    {kShiftEdit, kShiftSpin},     {kDistortionEdit, kDistortionSpin},
};
constexpr int32_t kFlagBoxes[] = {kReverseHBox, kReverseVBox, kConstantSizeBox, kDistortionBox,
                                  kGeneratorInstanceBox};

const RecordKey& RowOf(int32_t control) { return *RowOfControl(FractalizeParamKeys(), control); }

uint32_t Checked(bool on) { return on ? win::button::Checked : win::button::Unchecked; }

}  // namespace

FractalizeDialogController::FractalizeDialogController(FractalizeEffectCtrlr& controller)
    : EffectDialogController(657, controller) {}

FractalizeParams& FractalizeDialogController::Record() const {
  return static_cast<FractalizeEffectCtrlr&>(m_controller).working();
}

int16_t FractalizeDialogController::HelpRow() const {
  return m_controller.liveMode != 0 ? kLiveHelpRow : kFilterHelpRow;
}

void FractalizeDialogController::DoDataExchange(mfc::CDataExchange* dx) {
  EffectDialogController::DoDataExchange(dx);
  mfc::DDX_Control(dx, kGeneratorCombo, m_generatorCombo);
  mfc::DDX_Control(dx, kReverseHBox, m_reverseHBox);
  mfc::DDX_Control(dx, kReverseVBox, m_reverseVBox);
  mfc::DDX_Control(dx, kHeightEdit, m_heightEdit);
  mfc::DDX_Control(dx, kHeightSpin, m_heightSpin);
  mfc::DDX_Control(dx, kLevelCombo, m_levelCombo);
  mfc::DDX_Control(dx, kDensityEdit, m_densityEdit);
  mfc::DDX_Control(dx, kDensitySpin, m_densitySpin);
  mfc::DDX_Control(dx, kConstantSizeBox, m_constantSizeBox);
  mfc::DDX_Control(dx, kDistortionBox, m_distortionBox);
  mfc::DDX_Control(dx, kDistortionEdit, m_distortionEdit);
  mfc::DDX_Control(dx, kDistortionSpin, m_distortionSpin);
  mfc::DDX_Control(dx, kGeneratorInstanceBox, m_generatorInstanceBox);
  mfc::DDX_Control(dx, kUnitButton, m_unitButton);
  mfc::DDX_Control(dx, kNewSequenceButton, m_newSequenceButton);
  mfc::DDX_Control(dx, kSkipEdit, m_skipEdit);
  mfc::DDX_Control(dx, kSkipSpin, m_skipSpin);
  mfc::DDX_Control(dx, kShiftEdit, m_shiftEdit);
  mfc::DDX_Control(dx, kShiftSpin, m_shiftSpin);
}

bool FractalizeDialogController::OnInitDialog() {
  if (!EffectDialogController::OnInitDialog()) return false;
  FillGeneratorCombo();
  FillLevelCombo();
  SetTitle(std::string(kTitlePrefix) + (m_controller.liveMode != 0 ? kLiveTitle : kFilterTitle));
  for (mfc::CSpinButtonCtrl* spin : {&m_heightSpin, &m_densitySpin, &m_distortionSpin, &m_skipSpin, &m_shiftSpin}) MakeStepSpin(spin);
  m_unitButton.ShowWindow(win::Show::Hide);
  UpdateControls(kEffectDialogOpened);
  ShowHelpTopic(HelpRow());
  return true;
}

// Each shape's name beside its picture, the pictures as high as the combo.
void FractalizeDialogController::FillGeneratorCombo() {
  win::Rect combo{};
  m_generatorCombo.GetWindowRect(&combo);
  const int32_t height = std::max(kMinPictureHeight, combo.height());
  const int32_t width = height * kPictureWidth / kMinPictureHeight;
  if (!m_generatorImages.Create(width, height, win::image_list::ColorDeviceDependent | win::image_list::Mask,
                                kGeneratorShapeCount, kGeneratorShapeCount))
    return;
  for (int32_t generator = 1; generator <= kGeneratorShapeCount; ++generator) {
    mfc::CBitmap picture;
    // A missing picture leaves it and the later ones out; the names are listed all the same.
    if (!picture.Attach(win::loadImage(mfc::AfxGetResourceHandle(), kFirstPictureId + generator - 1, width, height)))
      break;
    m_generatorImages.Add(&picture, win::rgb(0, 0, 0));
  }
  m_generatorCombo.SetImageList(&m_generatorImages);
  for (int32_t generator = 1; generator <= kGeneratorShapeCount; ++generator) {
    const std::u16string name = win::utf16(GeneratorShapeName(generator));
    const win::ComboItem item{generator - 1, name.c_str(), generator - 1, generator - 1};
    m_generatorCombo.InsertItem(&item);
  }
}

void FractalizeDialogController::FillLevelCombo() {
  for (int32_t level = 1; level <= kLevels; ++level) {
    m_levelCombo.InsertString(level - 1, win::utf16(std::to_string(level)));
  }
}

void FractalizeDialogController::UpdateControls(int32_t) {
  const FractalizeParams& p = Record();
  m_generatorCombo.SetCurSel(GeneratorRow(p.generator) - 1);
  for (const int32_t box : kFlagBoxes) CheckDlgButton(box, Checked(LoadField(p.header, RowOf(box)) != 0));
  m_reverseVBox.EnableWindow(GeneratorHasFlipMark(p.generator));
  m_levelCombo.SetCurSel(std::clamp(p.level, 1, kLevels) - 1);
  for (const NumberField& field : kNumberFields) ShowFieldNumber(*GetDlgItem(field.edit), RowOf(field.edit), 0, p.header);
  m_unitButton.SetWindowText(win::utf16(p.unevenUnit != 0 ? "pt" : "%"));
  m_unitState = p.unevenUnit;
}

void FractalizeDialogController::OnGenerator() {
  const int32_t selection = m_generatorCombo.GetCurSel();
  if (selection < 0) return;
  Record().generator = selection + 1;
  Preview();
  // The flip stays ticked and kept for shapes that cannot use it.
  m_reverseVBox.EnableWindow(GeneratorHasFlipMark(selection + 1));
}

template <int32_t box>
void FractalizeDialogController::OnFlag() {
  StoreField(Record().header, RowOf(box), IsDlgButtonChecked(box) == win::button::Checked ? 1 : 0);
  Preview();
}

void FractalizeDialogController::OnLevel() {
  const int32_t selection = m_levelCombo.GetCurSel();
  if (selection < 0) return;
  Record().level = selection + 1;
  Preview();
}

void FractalizeDialogController::OnUnit() {
  m_unitState = m_unitState != 0 ? 0 : 1;
  Record().unevenUnit = m_unitState;
  Preview();
  m_unitButton.SetWindowText(win::utf16(m_unitState != 0 ? "pt" : "%"));
}

void FractalizeDialogController::OnNewSequence() {
  if (m_controller.previewOn) m_controller.UpdatePreview(false);
}

void FractalizeDialogController::OnHelp() { OnHelpClicked(HelpRow()); }

template <int32_t edit>
void FractalizeDialogController::OnNumberKillFocus() {
  if (ReadFieldNumber(*GetDlgItem(edit), RowOf(edit), 0, Record().header)) Preview();
}

template <int32_t spin>
void FractalizeDialogController::OnSpin(win::NotifyHeader* header, win::LResult* result) {
  const auto* notify = reinterpret_cast<const win::UpDownNotify*>(header);
  const NumberField& field = *NumberFieldOfSpin(kNumberFields, spin);
  StepFieldNumber(*GetDlgItem(field.edit), RowOf(field.edit), notify->delta);
  if (ReadFieldNumber(*GetDlgItem(field.edit), RowOf(field.edit), 0, Record().header)) Preview();
  *result = 0;
}

#define FlagHandler(box) static_cast<void (FractalizeDialogController::*)()>(&FractalizeDialogController::OnFlag<box>)
#define KillFocusHandler(edit) \
  static_cast<void (FractalizeDialogController::*)()>(&FractalizeDialogController::OnNumberKillFocus<edit>)
#define SpinHandler(spin)                                                                  \
  static_cast<void (FractalizeDialogController::*)(win::NotifyHeader*, win::LResult*)>( \
      &FractalizeDialogController::OnSpin<spin>)

BEGIN_MESSAGE_MAP(FractalizeDialogController, EffectDialogController)
ON_CBN_SELCHANGE(kGeneratorCombo, &FractalizeDialogController::OnGenerator)
ON_BN_CLICKED(kReverseHBox, FlagHandler(kReverseHBox))
ON_BN_CLICKED(kReverseVBox, FlagHandler(kReverseVBox))
ON_BN_CLICKED(kConstantSizeBox, FlagHandler(kConstantSizeBox))
ON_BN_CLICKED(kDistortionBox, FlagHandler(kDistortionBox))
ON_BN_CLICKED(kGeneratorInstanceBox, FlagHandler(kGeneratorInstanceBox))
ON_EN_KILLFOCUS(kHeightEdit, KillFocusHandler(kHeightEdit))
ON_EN_KILLFOCUS(kDensityEdit, KillFocusHandler(kDensityEdit))
ON_EN_KILLFOCUS(kDistortionEdit, KillFocusHandler(kDistortionEdit))
ON_EN_KILLFOCUS(kSkipEdit, KillFocusHandler(kSkipEdit))
ON_EN_KILLFOCUS(kShiftEdit, KillFocusHandler(kShiftEdit))
ON_CBN_SELCHANGE(kLevelCombo, &FractalizeDialogController::OnLevel)
ON_BN_CLICKED(kUnitButton, &FractalizeDialogController::OnUnit)
ON_BN_CLICKED(kNewSequenceButton, &FractalizeDialogController::OnNewSequence)
ON_NOTIFY(win::up_down::DeltaPosition, kHeightSpin, SpinHandler(kHeightSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kDensitySpin, SpinHandler(kDensitySpin))
ON_NOTIFY(win::up_down::DeltaPosition, kDistortionSpin, SpinHandler(kDistortionSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kSkipSpin, SpinHandler(kSkipSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kShiftSpin, SpinHandler(kShiftSpin))
ON_BN_CLICKED(kEffectHelpButton, &FractalizeDialogController::OnHelp)
END_MESSAGE_MAP()

#undef FlagHandler
#undef KillFocusHandler
#undef SpinHandler

}  // namespace kaleidon
