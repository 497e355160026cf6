#include "filters/explosion_panel_fields.h"

#include "filters/pg_ctrlr.h"

namespace kaleidon {
namespace {

constexpr int32_t kNewSeedButton = 1948;  // "乱数列変更"
int32_t& IntField(ParamsHeader& record, std::size_t offset) {
  return *reinterpret_cast<int32_t*>(reinterpret_cast<unsigned char*>(&record) + offset);
}

int32_t DialOf(std::span<const NumberField> extras) {
  for (const NumberField& number : extras)
    if (number.follower != 0) return number.follower;
  return 0;
}

}  // namespace

PGRecordFieldsView::PGRecordFieldsView(const PanelLayout& layout, mfc::CWnd* parent, PGCtrlr* controller)
    : PGNumberFieldsView(layout.dialogId, parent, controller, layout.rows, layout.numberExtras,
                         DialOf(layout.numberExtras)),
      layout_(layout) {}

void PGRecordFieldsView::UpdateControls(int32_t) {
  GuardedHandler([&] {
    ShowFields();
    if (layout_.hiddenBox != 0) GetDlgItem(layout_.hiddenBox)->ShowWindow(win::Show::Hide);
  });
}

void PGRecordFieldsView::OnNewSeed() {
  // One live update with new seeds: every selected live object draws its own.
  int32_t& reproduce = IntField(Record(), *layout_.reproduceRandom);
  reproduce = 0;
  Update();
  reproduce = 1;
}

// The fields are bound by PGNumberFieldsView; the new-seed button by the layout.
bool PGRecordFieldsView::OnCommand(win::WParam wp, win::LParam lp) {
  const auto id = static_cast<int32_t>(win::lowWord(wp));
  if (win::highWord(wp) == win::button::Clicked && id == kNewSeedButton && layout_.reproduceRandom) {
    OnNewSeed();
    return true;
  }
  return PGNumberFieldsView::OnCommand(wp, lp);
}

}  // namespace kaleidon
