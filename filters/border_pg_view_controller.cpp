/*
 * Builds and drives the border view. Data exchange binds the dialog's controls, and initialisation
 * fills the step-mode list and sets up the curve slider and the two direction dials.
 * UpdateControls then redraws everything from the border block. After that, a change to the style,
 * step mode, reverse box or shadow box goes through ChoiceStored, which only re-enables or redraws
 * what that choice governs. The three curve buttons write a preset curve into the block, run the
 * live update and show the new number in the curve edit.
 */
#include "filters/border_pg_view_controller.h"

#include <array>
#include <optional>

#include "suites/host_suites.h"
#include "filters/border_pg_ctrlr.h"
#include "filters/pg_life_cycle.h"
#include "filters/pg_number_fields.h"
#include "platform/win/text.h"
#include "presets/record_table.h"
#include "ui/window_utilities.h"

namespace kaleidon {

constexpr int32_t kBorderDialogId = 663;

// The ids of dialog 663 the view names itself (the rows and the template give the other fields).
enum BorderControl : int32_t {
  kOutsideRadio = 1571,
  kInsideRadio = 1572,
  kCurveEdit = 1573,
  kCurveButtonFirst = 1575,  // -100 %, 0 %, 100 %
  kCurveSlider = 1578,
  kReverseBox = 1579,
  kStepModeList = 1580,
  kStepCountLabel = 1581,
  kStepCountEdit = 1582,
  kStepCountSpin = 1583,
  kOffsetEdit = 1584,
  kOffsetAngleEdit = 1586,
  kOffsetDial = 1588,
  kShadowBox = 1589,
  kDensityLabel = 1590,
  kDensityEdit = 1591,
  kDensitySpin = 1592,
  kShadowOffsetLabel = 1593,
  kShadowOffsetEdit = 1594,
  kShadowOffsetSpin = 1595,
  kLightDial = 1596,
  kLightAngleEdit = 1597,
  kLightAngleSpin = 1598,
  kLightAngleLabel = 1599,
  kAutoStrokeBox = 1847,
  kUniteBox = 1950,
};

namespace {

// Each edit paired with the control that also shows its value: the curve slider, the offset dial
// and the light dial.
constexpr NumberField kExtras[] = {
    {.edit = kCurveEdit, .follower = kCurveSlider},
    {.edit = kOffsetAngleEdit, .follower = kOffsetDial},
    {.edit = kLightAngleEdit, .follower = kLightDial},
};

// Inserted at indexes 0 to 3 in this order by FillComboBox.
constexpr std::array<const char*, 4> kStepModeNames = {"自動階調（高密度）", "自動階調（中密度）", "自動階調（低密度）",
                                                       "指定ステップ"};
// Indexed by button id minus kCurveButtonFirst and divided by 100 before storing, so the curve
// becomes -1, 0 or 1.
constexpr std::array<double, 3> kCurvePresets = {-100, 0, 100};
// The curve buttons' pictures, and those of the reversed gradation.
constexpr std::array<int32_t, 3> kCurveImages = {831, 832, 833};
constexpr std::array<int32_t, 3> kReversedCurveImages = {834, 835, 836};
// Enabled only while the shadow box is on; the light dial is switched with them through its own
// Enable call.
constexpr int32_t kShadowControls[] = {kDensityLabel,     kDensityEdit,     kDensitySpin,    kShadowOffsetLabel,
                                       kShadowOffsetEdit, kShadowOffsetSpin, kLightAngleLabel, kLightAngleEdit,
                                       kLightAngleSpin};
// Enabled only in the given-step-count mode.
constexpr int32_t kStepCountControls[] = {kStepCountLabel, kStepCountEdit, kStepCountSpin};

// One page click moves the slider 5 of its 201 positions from -100 to 100.
constexpr int32_t kCurvePageSize = 5;

}  // namespace

BorderPGViewController::BorderPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGNumberFieldsView(kBorderDialogId, parent, controller, BorderParamKeys(), kExtras) {
  Create(kBorderDialogId, parent);
}

// The static cast does no check, so the controller passed to the constructor has to be a
// BorderPGCtrlr.
BorderPGParams& BorderPGViewController::Params() const { return static_cast<BorderPGCtrlr*>(m_controller)->Params(); }

void BorderPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGNumberFieldsView::DoDataExchange(dx);
  mfc::DDX_Control(dx, kUniteBox, m_uniteBox);
  mfc::DDX_Control(dx, kCurveEdit, m_curveEdit);
  // Button i gets id kCurveButtonFirst + i, the same offset OnCurveButton and
  // ShowCurveButtonImages use to pick its preset and picture.
  for (int32_t i = 0; i < 3; ++i) mfc::DDX_Control(dx, kCurveButtonFirst + i, m_curveButtons[i]);
  mfc::DDX_Control(dx, kCurveSlider, m_curveSlider);
  mfc::DDX_Control(dx, kStepModeList, m_stepModeList);
  mfc::DDX_Control(dx, kStepCountEdit, m_stepCountEdit);
  mfc::DDX_Control(dx, kOffsetEdit, m_offsetEdit);
  mfc::DDX_Control(dx, kOffsetDial, m_offsetDial);
  mfc::DDX_Control(dx, kOffsetAngleEdit, m_offsetAngleEdit);
  mfc::DDX_Control(dx, kDensityEdit, m_densityEdit);
  mfc::DDX_Control(dx, kShadowOffsetEdit, m_shadowOffsetEdit);
  mfc::DDX_Control(dx, kLightAngleEdit, m_lightAngleEdit);
  mfc::DDX_Control(dx, kLightDial, m_lightDial);
}

bool BorderPGViewController::OnInitDialog() {
  // If the base initialisation fails, the border's own setup is skipped and the failure is passed
  // on.
  if (!PGNumberFieldsView::OnInitDialog()) return false;
  FillComboBox();
  m_curveSlider.SetRange(-100, 100, false);
  m_curveSlider.SetPageSize(kCurvePageSize);
  // The slider starts at the top of its range.
  m_curveSlider.SetPos(100);
  SetUpDirectionDial(m_offsetDial);
  SetUpDirectionDial(m_lightDial);
  return true;
}

void BorderPGViewController::FillComboBox() {
  for (std::size_t i = 0; i < kStepModeNames.size(); ++i)
    m_stepModeList.InsertString(static_cast<int32_t>(i), win::utf16(kStepModeNames[i]));
}

void BorderPGViewController::UpdateControls(int32_t) {
  GuardedHandler([&] {
    const BorderPGParams& b = Params();
    ShowFields();
    ShowCurveButtonImages();
    EnableStepCount();
    EnableShadowControls();
    // A zero style disables the unite box, and ChoiceStored applies the same rule to the kept
    // value when the outside radio changes.
    m_uniteBox.EnableWindow(b.style != 0);
  });
}

void BorderPGViewController::EnableStepCount() {
  const bool given = Params().stepMode == kGivenStepCount;
  for (const int32_t id : kStepCountControls) GetDlgItem(id)->EnableWindow(given);
}

void BorderPGViewController::EnableShadowControls() {
  const bool on = Params().shadowOn != 0;
  for (const int32_t id : kShadowControls) GetDlgItem(id)->EnableWindow(on);
  m_lightDial.Enable(on);
}

void BorderPGViewController::ShowCurveButtonImages() {
  // Both picture arrays have three entries, one per curve button, so the reverse box only swaps
  // which set is shown.
  const auto& images = Params().reverseGradation != 0 ? kReversedCurveImages : kCurveImages;
  for (std::size_t i = 0; i < images.size(); ++i) {
    // The picture is replaced and the disabled picture and aspect ratio are set to the same values
    // each time. The button is then redrawn so the change shows at once.
    m_curveButtons[i].m_bitmapId = images[i];
    m_curveButtons[i].m_disabledBitmapId = -1;
    m_curveButtons[i].m_aspectRatio = 0;
    m_curveButtons[i].RedrawWindow();
  }
}

// Returns true for every control, including the ones it does nothing for.
bool BorderPGViewController::ChoiceStored(const ChoiceChange& change) {
  switch (change.row.control) {
    case kOutsideRadio: m_uniteBox.EnableWindow(change.kept != 0); break;
    case kStepModeList: EnableStepCount(); break;
    case kReverseBox: ShowCurveButtonImages(); break;
    case kShadowBox: EnableShadowControls(); break;
    default: break;
  }
  return true;
}

template <int32_t button>
void BorderPGViewController::OnCurveButton() {
  // For the middle button (kCurveButtonFirst + 1) the index is 1, percent is 0 and the stored
  // curve is 0.
  const double percent = kCurvePresets[button - kCurveButtonFirst];
  Params().gradationCurve = percent / 100;
  // The block is written before the live update so the update uses the new curve; only after that
  // is the curve edit refreshed.
  Update();
  GuardedHandler([&] { ShowNumber(*FieldOfEdit(kCurveEdit)); });
}

// Handlers made from the member templates, with the types the message map takes.
#define ClickHandler(fn) static_cast<void (BorderPGViewController::*)()>(&BorderPGViewController::fn)

// Each template instance is cast to a plain member-function pointer, the type the click entries
// take.
BEGIN_MESSAGE_MAP(BorderPGViewController, PGNumberFieldsView)
ON_BN_CLICKED(kCurveButtonFirst, ClickHandler(OnCurveButton<kCurveButtonFirst>))
ON_BN_CLICKED(kCurveButtonFirst + 1, ClickHandler(OnCurveButton<kCurveButtonFirst + 1>))
ON_BN_CLICKED(kCurveButtonFirst + 2, ClickHandler(OnCurveButton<kCurveButtonFirst + 2>))
END_MESSAGE_MAP()

#undef ClickHandler

}  // namespace kaleidon
