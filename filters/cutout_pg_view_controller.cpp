#include "filters/cutout_pg_view_controller.h"

#include "presets/records/cutout.h"

namespace kaleidon {
namespace {

constexpr int32_t kCutoutDialogId = 666;

// Control ids of dialog 666.
enum CutoutControl : int32_t {
  kShadeEdit = 1642,
  kShadeSpin = 1643,
  kOffsetEdit = 1644,
  kOffsetSpin = 1645,
  kLightDial = 1646,
  kLightAngleEdit = 1647,
  kLightAngleSpin = 1648,
  kStepCountEdit = 1649,
  kStepCountSpin = 1650,
};

constexpr NumberField kFields[] = {
    {kShadeEdit, kShadeSpin},
    {kOffsetEdit, kOffsetSpin},
    {.edit = kLightAngleEdit, .spin = kLightAngleSpin, .follower = kLightDial},
    {kStepCountEdit, kStepCountSpin},
};

}  // namespace

CutoutPGViewController::CutoutPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGNumberFieldsView(kCutoutDialogId, parent, controller, CutoutParamKeys(), kFields, kLightDial) {
  Create(kCutoutDialogId, parent);
}

}  // namespace kaleidon
