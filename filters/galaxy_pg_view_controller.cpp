#include "filters/galaxy_pg_view_controller.h"

#include <cstddef>

#include "presets/records/galaxy.h"

namespace kaleidon {
namespace {

using R = GalaxyPGParams;

constexpr NumberField kNumbers[] = {
    {1492, 1493},  // 枝の数
    {1494, 1495},  // 方向のゆれ(°)
    {1500, 1501},  // 枝の要素数
    {1502, 1503},  // 枝のよれ(°)
    {1504, 1505},  // 枝のひねり角(°)
    {1506, 1507},  // ひねり角のゆれ(°)
    {1498, 1499},  // 中心部の半径
    {1496, 1497},  // 半径のゆれ
    {1510, 1511},  // 広がり
    {1512, 1513},  // 広がりのゆれ
    {1514, 1515},  // 先端のサイズ(%)
    {1516, 1517},  // サイズのゆれ(%)
};
constexpr int32_t kBoxes[] = {1508, 1509};  // 角度を保つ, 中心点を標示
constexpr PanelChoice kChoices[] = {{1518, 1519, offsetof(R, stacking)}};  // 上積み, 下積み

const PanelLayout& Layout() {
  static const PanelLayout layout{660, GalaxyParamKeys(), kNumbers, kBoxes, kChoices, offsetof(R, reproduceRandom),
                                  1520};
  return layout;
}

}  // namespace

GalaxyPGViewController::GalaxyPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGRecordFieldsView(Layout(), parent, controller) {
  Create(Layout().dialogId, parent);
}

}  // namespace kaleidon
