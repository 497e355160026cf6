/*
 * Builds the fractalize dialog on the shared effect frame. The generator combo gets pictures and
 * names, and the level combo gets levels 1 to 14. Number and choice fields are bound to the
 * controller's working record through FractalizeParamKeys, and each change they make asks for a
 * preview. The vertical flip box is enabled only for generators that carry a flip mark. The
 * new-sequence button asks for a preview with a new seed. Window messages go to the fields before
 * the base dialog sees them.
 */
#include "effects/fractalize_dialog.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "effects/fractalize_ctrlr.h"
#include "effects/fractalize_shapes.h"
#include "platform/win/text.h"
#include "presets/record_table.h"
#include "ui/number_fields.h"
#include "ui/window_utilities.h"

namespace kaleidon {

namespace {

enum FractalizeDialogControl : int32_t {
  kGeneratorCombo = 1422,
  kLevelCombo = 1425,
  kUnitButton = 1430,
  kNewSequenceButton = 1431,
  kReverseVBox = 1825,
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


}  // namespace

FractalizeDialogController::FractalizeDialogController(FractalizeEffectCtrlr& controller)
    : EffectDialogController(657, controller) {}

FractalizeParams& FractalizeDialogController::Record() const {
  // The constructor binds the base to a FractalizeEffectCtrlr, and this downcast relies on that.
  return static_cast<FractalizeEffectCtrlr&>(m_controller).working();
}

int16_t FractalizeDialogController::HelpRow() const {
  return m_controller.liveMode != 0 ? kLiveHelpRow : kFilterHelpRow;
}

void FractalizeDialogController::DoDataExchange(mfc::CDataExchange* dx) {
  EffectDialogController::DoDataExchange(dx);
  mfc::DDX_Control(dx, kGeneratorCombo, m_generatorCombo);
  mfc::DDX_Control(dx, kLevelCombo, m_levelCombo);
  mfc::DDX_Control(dx, kUnitButton, m_unitButton);
}

bool FractalizeDialogController::OnInitDialog() {
  if (!EffectDialogController::OnInitDialog()) return false;
  FillGeneratorCombo();
  FillLevelCombo();
  // The prefix plus the live or filter title, cut to 127 units by SetTitle.
  SetTitle(std::string(kTitlePrefix) + (m_controller.liveMode != 0 ? kLiveTitle : kFilterTitle));
  // The lambda reads the working record on each call, so the fields always follow the controller's
  // current workingRecord.
  const auto record = [this]() -> ParamsHeader& { return Record().header; };
  m_numbers.emplace(*this, record, FractalizeParamKeys(), std::span<const NumberField>{},
                    NumberFields::Hooks{.changed = [this](const NumberChange&) { Preview(); }});
  // The flip stays ticked and kept for shapes that cannot use it.
  m_choices.emplace(*this, record, FractalizeParamKeys(), ChoiceFields::Hooks{.changed = [this](const ChoiceChange& change) {
                      Preview();
                      // Only a generator change re-checks the flip box. It is disabled for shapes
                      // without a flip mark, but its value is kept.
                      if (change.row.control == kGeneratorCombo)
                        GetDlgItem(kReverseVBox)->EnableWindow(GeneratorHasFlipMark(static_cast<int32_t>(change.kept)));
                    }});
  m_unitButton.ShowWindow(win::Show::Hide);
  // The combos are filled and the fields bound before this first refresh shows the record.
  UpdateControls(kEffectDialogOpened);
  ShowHelpTopic(HelpRow());
  return true;
}

// Each shape's name beside its picture, the pictures as high as the combo.
void FractalizeDialogController::FillGeneratorCombo() {
  win::Rect combo{};
  m_generatorCombo.GetWindowRect(&combo);
  const int32_t height = std::max(kMinPictureHeight, combo.height());
  // A combo 24 high gives pictures 24 high and 24 × 32 / 21 = 36 wide; a combo 18 high still gives
  // 21 × 32.
  const int32_t width = height * kPictureWidth / kMinPictureHeight;
  // If the image list cannot be created, no names are inserted either and the combo stays empty.
  if (!m_generatorImages.Create(width, height, win::image_list::ColorDeviceDependent | win::image_list::Mask,
                                kGeneratorShapeCount, kGeneratorShapeCount))
    return;
  for (int32_t generator = 1; generator <= kGeneratorShapeCount; ++generator) {
    mfc::CBitmap picture;
    // A missing picture leaves it and the later ones out; the names are listed all the same.
    if (!picture.Attach(win::loadImage(mfc::AfxGetResourceHandle(), kFirstPictureId + generator - 1, width, height)))
      break;
    // Black pixels become the mask colour, so they are drawn transparent.
    m_generatorImages.Add(&picture, win::rgb(0, 0, 0));
  }
  m_generatorCombo.SetImageList(&m_generatorImages);
  for (int32_t generator = 1; generator <= kGeneratorShapeCount; ++generator) {
    const std::u16string name = win::utf16(GeneratorShapeName(generator));
    // Shape generator g goes to index g - 1 and uses picture g - 1, so the item index plus 1 is
    // the generator number.
    const win::ComboItem item{generator - 1, name.c_str(), generator - 1, generator - 1};
    m_generatorCombo.InsertItem(&item);
  }
}

void FractalizeDialogController::FillLevelCombo() {
  for (int32_t level = 1; level <= kLevels; ++level) {
    // Item i shows the text i + 1.
    m_levelCombo.InsertString(level - 1, win::utf16(std::to_string(level)));
  }
}

void FractalizeDialogController::UpdateControls(int32_t) {
  const FractalizeParams& p = Record();
  m_choices->ShowAll();
  GetDlgItem(kReverseVBox)->EnableWindow(GeneratorHasFlipMark(p.generator));
  m_numbers->ShowAll();
  m_unitButton.SetWindowText(win::utf16(p.unevenUnit != 0 ? "pt" : "%"));
  // The toggle state is reloaded from the record on every refresh, so OnUnit always flips the
  // stored unit.
  m_unitState = p.unevenUnit;
}

void FractalizeDialogController::OnUnit() {
  m_unitState = m_unitState != 0 ? 0 : 1;
  // The new unit goes through its row's gate before it is stored, and the preview runs before the
  // label changes.
  StoreAdmitted(Record().header, *RowOfField(FractalizeParamKeys(), offsetof(FractalizeParams, unevenUnit)), m_unitState);
  Preview();
  m_unitButton.SetWindowText(win::utf16(m_unitState != 0 ? "pt" : "%"));
}

void FractalizeDialogController::OnNewSequence() {
  // With the preview off, nothing happens.
  if (m_controller.previewOn) m_controller.UpdatePreview(false);
}

void FractalizeDialogController::OnHelp() { OnHelpClicked(HelpRow()); }

bool FractalizeDialogController::OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) {
  // A message taken by the number or choice fields never reaches the base dialog.
  return OfferToFields(m_numbers, m_choices, message, wp, lp, result) ||
         EffectDialogController::OnWndMsg(message, wp, lp, result);
}

BEGIN_MESSAGE_MAP(FractalizeDialogController, EffectDialogController)
ON_BN_CLICKED(kUnitButton, &FractalizeDialogController::OnUnit)
ON_BN_CLICKED(kNewSequenceButton, &FractalizeDialogController::OnNewSequence)
ON_BN_CLICKED(kEffectHelpButton, &FractalizeDialogController::OnHelp)
END_MESSAGE_MAP()


}  // namespace kaleidon
