/*
 * Builds the neon view on dialog 664. The base view binds the rows of NeonParamKeys and the
 * kExtras edits with their followers. This class adds the slider ranges, the direction dials, the
 * curve preset buttons and the step-style list. UpdateControls shows the fields and enables the
 * step-count and shadow groups from the block. ChoiceStored repeats that enabling when the step
 * style or the shadow box changes. Clicks reach SetCurve through OnClicked.
 */
#include "filters/neon_pg_view_controller.h"

#include <algorithm>
#include <array>
#include <optional>

#include "filters/neon_pg_ctrlr.h"
#include "filters/pg_life_cycle.h"
#include "filters/pg_number_fields.h"
#include "platform/win/text.h"
#include "presets/record_table.h"
#include "ui/window_utilities.h"

namespace kaleidon {

constexpr int32_t kNeonDialogId = 664;

// The ids of dialog 664 the view names itself (the rows and the template give the other fields).
enum NeonControl : int32_t {
  kToneCurveEdit = 1600,
  kToneCurveButtonFirst = 1604,  // -100 %, 0 %, 100 %
  kToneCurveSlider = 1607,
  kReverseToneBox = 1608,
  kContrastEdit = 1609,
  kStepStyleList = 1612,
  kStepCountLabel = 1613,
  kStepCountEdit = 1614,
  kStepCountSpin = 1615,
  kEccentricDial = 1618,
  kEccentricDirectionEdit = 1619,
  kShadowBox = 1621,
  kDensityLabel = 1622,
  kDensityEdit = 1623,
  kDensitySpin = 1624,
  kShadowOffsetLabel = 1625,
  kShadowOffsetEdit = 1626,
  kShadowOffsetSpin = 1627,
  kLightDirectionLabel = 1628,
  kLightDial = 1629,
  kLightDirectionEdit = 1630,
  kLightDirectionSpin = 1631,
  kGlowBox = 1632,
  kContrastSlider = 1833,
  kAutoLineStyleBox = 1846,
  kGlowCurveEdit = 1850,
  kGlowCurveSlider = 1852,
  kGlowContrastEdit = 1853,
  kGlowContrastSlider = 1855,
  kGlowCurveButtonFirst = 1856,  // -100 %, 0 %, 100 %
  kUniteBox = 1949,
};

namespace {

// Each edit here has a slider or dial that shows the same value.
constexpr NumberField kExtras[] = {
    {.edit = kToneCurveEdit, .follower = kToneCurveSlider},
    {.edit = kContrastEdit, .follower = kContrastSlider},
    {.edit = kEccentricDirectionEdit, .follower = kEccentricDial},
    {.edit = kGlowCurveEdit, .follower = kGlowCurveSlider},
    {.edit = kGlowContrastEdit, .follower = kGlowContrastSlider},
    {.edit = kLightDirectionEdit, .follower = kLightDial},
};

// The sliders with their ranges, then the dials.
struct SliderRange {
  int32_t id, low, high;
};
// Curves span -100 to 100 and contrasts 0 to 100, in percent, the same scale that SetCurve divides
// by 100.
constexpr SliderRange kSliders[] = {
    {kToneCurveSlider, -100, 100},
    {kContrastSlider, 0, 100},
    {kGlowCurveSlider, -100, 100},
    {kGlowContrastSlider, 0, 100},
};
constexpr int32_t kDials[] = {kEccentricDial, kLightDial};

// The curve buttons set their curve to -100, 0 or 100 % and show these pictures.
struct CurveButtons {
  int32_t first;
  int32_t edit;
  std::array<int32_t, 3> images;
};
constexpr CurveButtons kCurveButtons[] = {
    {kToneCurveButtonFirst, kToneCurveEdit, {837, 838, 839}},
    {kGlowCurveButtonFirst, kGlowCurveEdit, {831, 832, 833}},
};
constexpr std::array<double, 3> kCurvePresets = {-100, 0, 100};

// Each name is inserted at its index, so a position in the list follows this order.
constexpr std::array<const char*, 4> kStepStyleNames = {"自動階調（高密度）", "自動階調（中密度）",
                                                        "自動階調（低密度）", "指定ステップ"};
// These follow the shadow box; the light dial is enabled on its own, next to them.
constexpr int32_t kShadowControls[] = {kDensityLabel,       kDensityEdit,      kDensitySpin,      kReverseToneBox,
                                       kShadowOffsetLabel,  kShadowOffsetEdit, kShadowOffsetSpin, kLightDirectionLabel,
                                       kLightDirectionEdit, kLightDirectionSpin};
constexpr int32_t kStepCountControls[] = {kStepCountLabel, kStepCountEdit, kStepCountSpin};

constexpr int32_t kSliderPageSize = 5;

}  // namespace

NeonPGViewController::NeonPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGNumberFieldsView(kNeonDialogId, parent, controller, NeonParamKeys(), kExtras) {
  Create(kNeonDialogId, parent);
}

NeonPGParams& NeonPGViewController::Params() const { return static_cast<NeonPGCtrlr*>(m_controller)->Params(); }

void NeonPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGNumberFieldsView::DoDataExchange(dx);
  // Members are bound in table order, so m_sliders[i] is kSliders[i] and m_dials[i] is kDials[i].
  for (std::size_t i = 0; i < std::size(kSliders); ++i) mfc::DDX_Control(dx, kSliders[i].id, m_sliders[i]);
  for (std::size_t i = 0; i < std::size(kDials); ++i) mfc::DDX_Control(dx, kDials[i], m_dials[i]);
  for (std::size_t set = 0; set < std::size(kCurveButtons); ++set)
    for (int32_t i = 0; i < 3; ++i) mfc::DDX_Control(dx, kCurveButtons[set].first + i, m_curveButtons[set * 3 + i]);
  mfc::DDX_Control(dx, kStepStyleList, m_stepStyleList);
}

bool NeonPGViewController::OnInitDialog() {
  // The base initialisation binds the controls through DoDataExchange, and they must be bound
  // before they are filled and set up below.
  if (!PGNumberFieldsView::OnInitDialog()) return false;
  FillComboBox();
  for (std::size_t i = 0; i < std::size(kSliders); ++i) {
    // Each slider gets its range without a redraw.
    m_sliders[i].SetRange(kSliders[i].low, kSliders[i].high, false);
    m_sliders[i].SetPageSize(kSliderPageSize);
  }
  for (ZBTCircularSliderCtrl& dial : m_dials) SetUpDirectionDial(dial);
  for (std::size_t set = 0; set < std::size(kCurveButtons); ++set) {
    for (std::size_t i = 0; i < 3; ++i) {
      ZBTBitmapButton& button = m_curveButtons[set * 3 + i];
      button.m_bitmapId = kCurveButtons[set].images[i];
      button.m_disabledBitmapId = -1;
      button.m_aspectRatio = 0;
      button.RedrawWindow();
    }
  }
  return true;
}

void NeonPGViewController::FillComboBox() {
  for (std::size_t i = 0; i < kStepStyleNames.size(); ++i)
    m_stepStyleList.InsertString(static_cast<int32_t>(i), win::utf16(kStepStyleNames[i]));
}

void NeonPGViewController::UpdateControls(int32_t) {
  GuardedHandler([&] {
    ShowFields();
    EnableStepCount();
    EnableShadowControls();
  });
}

void NeonPGViewController::EnableStepCount() {
  // The step count is editable only in the given-steps style.
  const bool given = Params().stepStyle == kNeonGivenSteps;
  for (const int32_t id : kStepCountControls) GetDlgItem(id)->EnableWindow(given);
}

void NeonPGViewController::EnableShadowControls() {
  const bool on = Params().shadowOn != 0;
  for (const int32_t id : kShadowControls) GetDlgItem(id)->EnableWindow(on);
  // m_dials[1] is kLightDial, per the order of kDials.
  m_dials[1].Enable(on);
}

bool NeonPGViewController::ChoiceStored(const ChoiceChange& change) {
  if (change.row.control == kStepStyleList) EnableStepCount();
  if (change.row.control == kShadowBox) EnableShadowControls();
  // Every change is accepted.
  return true;
}

void NeonPGViewController::OnClicked(int32_t id) {
  for (const CurveButtons& buttons : kCurveButtons)
    if (id >= buttons.first && id < buttons.first + 3) return SetCurve(id);
}

void NeonPGViewController::SetCurve(int32_t button) {
  for (const CurveButtons& buttons : kCurveButtons) {
    if (button < buttons.first || button >= buttons.first + 3) continue;
    // Example: kGlowCurveButtonFirst + 2 picks 100, stored as 1.
    const double percent = kCurvePresets[static_cast<std::size_t>(button - buttons.first)];
    const NumberField& field = *FieldOfEdit(buttons.edit);
    // The value goes into the block first, so that Update and ShowNumber both see the new curve.
    StoreField(Params().header, RowOf(field.edit), percent / 100);
    Update();
    GuardedHandler([&] { ShowNumber(field); });
  }
}

// One range covers every id the view names, and OnClicked sorts out the clicks.
BEGIN_MESSAGE_MAP(NeonPGViewController, PGNumberFieldsView)
ON_CONTROL_RANGE(win::button::Clicked, kToneCurveEdit, kUniteBox, &NeonPGViewController::OnClicked)
END_MESSAGE_MAP()

}  // namespace kaleidon
