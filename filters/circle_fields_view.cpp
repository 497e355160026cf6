#include "filters/circle_fields_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/alerts.h"
#include "core/host_call.h"
#include "filters/pg_ctrlr.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr std::size_t kEditTextSize = 128;

template <class Body>
void Guarded(Body&& body) {
  ShowHandlerError(FirstHostError(body));
}

}  // namespace

double LeadingNumber(mfc::CWnd* edit) {
  char text[kEditTextSize];
  GetWindowTextUtf8(edit, text, sizeof text);
  const char* first = text;
  while (*first == ' ' || *first == '\t' || *first == '\n') ++first;
  if (*first == '+') ++first;
  double number = 0;
  const auto [end, error] = std::from_chars(first, text + std::char_traits<char>::length(text), number);
  return error == std::errc{} && std::isfinite(number) ? number : 0;
}

void MakeSpinStepByOne(mfc::CWnd* spin) {
  if (spin == nullptr) return;
  const win::Acceleration acceleration{0, 1};
  spin->SendMessage(win::up_down::SetRange,
                    static_cast<win::WParam>(static_cast<intptr_t>(std::numeric_limits<int32_t>::min())),
                    std::numeric_limits<int32_t>::max());
  spin->SendMessage(win::up_down::SetAcceleration, 1, reinterpret_cast<win::LParam>(&acceleration));
}

void ShowHandlerError(sdk::ErrorCode error) {
  if (error != sdk::kNoError) ShowErrorAlert(error);
}

RecordFieldsView::RecordFieldsView(int32_t dialogId, mfc::CWnd* parent, PGCtrlr* controller,
                                   std::span<const RecordKey> rows, std::span<const NumberField> fields)
    : PGViewController(dialogId, parent, controller), rows_(rows), fields_(fields) {}

bool RecordFieldsView::OnInitDialog() {
  if (!PGViewController::OnInitDialog()) return false;
  for (const NumberField& field : fields_) MakeSpinStepByOne(GetDlgItem(field.spin));
  return true;
}

ParamsHeader& RecordFieldsView::Record() const { return *m_controller->currentRecord; }

const RecordFieldsView::NumberField* RecordFieldsView::FieldOfEdit(int32_t edit) const {
  for (const NumberField& field : fields_)
    if (field.edit == edit) return &field;
  return nullptr;
}

void RecordFieldsView::Update() {
  if (m_controller->liveUpdate != 0) m_controller->LiveUpdate();
}

void RecordFieldsView::ShowNumber(const NumberField& field) {
  const RecordKey& row = RowOf(field.edit);
  const double shown = ShownFromRecord(row.shown, LoadField(Record(), row));
  mfc::CWnd* edit = GetDlgItem(field.edit);
  if (row.shown == Shown::kWhole)
    SetWindowTextInt(edit, static_cast<int32_t>(shown));
  else if (row.shown == Shown::kPoints)
    SetEditTextRealUnits(edit, shown, row.digits);
  else
    SetWindowTextReal(edit, shown, row.digits);
}

void RecordFieldsView::ShowNumbers() {
  for (const NumberField& field : fields_) ShowNumber(field);
}

void RecordFieldsView::ValidateNumber(const NumberField& field) {
  const RecordKey& row = RowOf(field.edit);
  mfc::CWnd* edit = GetDlgItem(field.edit);
  ParamsHeader& record = Record();
  if (row.shown == Shown::kPoints) {
    double points = LoadField(record, row);
    if (ReadLength(*edit, row.low, row.high, row.digits, &points)) {
      StoreField(record, row, points);
      Update();
    }
    NumberStored(field);
    return;
  }
  const double typed = std::clamp(LeadingNumber(edit), ShownFromRecord(row.shown, row.low),
                                  ShownFromRecord(row.shown, row.high));
  if (const std::optional<double> admitted = AdmitValue(row, RecordFromShown(row.shown, typed)))
    StoreField(record, row, *admitted);
  Update();
  if (row.shown == Shown::kWhole)
    SetWindowTextInt(edit, static_cast<int32_t>(LoadField(record, row)));
  else
    SetWindowTextReal(edit, typed, row.digits);
  NumberStored(field);
}

void RecordFieldsView::OnNumberKillFocus(int32_t edit) {
  if (const NumberField* field = FieldOfEdit(edit)) Guarded([&] { ValidateNumber(*field); });
}

void RecordFieldsView::OnNumberSpin(win::NotifyHeader* header, win::LResult* result) {
  *result = 0;
  const auto id = static_cast<int32_t>(header->id);
  const NumberField* field = nullptr;
  for (const NumberField& each : fields_)
    if (each.spin == id) field = &each;
  if (field == nullptr) return;
  const RecordKey& row = RowOf(field->edit);
  const int32_t delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta;
  Guarded([&] {
    mfc::CWnd* edit = GetDlgItem(field->edit);
    if (row.shown == Shown::kPoints) {
      StepLength(*edit, delta * row.step, row.digits);
    } else {
      const double value = LeadingNumber(edit) + delta * row.step;
      if (row.shown == Shown::kWhole)
        SetWindowTextInt(edit, static_cast<int32_t>(std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                                                                       std::numeric_limits<int32_t>::max())));
      else
        SetWindowTextReal(edit, value, row.digits);
    }
    ValidateNumber(*field);
  });
}

void RecordFieldsView::EnableField(const NumberField& field, bool enabled) {
  GetDlgItem(field.edit)->EnableWindow(enabled);
  GetDlgItem(field.spin)->EnableWindow(enabled);
}

bool RecordFieldsView::Checked(int32_t box) const { return IsDlgButtonChecked(box) == win::button::Checked; }

void RecordFieldsView::ShowCheck(int32_t box) {
  CheckDlgButton(box, LoadField(Record(), RowOf(box)) != 0 ? win::button::Checked : win::button::Unchecked);
}

void RecordFieldsView::StoreCheck(int32_t box) {
  StoreField(Record(), RowOf(box), Checked(box) ? 1 : 0);
  Update();
}

}  // namespace kaleidon
