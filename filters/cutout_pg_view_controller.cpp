#include "filters/cutout_pg_view_controller.h"

#include "presets/records/cutout.h"

namespace kaleidon {
namespace {

constexpr int32_t kCutoutDialogId = 666;

// The ids of dialog 666 the view names itself (the rows and the template give the other fields).
enum CutoutControl : int32_t {
  kLightDial = 1646,
  kLightAngleEdit = 1647,
};

constexpr NumberField kExtras[] = {{.edit = kLightAngleEdit, .follower = kLightDial}};

}  // namespace

CutoutPGViewController::CutoutPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGNumberFieldsView(kCutoutDialogId, parent, controller, CutoutParamKeys(), kExtras, kLightDial) {
  Create(kCutoutDialogId, parent);
}

}  // namespace kaleidon
