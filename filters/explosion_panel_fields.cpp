#include "filters/explosion_panel_fields.h"

#include <algorithm>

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
                         DialOf(layout.numberExtras), layout.unitNumbers),
      layout_(layout) {}

void PGRecordFieldsView::UpdateControls(int32_t) {
  GuardedHandler([&] {
    ShowNumbers();
    for (const int32_t box : layout_.boxes) ShowCheck(box);
    for (const PanelChoice& choice : layout_.choices)
      CheckRadioButton(choice.first, choice.last, choice.first + IntField(Record(), choice.field));
    if (layout_.hiddenBox != 0) GetDlgItem(layout_.hiddenBox)->ShowWindow(win::Show::Hide);
  });
}

void PGRecordFieldsView::OnChoice(const PanelChoice& choice) {
  const int32_t checked = GetCheckedRadioButton(choice.first, choice.last);
  if (checked < choice.first || checked > choice.last) return;
  IntField(Record(), choice.field) = checked - choice.first;
  Update();
}

void PGRecordFieldsView::OnNewSeed() {
  // One live update with new seeds: every selected live object draws its own.
  int32_t& reproduce = IntField(Record(), *layout_.reproduceRandom);
  reproduce = 0;
  Update();
  reproduce = 1;
}

// The number fields are bound by the message map of PGNumberFieldsView; the boxes, choices and the
// new-seed button by the layout.
bool PGRecordFieldsView::OnCommand(win::WParam wp, win::LParam lp) {
  if (PGNumberFieldsView::OnCommand(wp, lp)) return true;
  const auto id = static_cast<int32_t>(static_cast<int16_t>(win::lowWord(wp)));
  if (static_cast<int32_t>(win::highWord(wp)) != win::button::Clicked) return false;
  if (std::find(layout_.boxes.begin(), layout_.boxes.end(), id) != layout_.boxes.end()) {
    StoreCheck(id);
    return true;
  }
  for (const PanelChoice& choice : layout_.choices) {
    if (id < choice.first || id > choice.last) continue;
    OnChoice(choice);
    return true;
  }
  if (id == kNewSeedButton && layout_.reproduceRandom) {
    OnNewSeed();
    return true;
  }
  return false;
}

}  // namespace kaleidon
