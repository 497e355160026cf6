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

// Control ids of dialog 664.
enum NeonControl : int32_t {
  kToneCurveEdit = 1600,
  kTrackCountEdit = 1601,
  kTrackCountSpin = 1602,
  kToneCurveSpin = 1603,
  kToneCurveButtonFirst = 1604,  // -100 %, 0 %, 100 %
  kToneCurveSlider = 1607,
  kReverseToneBox = 1608,
  kContrastEdit = 1609,
  kContrastSpin = 1611,
  kStepStyleList = 1612,
  kStepCountLabel = 1613,
  kStepCountEdit = 1614,
  kStepCountSpin = 1615,
  kEccentricityEdit = 1616,
  kEccentricitySpin = 1617,
  kEccentricDial = 1618,
  kEccentricDirectionEdit = 1619,
  kEccentricDirectionSpin = 1620,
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
  kGlowWidthEdit = 1848,
  kGlowWidthSpin = 1849,
  kGlowCurveEdit = 1850,
  kGlowCurveSpin = 1851,
  kGlowCurveSlider = 1852,
  kGlowContrastEdit = 1853,
  kGlowContrastSpin = 1854,
  kGlowContrastSlider = 1855,
  kGlowCurveButtonFirst = 1856,  // -100 %, 0 %, 100 %
  kUniteBox = 1949,
};

namespace {

// The row of the record whose control the field's edit is.
const RecordKey& FieldRow(const NumberField& field) { return *RowOfControl(NeonParamKeys(), field.edit); }

constexpr NumberField kNumberFields[] = {
    {kTrackCountEdit, kTrackCountSpin, 0},
    {kToneCurveEdit, kToneCurveSpin, kToneCurveSlider},
    {kContrastEdit, kContrastSpin, kContrastSlider},
    {kStepCountEdit, kStepCountSpin, 0},
    {kEccentricityEdit, kEccentricitySpin, 0},
    {kEccentricDirectionEdit, kEccentricDirectionSpin, kEccentricDial},
    {kGlowWidthEdit, kGlowWidthSpin, 0},
    {kGlowCurveEdit, kGlowCurveSpin, kGlowCurveSlider},
    {kGlowContrastEdit, kGlowContrastSpin, kGlowContrastSlider},
    {kDensityEdit, kDensitySpin, 0},
    {kShadowOffsetEdit, kShadowOffsetSpin, 0},
    {kLightDirectionEdit, kLightDirectionSpin, kLightDial},
};

const NumberField* FieldOf(int32_t control) {
  for (const NumberField& field : kNumberFields)
    if (field.edit == control || field.spin == control || field.follower == control) return &field;
  return nullptr;
}

// The sliders with their ranges, then the dials.
struct SliderRange {
  int32_t id, low, high;
};
constexpr SliderRange kSliders[] = {
    {kToneCurveSlider, -100, 100},
    {kContrastSlider, 0, 100},
    {kGlowCurveSlider, -100, 100},
    {kGlowContrastSlider, 0, 100},
};
constexpr int32_t kDials[] = {kEccentricDial, kLightDial};

constexpr int32_t kCheckBoxes[] = {kUniteBox, kAutoLineStyleBox, kGlowBox, kShadowBox, kReverseToneBox};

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

constexpr std::array<const char*, 4> kStepStyleNames = {"自動階調（高密度）", "自動階調（中密度）",
                                                        "自動階調（低密度）", "指定ステップ"};
constexpr int32_t kShadowControls[] = {kDensityLabel,       kDensityEdit,      kDensitySpin,      kReverseToneBox,
                                       kShadowOffsetLabel,  kShadowOffsetEdit, kShadowOffsetSpin, kLightDirectionLabel,
                                       kLightDirectionEdit, kLightDirectionSpin};
constexpr int32_t kStepCountControls[] = {kStepCountLabel, kStepCountEdit, kStepCountSpin};

constexpr int32_t kSliderPageSize = 5;

uint32_t CheckState(int32_t flag) { return flag != 0 ? win::button::Checked : win::button::Unchecked; }

}  // namespace

NeonPGViewController::NeonPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGViewController(kNeonDialogId, parent, controller) {
  Create(kNeonDialogId, parent);
}

NeonPGParams& NeonPGViewController::Params() const { return static_cast<NeonPGCtrlr*>(m_controller)->Params(); }

void NeonPGViewController::Update() { LiveUpdateIfTicked(*m_controller); }

void NeonPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGViewController::DoDataExchange(dx);
  for (std::size_t i = 0; i < std::size(kNumberFields); ++i) mfc::DDX_Control(dx, kNumberFields[i].spin, m_spins[i]);
  for (std::size_t i = 0; i < std::size(kSliders); ++i) mfc::DDX_Control(dx, kSliders[i].id, m_sliders[i]);
  for (std::size_t i = 0; i < std::size(kDials); ++i) mfc::DDX_Control(dx, kDials[i], m_dials[i]);
  for (std::size_t set = 0; set < std::size(kCurveButtons); ++set)
    for (int32_t i = 0; i < 3; ++i) mfc::DDX_Control(dx, kCurveButtons[set].first + i, m_curveButtons[set * 3 + i]);
  mfc::DDX_Control(dx, kStepStyleList, m_stepStyleList);
}

bool NeonPGViewController::OnInitDialog() {
  if (!PGViewController::OnInitDialog()) return false;
  FillComboBox();
  for (mfc::CSpinButtonCtrl& spin : m_spins) MakeStepSpin(&spin);
  for (std::size_t i = 0; i < std::size(kSliders); ++i) {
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

void NeonPGViewController::PostNcDestroy() { delete this; }

void NeonPGViewController::FillComboBox() {
  for (std::size_t i = 0; i < kStepStyleNames.size(); ++i)
    m_stepStyleList.InsertString(static_cast<int32_t>(i), win::utf16(kStepStyleNames[i]));
}

mfc::CSliderCtrl* NeonPGViewController::Follower(int32_t id) {
  for (std::size_t i = 0; i < std::size(kSliders); ++i)
    if (kSliders[i].id == id) return &m_sliders[i];
  for (std::size_t i = 0; i < std::size(kDials); ++i)
    if (kDials[i] == id) return &m_dials[i];
  return nullptr;
}

void NeonPGViewController::ShowInFollower(const NumberField& field, double shown) {
  mfc::CSliderCtrl* follower = Follower(field.follower);
  if (follower == nullptr) return;
  // A slider's own range holds its thumb: 300 % of contrast puts it at its end.
  follower->SetPos(std::clamp(RoundHalfAway(shown), follower->GetRangeMin(), follower->GetRangeMax()));
  for (ZBTCircularSliderCtrl& dial : m_dials)
    if (follower == &dial) dial.Redraw();
}

void NeonPGViewController::ShowNumber(const NumberField& field) {
  ShowInFollower(field, ShowFieldNumber(*GetDlgItem(field.edit), FieldRow(field), 0, Params().header));
}

void NeonPGViewController::UpdateControls(int32_t) {
  GuardedPanelHandler([&] {
    const NeonPGParams& b = Params();
    for (const int32_t box : kCheckBoxes)
      CheckDlgButton(box, CheckState(static_cast<int32_t>(LoadField(b.header, *RowOfControl(NeonParamKeys(), box)))));
    m_stepStyleList.SetCurSel(b.stepStyle);
    for (const NumberField& field : kNumberFields) ShowNumber(field);
    EnableStepCount();
    EnableShadowControls();
  });
}

void NeonPGViewController::EnableStepCount() {
  const bool given = Params().stepStyle == kNeonGivenSteps;
  for (const int32_t id : kStepCountControls) GetDlgItem(id)->EnableWindow(given);
}

void NeonPGViewController::EnableShadowControls() {
  const bool on = Params().shadowOn != 0;
  for (const int32_t id : kShadowControls) GetDlgItem(id)->EnableWindow(on);
  m_dials[1].Enable(on);
}

void NeonPGViewController::OnStepStyle() {
  // A list without a selection changes nothing.
  const RecordKey& row = *RowOfControl(NeonParamKeys(), kStepStyleList);
  if (const std::optional<double> style = AdmitValue(row, m_stepStyleList.GetCurSel()))
    StoreField(Params().header, row, *style);
  Update();
  EnableStepCount();
}

void NeonPGViewController::OnClicked(int32_t id) {
  for (const CurveButtons& buttons : kCurveButtons)
    if (id >= buttons.first && id < buttons.first + 3) return SetCurve(id);
  if (std::find(std::begin(kCheckBoxes), std::end(kCheckBoxes), id) == std::end(kCheckBoxes)) return;
  StoreField(Params().header, *RowOfControl(NeonParamKeys(), id), IsDlgButtonChecked(id) == win::button::Checked);
  Update();
  if (id == kShadowBox) EnableShadowControls();
}

void NeonPGViewController::SetCurve(int32_t button) {
  for (const CurveButtons& buttons : kCurveButtons) {
    if (button < buttons.first || button >= buttons.first + 3) continue;
    const double percent = kCurvePresets[static_cast<std::size_t>(button - buttons.first)];
    const NumberField& field = *FieldOf(buttons.edit);
    StoreField(Params().header, FieldRow(field), percent / 100);
    Update();
    GuardedPanelHandler([&] { ShowNumber(field); });
  }
}

void NeonPGViewController::ValidateNumber(const NumberField& field) {
  if (const std::optional<double> shown =
          ValidatePanelNumber(*GetDlgItem(field.edit), RowNumber(FieldRow(field), 0, Params().header), *m_controller))
    ShowInFollower(field, *shown);
}

void NeonPGViewController::OnEditKillFocus(int32_t edit) {
  const NumberField* field = FieldOf(edit);
  if (field != nullptr && field->edit == edit) GuardedPanelHandler([&] { ValidateNumber(*field); });
}

void NeonPGViewController::OnSpin(int32_t spin, win::NotifyHeader* header, win::LResult* result) {
  *result = 0;
  const NumberField* field = FieldOf(spin);
  if (field == nullptr || field->spin != spin) return;
  const int32_t delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta;
  GuardedPanelHandler([&] {
    StepFieldNumber(*GetDlgItem(field->edit), FieldRow(*field), delta);
    ValidateNumber(*field);
  });
}

void NeonPGViewController::OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
  const int32_t id = control != nullptr ? control->GetDlgCtrlID() : 0;
  mfc::CSliderCtrl* slider = Follower(id);
  if (slider != nullptr) {
    ScrollSlider(*slider, code, position);
    const NumberField& field = *FieldOf(id);
    GuardedPanelHandler([&] {
      SetWindowTextReal(GetDlgItem(field.edit), slider->GetPos(), FieldRow(field).digits);
      ValidateNumber(field);
    });
  }
  lastScrollCode = static_cast<int32_t>(code);
  PGViewController::OnHScroll(code, position, control);
}

BEGIN_MESSAGE_MAP(NeonPGViewController, PGViewController)
ON_CONTROL_RANGE(win::button::Clicked, kToneCurveEdit, kUniteBox, &NeonPGViewController::OnClicked)
ON_CBN_SELCHANGE(kStepStyleList, &NeonPGViewController::OnStepStyle)
ON_CONTROL_RANGE(win::edit::KillFocus, kToneCurveEdit, kUniteBox, &NeonPGViewController::OnEditKillFocus)
ON_NOTIFY_RANGE(win::up_down::DeltaPosition, kToneCurveEdit, kUniteBox, &NeonPGViewController::OnSpin)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

}  // namespace kaleidon
