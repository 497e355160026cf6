#include "filters/shadow_pg_view_controller.h"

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

constexpr NumberField kNumberFields[] = {
    {kDensityEdit, kDensitySpin, 0},
    {kOffsetEdit, kOffsetSpin, 0},
    {kLightAngleEdit, kLightAngleSpin, kLightDial},
    {kTransparencyEdit, kTransparencySpin, kTransparencySlider},
};

constexpr int32_t kSliderPageSize = 5;

}  // namespace

ShadowPGViewController::ShadowPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGNumberFieldsView(kShadowDialogId, parent, controller, ShadowParamKeys(), kNumberFields, kLightDial) {
  Create(kShadowDialogId, parent);
}

void ShadowPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGNumberFieldsView::DoDataExchange(dx);
  mfc::DDX_Control(dx, kTransparencySlider, m_transparencySlider);
}

bool ShadowPGViewController::OnInitDialog() {
  if (!PGNumberFieldsView::OnInitDialog()) return false;
  m_transparencySlider.SetRange(0, 100, false);
  m_transparencySlider.SetPageSize(kSliderPageSize);
  m_transparencySlider.SetPos(100);
  return true;
}

mfc::CSliderCtrl* ShadowPGViewController::FollowerOf(const NumberField& field) {
  return field.follower == kTransparencySlider ? &m_transparencySlider : PGNumberFieldsView::FollowerOf(field);
}

}  // namespace kaleidon
