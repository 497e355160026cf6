#include "filters/generation_pg_view_controller.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "filters/generation_generator.h"
#include "filters/pg_ctrlr.h"
#include "platform/win/text.h"
#include "ui/typed_number.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

using R = GenerationPGParams;

enum GenerationControl : int32_t {
  kFeedUnitList = 1672,
  kRelativeFeedEdit = 1675,
  kRelativeFeedSpin = 1676,
  kAbsoluteFeedEdit = 1677,
  kAbsoluteFeedSpin = 1678,
};

constexpr NumberField kNumbers[] = {
    {1673, 1674},        // 数量
    {1679, 1680},        // 変化率(%)
    {1682, 1683, 1681},  // 方向(°), with its dial
    {1684, 1685},        // 方向変化量(°)
};
constexpr PanelChoice kChoices[] = {{1686, 1687, offsetof(R, stacking)}};  // 上積み, 下積み

constexpr std::array<const char*, 2> kFeedUnitNames = {"相対送り量(%) :", "絶対送り量:"};
// The relative feed in percent with 3 decimals, the absolute one in the ruler unit with 4.
constexpr int32_t kPercentDigits = 3;
constexpr int32_t kLengthDigits = 4;

const PanelLayout& Layout() {
  static const PanelLayout layout{669, GenerationParamKeys(), kNumbers, {}, kChoices};
  return layout;
}

}  // namespace

GenerationPGViewController::GenerationPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGRecordFieldsView(Layout(), parent, controller) {
  Create(Layout().dialogId, parent);
}

R& GenerationPGViewController::Params() const { return RecordOf<R>(Record()); }

void GenerationPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGRecordFieldsView::DoDataExchange(dx);
  mfc::DDX_Control(dx, kFeedUnitList, m_feedUnitList);
  mfc::DDX_Control(dx, kRelativeFeedSpin, m_feedSpins[0]);
  mfc::DDX_Control(dx, kAbsoluteFeedSpin, m_feedSpins[1]);
}

bool GenerationPGViewController::OnInitDialog() {
  if (!PGRecordFieldsView::OnInitDialog()) return false;
  FillComboBox();
  for (mfc::CSpinButtonCtrl& spin : m_feedSpins) MakeStepSpin(&spin);
  return true;
}

void GenerationPGViewController::FillComboBox() {
  for (std::size_t i = 0; i < kFeedUnitNames.size(); ++i)
    m_feedUnitList.InsertString(static_cast<int32_t>(i), win::utf16(kFeedUnitNames[i]));
}

void GenerationPGViewController::UpdateControls(int32_t reason) {
  PGRecordFieldsView::UpdateControls(reason);
  GuardedPanelHandler([&] {
    R& b = Params();
    m_feedUnitList.SetCurSel(b.feedUnit);
    // Hiding a focused edit runs its lost-focus handler: the feed shown is the one read before.
    const double feed = b.feed;
    ShowFeedFields(b.feedUnit, feed);
    b.feed = feed;
  });
}

void GenerationPGViewController::ShowFeedFields(int32_t unit, std::optional<double> feed) {
  const bool relative = unit == kRelativeFeed;
  for (const int32_t id : {kRelativeFeedEdit, kRelativeFeedSpin})
    GetDlgItem(id)->ShowWindow(relative ? win::Show::Show : win::Show::Hide);
  for (const int32_t id : {kAbsoluteFeedEdit, kAbsoluteFeedSpin})
    GetDlgItem(id)->ShowWindow(relative ? win::Show::Hide : win::Show::Show);
  if (!feed) return;
  if (relative)
    SetWindowTextReal(GetDlgItem(kRelativeFeedEdit), *feed * 100, kPercentDigits);
  else
    SetEditTextRealUnits(GetDlgItem(kAbsoluteFeedEdit), *feed, kLengthDigits);
}

void GenerationPGViewController::OnRelativeFeedKillFocus() {
  GuardedPanelHandler([&] {
    const double percent = std::clamp(FieldReal(*GetDlgItem(kRelativeFeedEdit)), -kMaxRelativeFeed * 100,
                                      kMaxRelativeFeed * 100);
    Params().feed = percent / 100;
    Update();
    SetWindowTextReal(GetDlgItem(kRelativeFeedEdit), percent, kPercentDigits);
  });
}

void GenerationPGViewController::OnAbsoluteFeedKillFocus() {
  GuardedPanelHandler([&] {
    double points = Params().feed;
    if (!ReadLength(*GetDlgItem(kAbsoluteFeedEdit), -kMaxAbsoluteFeed, kMaxAbsoluteFeed, kLengthDigits, &points))
      return;
    Params().feed = points;
    Update();
  });
}

void GenerationPGViewController::OnRelativeFeedSpin(win::NotifyHeader* header, win::LResult* result) {
  const auto* notify = reinterpret_cast<const win::UpDownNotify*>(header);
  GuardedPanelHandler([&] {
    SetWindowTextReal(GetDlgItem(kRelativeFeedEdit), FieldReal(*GetDlgItem(kRelativeFeedEdit)) + notify->delta,
                      kPercentDigits);
  });
  OnRelativeFeedKillFocus();
  *result = 0;
}

void GenerationPGViewController::OnAbsoluteFeedSpin(win::NotifyHeader* header, win::LResult* result) {
  const auto* notify = reinterpret_cast<const win::UpDownNotify*>(header);
  GuardedPanelHandler([&] { StepLength(*GetDlgItem(kAbsoluteFeedEdit), notify->delta, kLengthDigits); });
  OnAbsoluteFeedKillFocus();
  *result = 0;
}

void GenerationPGViewController::OnFeedUnit() {
  GuardedPanelHandler([&] {
    R& b = Params();
    const int32_t unit = m_feedUnitList.GetCurSel();
    if (unit != kRelativeFeed && unit != kAbsoluteFeed) return;
    if (unit == b.feedUnit) return;
    // The edit of the old unit stored its number when it lost the focus to the list.
    double feed = b.feed;
    b.feedUnit = unit;
    if (ConvertFeedUnit(static_cast<int16_t>(unit), feed) != sdk::kNoError) {
      // Nothing to measure by: the number stays and is read in the new unit.
      ShowFeedFields(unit, std::nullopt);
      return;
    }
    b.feed = feed;
    KeepGenerationFeedInRange(b);
    Update();
    ShowFeedFields(unit, b.feed);
  });
}

#define SpinHandler(fn) \
  static_cast<void (GenerationPGViewController::*)(win::NotifyHeader*, win::LResult*)>(&GenerationPGViewController::fn)

BEGIN_MESSAGE_MAP(GenerationPGViewController, PGRecordFieldsView)
ON_CBN_SELCHANGE(kFeedUnitList, &GenerationPGViewController::OnFeedUnit)
ON_EN_KILLFOCUS(kRelativeFeedEdit, &GenerationPGViewController::OnRelativeFeedKillFocus)
ON_EN_KILLFOCUS(kAbsoluteFeedEdit, &GenerationPGViewController::OnAbsoluteFeedKillFocus)
ON_NOTIFY(win::up_down::DeltaPosition, kRelativeFeedSpin, SpinHandler(OnRelativeFeedSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kAbsoluteFeedSpin, SpinHandler(OnAbsoluteFeedSpin))
END_MESSAGE_MAP()

#undef SpinHandler

}  // namespace kaleidon
