/*
 * Builds the explosion view from one static layout: dialog 659, the explosion's record rows, no
 * extra number fields, the record's reproduceRandom offset for the new-seed button, and hidden box
 * 1523.
 */
#include "filters/explosion_pg_view_controller.h"

#include <cstddef>

#include "presets/records/explosion.h"

namespace kaleidon {
namespace {

using R = ExplosionPGParams;

const PanelLayout& Layout() {
  static const PanelLayout layout{659, ExplosionParamKeys(), {}, offsetof(R, reproduceRandom), 1523};
  return layout;
}

}  // namespace

ExplosionPGViewController::ExplosionPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGRecordFieldsView(Layout(), parent, controller) {
  Create(Layout().dialogId, parent);
}

}  // namespace kaleidon
