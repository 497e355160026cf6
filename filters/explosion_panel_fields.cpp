#include "filters/explosion_panel_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/alerts.h"
#include "core/host_call.h"
#include "filters/pg_ctrlr.h"
#include "filters/pg_life_cycle.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr int32_t kNewSeedButton = 1948;  // "乱数列変更"
constexpr int32_t kDialZeroAngle = 90;
constexpr std::size_t kEditTextSize = 128;

constexpr int32_t kScrollPageLeft = 2;
constexpr int32_t kScrollPageRight = 3;
constexpr int32_t kScrollThumbPosition = 4;
constexpr int32_t kScrollThumbTrack = 5;

int32_t RoundHalfAway(double value) { return static_cast<int32_t>(std::lround(value)); }

int32_t& IntField(ParamsHeader& record, std::size_t offset) {
  return *reinterpret_cast<int32_t*>(reinterpret_cast<unsigned char*>(&record) + offset);
}

}  // namespace

PGRecordFieldsView::PGRecordFieldsView(const PanelLayout& layout, mfc::CWnd* parent, PGCtrlr* controller)
    : PGViewController(layout.dialogId, parent, controller), layout_(layout) {
  for (const PanelNumber& number : layout.numbers) {
    spins_.push_back(std::make_unique<mfc::CSpinButtonCtrl>());
    dials_.push_back(number.dial != 0 ? std::make_unique<ZBTCircularSliderCtrl>() : nullptr);
  }
}

void PGRecordFieldsView::Guarded(const std::function<void()>& body) {
  if (const sdk::ErrorCode error = FirstHostError(body)) ShowErrorAlert(error);
}

ParamsHeader& PGRecordFieldsView::Record() const { return *m_controller->currentRecord; }

const RecordKey& PGRecordFieldsView::RowOf(int32_t control) const { return *RowOfControl(layout_.rows, control); }

void PGRecordFieldsView::Update() {
  if (m_controller->liveUpdate != 0) m_controller->LiveUpdate();
}

double PGRecordFieldsView::LeadingNumber(int32_t edit) {
  char text[kEditTextSize];
  GetWindowTextUtf8(GetDlgItem(edit), text, sizeof text);
  const char* first = text;
  while (*first == ' ' || *first == '\t' || *first == '\n') ++first;
  if (*first == '+') ++first;
  double number = 0;
  const auto [end, error] = std::from_chars(first, text + std::char_traits<char>::length(text), number);
  return error == std::errc{} && std::isfinite(number) ? number : 0;
}

void PGRecordFieldsView::DoDataExchange(mfc::CDataExchange* dx) {
  PGViewController::DoDataExchange(dx);
  for (std::size_t i = 0; i < layout_.numbers.size(); ++i) {
    mfc::DDX_Control(dx, layout_.numbers[i].spin, *spins_[i]);
    if (dials_[i] != nullptr) mfc::DDX_Control(dx, layout_.numbers[i].dial, *dials_[i]);
  }
}

bool PGRecordFieldsView::OnInitDialog() {
  if (!PGViewController::OnInitDialog()) return false;
  // The spins keep no value of their own: their handlers step the edit's number.
  const win::Acceleration acceleration{0, 1};
  for (const auto& spin : spins_) {
    spin->SetRange32(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    spin->SetAccel(1, &acceleration);
  }
  for (const auto& dial : dials_) {
    if (dial == nullptr) continue;
    dial->SetRange(-180, 180, false);
    dial->SetZeroAngle(kDialZeroAngle);
    dial->SetReverse(1);
  }
  return true;
}

void PGRecordFieldsView::PostNcDestroy() { delete this; }

void PGRecordFieldsView::UpdateControls(int32_t) {
  Guarded([&] {
    ParamsHeader& record = Record();
    for (const PanelNumber& number : layout_.numbers) ShowNumber(number);
    for (const int32_t box : layout_.boxes)
      CheckDlgButton(box, LoadField(record, RowOf(box)) != 0 ? win::button::Checked : win::button::Unchecked);
    for (const PanelChoice& choice : layout_.choices)
      CheckRadioButton(choice.first, choice.last, choice.first + IntField(record, choice.field));
    if (layout_.hiddenBox != 0) GetDlgItem(layout_.hiddenBox)->ShowWindow(win::Show::Hide);
  });
}

void PGRecordFieldsView::ShowNumber(const PanelNumber& number) {
  const RecordKey& row = RowOf(number.edit);
  const double shown = ShownFromRecord(row.shown, LoadField(Record(), row));
  mfc::CWnd* edit = GetDlgItem(number.edit);
  switch (row.shown) {
    case Shown::kWhole:
      SetWindowTextInt(edit, static_cast<int32_t>(shown));
      break;
    case Shown::kPoints:
      SetEditTextRealUnits(edit, shown, row.digits);
      break;
    default:
      SetWindowTextReal(edit, shown, row.digits);
      break;
  }
  MoveDial(number, shown);
}

void PGRecordFieldsView::MoveDial(const PanelNumber& number, double degrees) {
  const auto at = static_cast<std::size_t>(&number - layout_.numbers.data());
  if (dials_[at] == nullptr) return;
  dials_[at]->SetPos(RoundHalfAway(degrees));
  dials_[at]->Redraw();
}

void PGRecordFieldsView::ValidateNumber(const PanelNumber& number) {
  const RecordKey& row = RowOf(number.edit);
  ParamsHeader& record = Record();
  mfc::CWnd* edit = GetDlgItem(number.edit);
  if (row.shown == Shown::kPoints) {
    // A length the field's text does not give leaves the field's value as it was.
    double points = LoadField(record, row);
    if (ReadLength(*edit, row.low, row.high, row.digits, &points)) {
      StoreField(record, row, points);
      Update();
    }
    return;
  }
  const double typed = std::clamp(LeadingNumber(number.edit), ShownFromRecord(row.shown, row.low),
                                  ShownFromRecord(row.shown, row.high));
  if (const std::optional<double> admitted = AdmitValue(row, RecordFromShown(row.shown, typed)))
    StoreField(record, row, *admitted);
  // Also when the value did not change: the user asked for it.
  Update();
  if (row.shown == Shown::kWhole) {
    SetWindowTextInt(edit, static_cast<int32_t>(LoadField(record, row)));
    return;
  }
  SetWindowTextReal(edit, typed, row.digits);
  MoveDial(number, typed);
}

void PGRecordFieldsView::StepNumber(const PanelNumber& number, int32_t delta) {
  const RecordKey& row = RowOf(number.edit);
  mfc::CWnd* edit = GetDlgItem(number.edit);
  if (row.shown == Shown::kPoints) {
    StepLength(*edit, delta * row.step, row.digits);
    return;
  }
  const double value = LeadingNumber(number.edit) + delta * row.step;
  if (row.shown == Shown::kWhole)
    SetWindowTextInt(edit, static_cast<int32_t>(std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                                                                   std::numeric_limits<int32_t>::max())));
  else
    SetWindowTextReal(edit, value, row.digits);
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
    for (const PanelNumber& number : layout_.numbers) {
      if (number.edit != id) continue;
      Guarded([&] { ValidateNumber(number); });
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
  for (const PanelNumber& number : layout_.numbers) {
    if (number.spin != static_cast<int32_t>(header->id)) continue;
    const auto* notify = reinterpret_cast<const win::UpDownNotify*>(header);
    Guarded([&] {
      StepNumber(number, notify->delta);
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
    if (dial == nullptr || layout_.numbers[i].dial != id) continue;
    const auto scrollCode = static_cast<int32_t>(code);
    if (scrollCode == kScrollPageLeft) {
      dial->SetPos(std::max(dial->GetRangeMin(), dial->GetPos() - dial->GetPageSize()));
    } else if (scrollCode == kScrollPageRight) {
      dial->SetPos(std::min(dial->GetPos() + dial->GetPageSize(), dial->GetRangeMax()));
    } else if (scrollCode == kScrollThumbPosition || scrollCode == kScrollThumbTrack) {
      // The position travels as 16 bits; the dial's range reaches below zero.
      dial->SetPos(static_cast<int16_t>(position));
    }
    const PanelNumber& number = layout_.numbers[i];
    Guarded([&] {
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
