#include "filters/generation_pg_view_controller.h"

#include <array>
#include <cstddef>

#include "filters/generation_generator.h"
#include "filters/pg_ctrlr.h"
#include "platform/win/text.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

using R = GenerationPGParams;

enum GenerationControl : int32_t {
  kFeedUnitList = 1672,
  kRelativeFeedEdit = 1675,
  kAbsoluteFeedEdit = 1677,
};

// 方向(°) with its dial; the feed, relative in percent, absolute as a length, only the unit's
// field shown.
constexpr NumberField kNumberExtras[] = {{.edit = 1682, .follower = 1681},
                                         {.edit = kRelativeFeedEdit, .unit = kRelativeFeed},
                                         {.edit = kAbsoluteFeedEdit, .unit = kAbsoluteFeed}};

constexpr std::array<const char*, 2> kFeedUnitNames = {"相対送り量(%) :", "絶対送り量:"};

const PanelLayout& Layout() {
  static const PanelLayout layout{669, GenerationParamKeys(), kNumberExtras};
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
}

bool GenerationPGViewController::OnInitDialog() {
  if (!PGRecordFieldsView::OnInitDialog()) return false;
  FillComboBox();
  return true;
}

void GenerationPGViewController::FillComboBox() {
  for (std::size_t i = 0; i < kFeedUnitNames.size(); ++i)
    m_feedUnitList.InsertString(static_cast<int32_t>(i), win::utf16(kFeedUnitNames[i]));
}

void GenerationPGViewController::UpdateControls(int32_t reason) {
  PGRecordFieldsView::UpdateControls(reason);
  GuardedHandler([&] {
    ShowUnitFields(Params().feedUnit, true);
  });
}

// The feed of an edit: relative in percent with 3 decimals, absolute in the ruler unit with 4.
FieldNumber GenerationPGViewController::NumberOf(const NumberField& field) const {
  if (field.edit == kRelativeFeedEdit)
    return FieldNumber{Shown::kPercent, -kMaxRelativeFeed, kMaxRelativeFeed, 1, 3}.In(Params().feed);
  if (field.edit == kAbsoluteFeedEdit)
    return FieldNumber{Shown::kPoints, -kMaxAbsoluteFeed, kMaxAbsoluteFeed, 1, 4}.In(Params().feed);
  return PGRecordFieldsView::NumberOf(field);
}

bool GenerationPGViewController::ChoiceStored(const ChoiceChange& change) {
  R& b = Params();
  if (change.row.control != kFeedUnitList) return true;
  if (b.feedUnit == change.before) return false;
  // The edit of the old unit stored its number when it lost the focus to the list.
  double feed = b.feed;
  if (ConvertFeedUnit(static_cast<int16_t>(b.feedUnit), feed) != sdk::kNoError) {
    // Nothing to measure by: the number stays and is read in the new unit.
    ShowUnitFields(b.feedUnit, false);
    return false;
  }
  b.feed = feed;
  KeepGenerationFeedInRange(b);
  ShowUnitFields(b.feedUnit, true);
  return true;
}

}  // namespace kaleidon
