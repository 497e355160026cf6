#include "filters/circle_pg_view_controller.h"

#include "core/host_call.h"
#include "filters/circle_pg_ctrlr.h"

namespace kaleidon {

constexpr int32_t kCircleDialogId = 670;

// The ids of dialog 670 the view names itself (the rows and the template give the other fields).
enum CircleControl : int32_t {
  kAnchorRadialEdit = 1574,
  kAnchorRadialBox = 1576,
  kAnchorAngularBox = 1577,
  kAnchorAngularEdit = 1578,
  kInRadialBox = 1580,
  kInRadialEdit = 1581,
  kInAngularBox = 1583,
  kInAngularEdit = 1584,
  kOutRadialBox = 1586,
  kOutRadialEdit = 1587,
  kOutAngularBox = 1589,
  kOutAngularEdit = 1590,
  kRandomOrderBox = 1592,
  kRandomBox = 1593,
  kNewSequenceButton = 1948,
};

namespace {

// Each jitter flag's box and the edit of its amount.
struct JitterControls {
  int32_t box;
  int32_t amount;
};
constexpr JitterControls kJitterControls[] = {
    {kAnchorRadialBox, kAnchorRadialEdit},
    {kAnchorAngularBox, kAnchorAngularEdit},
    {kInRadialBox, kInRadialEdit},
    {kInAngularBox, kInAngularEdit},
    {kOutRadialBox, kOutRadialEdit},
    {kOutAngularBox, kOutAngularEdit},
};

}  // namespace

CirclePGViewController::CirclePGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGNumberFieldsView(kCircleDialogId, parent, controller, CircleParamKeys(), {}) {
  Create(kCircleDialogId, parent);
}

void CirclePGViewController::PostNcDestroy() { delete this; }

CirclePGParams& CirclePGViewController::Params() const {
  return static_cast<CirclePGCtrlr*>(m_controller)->Params();
}

void CirclePGViewController::UpdateControls(int32_t) {
  GuardedHandler([&] {
    ShowFields();
    EnableRandomControls(Params().randomOn != 0);
  });
}

void CirclePGViewController::EnableRandomControls(bool on) {
  for (const JitterControls& jitter : kJitterControls) {
    GetDlgItem(jitter.box)->EnableWindow(on);
    EnableField(jitter.amount, on && Checked(jitter.box));
  }
  GetDlgItem(kRandomOrderBox)->EnableWindow(on);
  GetDlgItem(kNewSequenceButton)->EnableWindow(on);
}

bool CirclePGViewController::ChoiceStored(const ChoiceChange& change) {
  if (change.row.control == kRandomBox) EnableRandomControls(change.kept != 0);
  for (const JitterControls& jitter : kJitterControls)
    if (jitter.box == change.row.control) EnableField(jitter.amount, change.kept != 0);
  return true;
}

// Each selected live object draws a seed of its own in this one live update; the block keeps its
// seed. Without live update nothing changes.
void CirclePGViewController::OnNewRandomSequence() {
  Params().reproduceRandom = 0;
  Update();
  Params().reproduceRandom = 1;
}

BEGIN_MESSAGE_MAP(CirclePGViewController, PGNumberFieldsView)
ON_BN_CLICKED(kNewSequenceButton, &CirclePGViewController::OnNewRandomSequence)
END_MESSAGE_MAP()

}  // namespace kaleidon
