#include "filters/symbol_path_pg_view_controller.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "filters/pg_ctrlr.h"
#include "filters/pg_life_cycle.h"
#include "filters/symbol_path_live_art.h"
#include "filters/symbol_path_pg_ctrlr.h"
#include "platform/win/text.h"
#include "presets/record_table.h"
#include "ui/window_utilities.h"

namespace kaleidon {

constexpr int32_t kSymbolPathDialogId = 654;

// Control ids of dialog 654 that the handlers name.
enum SymbolPathControl : int32_t {
  kScaleStrokesBox = 1147,
  kExpandBox = 1150,
  kReferenceLabel = 1201,
  kReferenceEdit = 1155,
  kReferenceSpin = 1183,
  kFadeStepsEdit = 1159,
  kFadeStepsSpin = 1187,
  kFadeTransparentBox = 1111,
  kFadeColorBox = 1109,
  kFadeSwatch = 1172,
  kFadeKindText = 1203,
  kCountText = 1828,
  kSizeButton = 1101,
  kSizeVLabel = 1221,
  kSizeVEdit = 1169,
  kSizeVSpin = 1197,
  kNewSeedButton = 1948,
  kReproduceBox = 1152,
  kColorModeList = 1148,
  kFillBox = 1107,
  kStrokeBox = 1108,
  kRandomBoxes = 1112,     // row r: 1112 + r
  kAlternateBoxes = 1123,  // 1123 + r
  kInvertBoxes = 1134,     // 1134 + r
};

namespace {

using R = MetaBrushPGParams;

// The colour sliders, each with its label and value text, shown while the colour mode is its unit
// (C, M, Y, K in CMYK; R, G, B in RGB; K in grey); then the matrix's point amounts (kJitters), which
// are no rows of their own.
constexpr NumberField kExtras[] = {
    {.edit = 1175, .label = 1290, .valueText = 1209, .unit = 2},
    {.edit = 1178, .label = 1291, .valueText = 1215, .unit = 2},
    {.edit = 1180, .label = 1292, .valueText = 1219, .unit = 2},
    {.edit = 1173, .label = 1293, .valueText = 1205, .unit = 2},
    {.edit = 1179, .label = 1294, .valueText = 1217, .unit = 1},
    {.edit = 1177, .label = 1295, .valueText = 1213, .unit = 1},
    {.edit = 1174, .label = 1296, .valueText = 1207, .unit = 1},
    {.edit = 1176, .label = 1212, .valueText = 1211, .unit = 0},
    {.edit = 1160}, {.edit = 1161}, {.edit = 1168}, {.edit = 1169},
    {.edit = 1165}, {.edit = 1166}, {.edit = 1157}, {.edit = 1158},
};
constexpr std::span<const NumberField> kColorSliders = std::span(kExtras).first(kSymbolPathColorAmounts);

// The record's rows in one table, as the number fields read them.
std::span<const RecordKey> SymbolPathRows() {
  static const std::vector<RecordKey> rows = [] {
    std::vector<RecordKey> all(MetaBrushLeadingKeys().begin(), MetaBrushLeadingKeys().end());
    all.insert(all.end(), MetaBrushTrailingKeys().begin(), MetaBrushTrailingKeys().end());
    return all;
  }();
  return rows;
}

// The picture buttons, three orientations and four stacking orders, and their pictures.
constexpr int32_t kPictures[] = {1098, 1099, 1100, 1102, 1103, 1104, 1105};
constexpr int32_t kPictureBitmaps[] = {652, 786, 787, 788, 789, 790, 791};

// The first of the four mode radios of row 4 and of rows 8 to 10.
constexpr int32_t kSizeVModes = 1262;
constexpr int32_t kExpandedOnlyModes[] = {1226, 1250, 1222};

// The point amounts of the matrix, in percent up to 20000 either way: edit, field and which
// coordinate.
struct Jitter {
  int32_t edit;
  sdk::RealPoint R::*field;
  bool vertical;
};
constexpr Jitter kJitters[] = {
    {1160, &R::spacingJitter, false}, {1161, &R::spacingJitter, true}, {1168, &R::sizeJitter, false},
    {1169, &R::sizeJitter, true},     {1165, &R::shearJitter, false},  {1166, &R::shearJitter, true},
    {1157, &R::distortionJitter, false}, {1158, &R::distortionJitter, true},
};

constexpr const char* kColorModeNames[] = {"グレー(%)", "RGB(%)", "CMYK(%)"};

// Rows 8 to 10 and the colour switches work on expanded instances only.
constexpr int32_t kExpandedOnly[] = {1826, 1157, 1185, 1827, 1158, 1186, 1122, 1131, 1132, 1133, 1142, 1143, 1144,
                                     kFillBox, kStrokeBox, kColorModeList};
// Rows 8 and 9's random boxes and row 0's "+ -" box are always on.
constexpr int32_t kFixedBoxes[] = {1123, 1120, 1121};

const Jitter* FindJitter(int32_t edit) {
  for (const Jitter& j : kJitters)
    if (j.edit == edit) return &j;
  return nullptr;
}

}  // namespace

MetaBrushPGViewController::MetaBrushPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGNumberFieldsView(kSymbolPathDialogId, parent, controller, SymbolPathRows(), kExtras, 0) {
  Create(kSymbolPathDialogId, parent);
}

MetaBrushPGParams& MetaBrushPGViewController::Params() const {
  return static_cast<MetaBrushPGCtrlr*>(m_controller)->Params();
}

void MetaBrushPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGNumberFieldsView::DoDataExchange(dx);
  for (std::size_t i = 0; i < std::size(kPictures); ++i) mfc::DDX_Control(dx, kPictures[i], m_pictures[i]);
  mfc::DDX_Control(dx, kFadeSwatch, m_fadeSwatch);
  mfc::DDX_Control(dx, kColorModeList, m_colorModeList);
  for (std::size_t i = 0; i < kColorSliders.size(); ++i) mfc::DDX_Control(dx, kColorSliders[i].edit, m_sliders[i]);
}

bool MetaBrushPGViewController::OnInitDialog() {
  if (!PGNumberFieldsView::OnInitDialog()) return false;
  FillComboBox();
  for (std::size_t i = 0; i < std::size(kPictures); ++i) {
    m_pictures[i].m_bitmapId = kPictureBitmaps[i];
    m_pictures[i].m_disabledBitmapId = -1;
    m_pictures[i].m_aspectRatio = 0;
    m_pictures[i].RedrawWindow();
  }
  for (mfc::CSliderCtrl& slider : m_sliders) {
    slider.SetRange(0, 100, false);
    slider.SetPageSize(1);
    slider.SetPos(100);
  }
  for (const int32_t box : kFixedBoxes) {
    CheckDlgButton(box, 1);
    GetDlgItem(box)->EnableWindow(false);
  }
  return true;
}

void MetaBrushPGViewController::FillComboBox() {
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kColorModeNames)); ++i)
    m_colorModeList.InsertString(i, win::utf16(kColorModeNames[i]));
}

void MetaBrushPGViewController::UpdateControls(int32_t reason) {
  PGNumberFieldsView::UpdateControls(reason);
  GuardedHandler([&] {
    const R& b = Params();
    SetWindowTextUtf8(GetDlgItem(kSizeButton), b.separateSizeV ? "サイズH(%):" : "サイズ(%):");
    const char* kinds[] = {"(K)", "(CMYK)", "", "", "", "(RGB)", ""};
    SetWindowTextUtf8(GetDlgItem(kFadeKindText), b.fadeColor.kind >= 0 && b.fadeColor.kind <= 6 ? kinds[b.fadeColor.kind] : "");
    sdk::Color color;
    color.kind = static_cast<int16_t>(b.fadeColor.kind);
    std::copy(std::begin(b.fadeColor.c), std::end(b.fadeColor.c), color.c);
    uint32_t rgb = 0xFFFFFF;
    if (ColorToRGB(color, &rgb) == sdk::kNoError) {
      m_fadeSwatch.m_color = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
      m_fadeSwatch.RedrawWindow();
    }
    const std::string count = b.instanceCount >= 0 ? "総数: " + std::to_string(b.instanceCount) : "総数:";
    SetWindowTextUtf8(GetDlgItem(kCountText), count.c_str());
    GetDlgItem(kReproduceBox)->ShowWindow(win::Show::Hide);
    ApplyEnableRules();
  });
}

void MetaBrushPGViewController::ApplyEnableRules() {
  const R& b = Params();
  auto enable = [&](int32_t id, bool on) { GetDlgItem(id)->EnableWindow(on); };
  const bool expanded = b.expandInstances != 0;
  // Fade.
  enable(kFadeStepsEdit, b.fadeMode == 2);
  enable(kFadeStepsSpin, b.fadeMode == 2);
  enable(kFadeTransparentBox, b.fadeMode != 0);
  enable(kFadeColorBox, b.fadeMode != 0 && expanded);
  m_fadeSwatch.Enable(b.fadeMode != 0 && expanded);
  enable(kFadeKindText, b.fadeMode != 0 && expanded);
  // Stroke-width sizing.
  for (const int32_t id : std::initializer_list<int32_t>{kReferenceLabel, kReferenceEdit, kReferenceSpin}) enable(id, b.sizeByStrokeWidth != 0);
  enable(kScaleStrokesBox, expanded);
  // Row 0's invert box, row 4.
  enable(kInvertBoxes, b.rowRandom[0] == 0);
  for (const int32_t id : std::initializer_list<int32_t>{kSizeVLabel, kSizeVEdit, kSizeVSpin, kRandomBoxes + 4,
                                                         kAlternateBoxes + 4, kInvertBoxes + 4})
    enable(id, b.separateSizeV != 0);
  m_choices->Enable(kSizeVModes, b.separateSizeV != 0);
  // Colour, then expansion.
  const bool varying = b.varyFill != 0 || b.varyStroke != 0;
  ShowUnitFields(b.colorMode, false);
  for (const NumberField& slider : kColorSliders) enable(slider.edit, varying && expanded);
  for (const int32_t id : kExpandedOnly) enable(id, expanded);
  for (const int32_t modes : kExpandedOnlyModes) m_choices->Enable(modes, expanded);
  if (expanded) enable(kColorModeList, varying);
}

// The picked colour becomes the fade colour; picked or not, the live objects follow the panel.
void MetaBrushPGViewController::OnFadeSwatch() {
  GuardedHandler([&] {
    if (PickHostColor(Params().fadeColor, true)) UpdateControls(0);
  });
  Update();
}

bool MetaBrushPGViewController::ChoiceStored(const ChoiceChange& change) {
  if (change.row.control == kExpandBox) {
    MetaBrushArmPatternWarning();
    // Expanded instances scale their strokes with them from the start: the live objects get the
    // expansion first, then the scaling.
    if (!Checked(kScaleStrokesBox)) {
      Update();
      StoreAdmitted(Record(), RowOf(kScaleStrokesBox), 1);
      m_choices->Show(kScaleStrokesBox);
    }
  }
  ApplyEnableRules();
  return true;
}

FieldNumber MetaBrushPGViewController::NumberOf(const NumberField& field) const {
  const Jitter* jitter = FindJitter(field.edit);
  if (jitter == nullptr) return PGNumberFieldsView::NumberOf(field);
  sdk::RealPoint& point = Params().*jitter->field;
  return FieldNumber{Shown::kPercent, -200, 200, 1, 3}.In(jitter->vertical ? point.v : point.h);
}

void MetaBrushPGViewController::OnSizeButton() {
  GuardedHandler([&] {
    R& b = Params();
    b.separateSizeV = b.separateSizeV ? 0 : 1;
    Update();
    SetWindowTextUtf8(GetDlgItem(kSizeButton), b.separateSizeV ? "サイズH(%):" : "サイズ(%):");
    ApplyEnableRules();
  });
}

void MetaBrushPGViewController::OnNewSeed() {
  // Each selected object gets a seed of its own; the block's own seed stays.
  Params().reproduceRandom = 0;
  Update();
  Params().reproduceRandom = 1;
}

BEGIN_MESSAGE_MAP(MetaBrushPGViewController, PGNumberFieldsView)
ON_BN_CLICKED(kSizeButton, &MetaBrushPGViewController::OnSizeButton)
ON_BN_CLICKED(kFadeSwatch, &MetaBrushPGViewController::OnFadeSwatch)
ON_BN_CLICKED(kNewSeedButton, &MetaBrushPGViewController::OnNewSeed)
END_MESSAGE_MAP()

}  // namespace kaleidon
