#include "filters/explosion_panel_fields.h"

#include <algorithm>

#include "filters/pg_ctrlr.h"
#include "filters/pg_life_cycle.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr int32_t kNewSeedButton = 1948;  // "乱数列変更"
int32_t& IntField(ParamsHeader& record, std::size_t offset) {
  return *reinterpret_cast<int32_t*>(reinterpret_cast<unsigned char*>(&record) + offset);
}

}  // namespace

PGRecordFieldsView::PGRecordFieldsView(const PanelLayout& layout, mfc::CWnd* parent, PGCtrlr* controller)
    : PGViewController(layout.dialogId, parent, controller), layout_(layout) {
  for (const NumberField& number : layout.numbers) {
    spins_.push_back(std::make_unique<mfc::CSpinButtonCtrl>());
    dials_.push_back(number.follower != 0 ? std::make_unique<ZBTCircularSliderCtrl>() : nullptr);
  }
}

ParamsHeader& PGRecordFieldsView::Record() const { return *m_controller->currentRecord; }

const RecordKey& PGRecordFieldsView::RowOf(int32_t control) const { return *RowOfControl(layout_.rows, control); }

void PGRecordFieldsView::Update() { LiveUpdateIfTicked(*m_controller); }

void PGRecordFieldsView::DoDataExchange(mfc::CDataExchange* dx) {
  PGViewController::DoDataExchange(dx);
  for (std::size_t i = 0; i < layout_.numbers.size(); ++i) {
    mfc::DDX_Control(dx, layout_.numbers[i].spin, *spins_[i]);
    if (dials_[i] != nullptr) mfc::DDX_Control(dx, layout_.numbers[i].follower, *dials_[i]);
  }
}

bool PGRecordFieldsView::OnInitDialog() {
  if (!PGViewController::OnInitDialog()) return false;
  for (const auto& spin : spins_) MakeStepSpin(spin.get());
  for (const auto& dial : dials_)
    if (dial != nullptr) SetUpDirectionDial(*dial);
  return true;
}

void PGRecordFieldsView::PostNcDestroy() { delete this; }

void PGRecordFieldsView::UpdateControls(int32_t) {
  GuardedPanelHandler([&] {
    ParamsHeader& record = Record();
    for (const NumberField& number : layout_.numbers) ShowNumber(number);
    for (const int32_t box : layout_.boxes)
      CheckDlgButton(box, LoadField(record, RowOf(box)) != 0 ? win::button::Checked : win::button::Unchecked);
    for (const PanelChoice& choice : layout_.choices)
      CheckRadioButton(choice.first, choice.last, choice.first + IntField(record, choice.field));
    if (layout_.hiddenBox != 0) GetDlgItem(layout_.hiddenBox)->ShowWindow(win::Show::Hide);
  });
}

void PGRecordFieldsView::ShowNumber(const NumberField& number) {
  MoveDial(number, ShowFieldNumber(*GetDlgItem(number.edit), RowOf(number.edit), 0, Record()));
}

void PGRecordFieldsView::MoveDial(const NumberField& number, double degrees) {
  const auto at = static_cast<std::size_t>(&number - layout_.numbers.data());
  if (dials_[at] != nullptr) kaleidon::MoveDial(*dials_[at], degrees);
}

void PGRecordFieldsView::ValidateNumber(const NumberField& number) {
  if (const std::optional<double> shown =
          ValidateRecordNumber(*GetDlgItem(number.edit), RowOf(number.edit), Record(), *m_controller))
    MoveDial(number, *shown);
}

void PGRecordFieldsView::OnBox(int32_t box) {
  StoreField(Record(), RowOf(box), IsDlgButtonChecked(box) == win::button::Checked ? 1 : 0);
  Update();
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

bool PGRecordFieldsView::OnCommand(win::WParam wp, win::LParam lp) {
  if (PGViewController::OnCommand(wp, lp)) return true;
  const auto id = static_cast<int32_t>(static_cast<int16_t>(win::lowWord(wp)));
  const auto code = static_cast<int32_t>(win::highWord(wp));
  if (code == win::edit::KillFocus) {
    for (const NumberField& number : layout_.numbers) {
      if (number.edit != id) continue;
      GuardedPanelHandler([&] { ValidateNumber(number); });
      return true;
    }
    return false;
  }
  if (code != win::button::Clicked) return false;
  if (std::find(layout_.boxes.begin(), layout_.boxes.end(), id) != layout_.boxes.end()) {
    OnBox(id);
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

bool PGRecordFieldsView::OnNotify(win::WParam wp, win::LParam lp, win::LResult* result) {
  if (PGViewController::OnNotify(wp, lp, result)) return true;
  const auto* header = reinterpret_cast<const win::NotifyHeader*>(lp);
  if (header == nullptr || header->code != win::up_down::DeltaPosition) return false;
  for (const NumberField& number : layout_.numbers) {
    if (number.spin != static_cast<int32_t>(header->id)) continue;
    const auto* notify = reinterpret_cast<const win::UpDownNotify*>(header);
    GuardedPanelHandler([&] {
      StepFieldNumber(*GetDlgItem(number.edit), RowOf(number.edit), notify->delta);
      ValidateNumber(number);
    });
    // The spin accepts the change.
    *result = 0;
    return true;
  }
  return false;
}

void PGRecordFieldsView::OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
  const int32_t id = control != nullptr ? control->GetDlgCtrlID() : 0;
  for (std::size_t i = 0; i < layout_.numbers.size(); ++i) {
    ZBTCircularSliderCtrl* dial = dials_[i].get();
    if (dial == nullptr || layout_.numbers[i].follower != id) continue;
    ScrollSlider(*dial, code, position);
    const NumberField& number = layout_.numbers[i];
    GuardedPanelHandler([&] {
      SetWindowTextReal(GetDlgItem(number.edit), dial->GetPos(), RowOf(number.edit).digits);
      ValidateNumber(number);
    });
  }
  // After the update: the update of this message sees the code of the slider's previous one.
  lastScrollCode = static_cast<int32_t>(code);
  PGViewController::OnHScroll(code, position, control);
}

BEGIN_MESSAGE_MAP(PGRecordFieldsView, PGViewController)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

}  // namespace kaleidon
