/*
 * Sets up the shadow panel page on dialog 665 through the shared number-fields view, using the
 * shadow rows plus two extra pairs, and sets up the transparency slider once the dialog exists.
 */
#include "filters/shadow_pg_view_controller.h"

namespace kaleidon {

constexpr int32_t kShadowDialogId = 665;

// The ids of dialog 665 the view names itself (the rows and the template give the other fields).
enum ShadowControl : int32_t {
  kLightDial = 1636,
  kLightAngleEdit = 1637,
  kTransparencyEdit = 1639,
  kTransparencySlider = 1641,
};

namespace {

// The light angle edit is paired with its dial and the transparency edit with its slider.
constexpr NumberField kExtras[] = {
    {.edit = kLightAngleEdit, .follower = kLightDial},
    {.edit = kTransparencyEdit, .follower = kTransparencySlider},
};

constexpr int32_t kSliderPageSize = 5;

}  // namespace

ShadowPGViewController::ShadowPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGNumberFieldsView(kShadowDialogId, parent, controller, ShadowParamKeys(), kExtras, kLightDial) {
  Create(kShadowDialogId, parent);
}

void ShadowPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGNumberFieldsView::DoDataExchange(dx);
  mfc::DDX_Control(dx, kTransparencySlider, m_transparencySlider);
}

bool ShadowPGViewController::OnInitDialog() {
  if (!PGNumberFieldsView::OnInitDialog()) return false;
  // The slider runs from 0 to 100, moves 5 per page and starts at 100.
  m_transparencySlider.SetRange(0, 100, false);
  m_transparencySlider.SetPageSize(kSliderPageSize);
  m_transparencySlider.SetPos(100);
  return true;
}

}  // namespace kaleidon
