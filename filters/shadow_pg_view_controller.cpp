#include "filters/shadow_pg_view_controller.h"

#include <optional>

#include "filters/pg_life_cycle.h"
#include "filters/pg_number_fields.h"
#include "filters/shadow_pg_ctrlr.h"
#include "presets/record_table.h"
#include "ui/window_utilities.h"

namespace kaleidon {

constexpr int32_t kShadowDialogId = 665;

// Control ids of dialog 665.
enum ShadowControl : int32_t {
  kDensityEdit = 1632,
  kDensitySpin = 1633,
  kOffsetEdit = 1634,
  kOffsetSpin = 1635,
  kLightDial = 1636,
  kLightAngleEdit = 1637,
  kLightAngleSpin = 1638,
  kTransparencyEdit = 1639,
  kTransparencySpin = 1640,
  kTransparencySlider = 1641,
};

namespace {

// The row of the record whose control the field's edit is.
const RecordKey& FieldRow(const NumberField& field) { return *RowOfControl(ShadowParamKeys(), field.edit); }

constexpr NumberField kNumberFields[] = {
    {kDensityEdit, kDensitySpin, 0},
    {kOffsetEdit, kOffsetSpin, 0},
    {kLightAngleEdit, kLightAngleSpin, kLightDial},
    {kTransparencyEdit, kTransparencySpin, kTransparencySlider},
};

constexpr const NumberField& FieldOf(int32_t control) {
  for (const NumberField& field : kNumberFields)
    if (field.edit == control || field.spin == control || field.follower == control) return field;
  return kNumberFields[0];
}

constexpr int32_t kSliderPageSize = 5;

}  // namespace

ShadowPGViewController::ShadowPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGViewController(kShadowDialogId, parent, controller) {
  Create(kShadowDialogId, parent);
}

ShadowPGParams& ShadowPGViewController::Params() const { return static_cast<ShadowPGCtrlr*>(m_controller)->Params(); }

void ShadowPGViewController::Update() { LiveUpdateIfTicked(*m_controller); }

void ShadowPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGViewController::DoDataExchange(dx);
  for (std::size_t i = 0; i < std::size(kNumberFields); ++i) mfc::DDX_Control(dx, kNumberFields[i].spin, m_spins[i]);
  mfc::DDX_Control(dx, kLightDial, m_lightDial);
  mfc::DDX_Control(dx, kTransparencySlider, m_transparencySlider);
}

bool ShadowPGViewController::OnInitDialog() {
  if (!PGViewController::OnInitDialog()) return false;
  for (mfc::CSpinButtonCtrl& spin : m_spins) MakeStepSpin(&spin);
  m_transparencySlider.SetRange(0, 100, false);
  m_transparencySlider.SetPageSize(kSliderPageSize);
  m_transparencySlider.SetPos(100);
  SetUpDirectionDial(m_lightDial);
  return true;
}

void ShadowPGViewController::PostNcDestroy() { delete this; }

void ShadowPGViewController::ShowInFollower(const NumberField& field, double shown) {
  if (field.follower == kTransparencySlider) m_transparencySlider.SetPos(RoundHalfAway(shown));
  if (field.follower == kLightDial) MoveDial(m_lightDial, shown);
}

void ShadowPGViewController::UpdateControls(int32_t) {
  GuardedPanelHandler([&] {
    for (const NumberField& field : kNumberFields)
      ShowInFollower(field, ShowFieldNumber(*GetDlgItem(field.edit), FieldRow(field), 0, Params().header));
  });
}

void ShadowPGViewController::ValidateNumber(const NumberField& field) {
  if (const std::optional<double> shown =
          ValidatePanelNumber(*GetDlgItem(field.edit), RowNumber(FieldRow(field), 0, Params().header), *m_controller))
    ShowInFollower(field, *shown);
}

template <int32_t edit>
void ShadowPGViewController::OnEditKillFocus() {
  GuardedPanelHandler([&] { ValidateNumber(FieldOf(edit)); });
}

template <int32_t spin>
void ShadowPGViewController::OnSpin(win::NotifyHeader* header, win::LResult* result) {
  const NumberField& field = FieldOf(spin);
  const int32_t delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta;
  GuardedPanelHandler([&] {
    StepFieldNumber(*GetDlgItem(field.edit), FieldRow(field), delta);
    ValidateNumber(field);
  });
  *result = 0;
}

void ShadowPGViewController::OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
  const int32_t id = control != nullptr ? control->GetDlgCtrlID() : 0;
  auto* slider = id == kLightDial            ? static_cast<mfc::CSliderCtrl*>(&m_lightDial)
                 : id == kTransparencySlider ? &m_transparencySlider
                                             : nullptr;
  if (slider != nullptr) {
    ScrollSlider(*slider, code, position);
    const NumberField& field = FieldOf(id);
    GuardedPanelHandler([&] {
      SetWindowTextReal(GetDlgItem(field.edit), slider->GetPos(), FieldRow(field).digits);
      ValidateNumber(field);
    });
  }
  lastScrollCode = static_cast<int32_t>(code);
  PGViewController::OnHScroll(code, position, control);
}

// Handlers made from the member templates, with the types the message map takes.
#define KillFocusHandler(edit) \
  static_cast<void (ShadowPGViewController::*)()>(&ShadowPGViewController::OnEditKillFocus<edit>)
#define SpinHandler(spin)                                                                  \
  static_cast<void (ShadowPGViewController::*)(win::NotifyHeader*, win::LResult*)>( \
      &ShadowPGViewController::OnSpin<spin>)

BEGIN_MESSAGE_MAP(ShadowPGViewController, PGViewController)
ON_EN_KILLFOCUS(kDensityEdit, KillFocusHandler(kDensityEdit))
ON_EN_KILLFOCUS(kLightAngleEdit, KillFocusHandler(kLightAngleEdit))
ON_EN_KILLFOCUS(kOffsetEdit, KillFocusHandler(kOffsetEdit))
ON_EN_KILLFOCUS(kTransparencyEdit, KillFocusHandler(kTransparencyEdit))
ON_NOTIFY(win::up_down::DeltaPosition, kDensitySpin, SpinHandler(kDensitySpin))
ON_NOTIFY(win::up_down::DeltaPosition, kOffsetSpin, SpinHandler(kOffsetSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kLightAngleSpin, SpinHandler(kLightAngleSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kTransparencySpin, SpinHandler(kTransparencySpin))
ON_WM_HSCROLL()
END_MESSAGE_MAP()

#undef KillFocusHandler
#undef SpinHandler

}  // namespace kaleidon
