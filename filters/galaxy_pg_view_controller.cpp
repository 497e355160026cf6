/*
 * Gives the galaxy panel a record-fields view built from one static layout: dialog 660, the galaxy
 * rows, no extra number fields, the offset of reproduceRandom, and control 1520.
 */
#include "filters/galaxy_pg_view_controller.h"

#include <cstddef>

#include "presets/records/galaxy.h"

namespace kaleidon {
namespace {

using R = GalaxyPGParams;

const PanelLayout& Layout() {
  static const PanelLayout layout{660, GalaxyParamKeys(), {}, offsetof(R, reproduceRandom), 1520};
  return layout;
}

}  // namespace

GalaxyPGViewController::GalaxyPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGRecordFieldsView(Layout(), parent, controller) {
  Create(Layout().dialogId, parent);
}

}  // namespace kaleidon
