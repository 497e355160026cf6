#include "filters/circle_pg_view_controller.h"

#include <array>

#include "core/host_call.h"
#include "filters/circle_pg_ctrlr.h"

namespace kaleidon {

constexpr int32_t kCircleDialogId = 670;

// The ids of dialog 670 the view names itself (the rows and the template give the other fields).
enum CircleControl : int32_t {
  kReverseBox = 1571,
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
  kKeepAngleBox = 1690,
  kFirstBasePoint = 1691,
  kLastBasePoint = 1699,
  kCenterBox = 1704,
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

constexpr std::array<int32_t, 5> kPlainBoxes = {kKeepAngleBox, kReverseBox, kCenterBox, kRandomOrderBox, kRandomBox};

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
    ShowNumbers();
    for (const int32_t box : kPlainBoxes) ShowCheck(box);
    for (const JitterControls& jitter : kJitterControls) ShowCheck(jitter.box);
    CheckRadioButton(kFirstBasePoint, kLastBasePoint, kFirstBasePoint + Params().basePoint);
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

template <int32_t box>
void CirclePGViewController::OnCheckBox() {
  StoreCheck(box);
}

void CirclePGViewController::OnRandomSwitch() {
  StoreCheck(kRandomBox);
  EnableRandomControls(Params().randomOn != 0);
}

template <int32_t box>
void CirclePGViewController::OnJitterFlag() {
  StoreCheck(box);
  for (const JitterControls& jitter : kJitterControls)
    if (jitter.box == box) EnableField(jitter.amount, Checked(box));
}

void CirclePGViewController::OnBasePoint(int32_t radio) {
  Params().basePoint = radio - kFirstBasePoint;
  Update();
}

// Each selected live object draws a seed of its own in this one live update; the block keeps its
// seed. Without live update nothing changes.
void CirclePGViewController::OnNewRandomSequence() {
  Params().reproduceRandom = 0;
  Update();
  Params().reproduceRandom = 1;
}

#define ClickHandler(fn) static_cast<void (CirclePGViewController::*)()>(&CirclePGViewController::fn)

BEGIN_MESSAGE_MAP(CirclePGViewController, PGNumberFieldsView)
ON_BN_CLICKED(kKeepAngleBox, ClickHandler(OnCheckBox<kKeepAngleBox>))
ON_BN_CLICKED(kReverseBox, ClickHandler(OnCheckBox<kReverseBox>))
ON_BN_CLICKED(kCenterBox, ClickHandler(OnCheckBox<kCenterBox>))
ON_BN_CLICKED(kRandomOrderBox, ClickHandler(OnCheckBox<kRandomOrderBox>))
ON_BN_CLICKED(kRandomBox, &CirclePGViewController::OnRandomSwitch)
ON_BN_CLICKED(kAnchorRadialBox, ClickHandler(OnJitterFlag<kAnchorRadialBox>))
ON_BN_CLICKED(kAnchorAngularBox, ClickHandler(OnJitterFlag<kAnchorAngularBox>))
ON_BN_CLICKED(kInRadialBox, ClickHandler(OnJitterFlag<kInRadialBox>))
ON_BN_CLICKED(kInAngularBox, ClickHandler(OnJitterFlag<kInAngularBox>))
ON_BN_CLICKED(kOutRadialBox, ClickHandler(OnJitterFlag<kOutRadialBox>))
ON_BN_CLICKED(kOutAngularBox, ClickHandler(OnJitterFlag<kOutAngularBox>))
ON_BN_CLICKED(kNewSequenceButton, &CirclePGViewController::OnNewRandomSequence)
{::win::msg::Command, static_cast<int32_t>(::win::button::Clicked), kFirstBasePoint, kLastBasePoint,
 MFC_HANDLER_(self_->OnBasePoint(static_cast<int16_t>(::win::lowWord(static_cast<uintptr_t>(wp_)))); return 0;)},
END_MESSAGE_MAP()

#undef ClickHandler

}  // namespace kaleidon
