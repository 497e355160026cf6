#include "filters/explosion_pg_view_controller.h"

#include <cstddef>

#include "presets/records/explosion.h"

namespace kaleidon {
namespace {

using R = ExplosionPGParams;

constexpr int32_t kBoxes[] = {1521, 1522};  // 角度を保つ, 中心点を標示
constexpr PanelChoice kChoices[] = {
    {1483, 1485, offsetof(R, spacing)},   // 減速, 等速, 加速
    {1843, 1845, offsetof(R, fadeMode)},  // 内側へ, 外側へ, ランダム
};

const PanelLayout& Layout() {
  static const PanelLayout layout{659, ExplosionParamKeys(), {}, kBoxes, kChoices,
                                  offsetof(R, reproduceRandom), 1523};
  return layout;
}

}  // namespace

ExplosionPGViewController::ExplosionPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGRecordFieldsView(Layout(), parent, controller) {
  Create(Layout().dialogId, parent);
}

}  // namespace kaleidon
