#include "filters/galaxy_pg_view_controller.h"

#include <cstddef>

#include "presets/records/galaxy.h"

namespace kaleidon {
namespace {

using R = GalaxyPGParams;

constexpr int32_t kBoxes[] = {1508, 1509};  // 角度を保つ, 中心点を標示
constexpr PanelChoice kChoices[] = {{1518, 1519, offsetof(R, stacking)}};  // 上積み, 下積み

const PanelLayout& Layout() {
  static const PanelLayout layout{660, GalaxyParamKeys(), {}, kBoxes, kChoices, offsetof(R, reproduceRandom),
                                  1520};
  return layout;
}

}  // namespace

GalaxyPGViewController::GalaxyPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGRecordFieldsView(Layout(), parent, controller) {
  Create(Layout().dialogId, parent);
}

}  // namespace kaleidon
