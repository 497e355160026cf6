#include "ui/record_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "platform/win/controls.h"
#include "platform/win/window.h"
#include "ui/typed_number.h"
#include "ui/view_controller.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

// A whole number to show: held to 32 bits, a value that is no number shown as 0.
int32_t WholeToShow(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(
      std::clamp<double>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

double Kept(const ParamsHeader& record, const RecordKey& row, int part) {
  return row.type == RecordPoint ? LoadPart(record, row, part) : LoadField(record, row);
}

// The row's scale, range, step and decimals, with no place.
FieldNumber FormOfRow(const RecordKey& row) {
  FieldNumber number;
  number.shown = row.shown;
  number.low = row.low;
  number.high = row.high;
  number.step = row.step;
  number.digits = row.digits;
  return number;
}

void ShowShownNumber(mfc::CWnd& edit, const FieldNumber& number, double shown) {
  switch (number.shown) {
    case Shown::kWhole:
      SetWindowTextInt(&edit, WholeToShow(shown));
      break;
    case Shown::kPoints:
      SetEditTextRealUnits(&edit, shown, number.digits);
      break;
    default:
      SetWindowTextReal(&edit, shown, number.digits);
      break;
  }
}

}  // namespace

const NumberField* NumberFieldOfEdit(std::span<const NumberField> fields, int32_t edit) {
  for (const NumberField& field : fields)
    if (field.edit == edit) return &field;
  return nullptr;
}

const NumberField* NumberFieldOfSpin(std::span<const NumberField> fields, int32_t spin) {
  for (const NumberField& field : fields)
    if (field.spin == spin) return &field;
  return nullptr;
}

std::vector<NumberField> DialogNumberFields(const mfc::CWnd& dialog, std::span<const RecordKey> rows,
                                            std::span<const NumberField> extras) {
  std::map<win::Window, int32_t> spinOfBuddy;
  for (const win::Window child : win::childrenOf(dialog.GetSafeHwnd()))
    if (win::className(child) == win::kUpDownClass)
      if (const win::Window buddy = win::windowFromParam(win::sendMessage(child, win::up_down::GetBuddy, 0, 0)))
        spinOfBuddy[buddy] = win::controlId(child);
  const auto spinOf = [&](int32_t edit) {
    const mfc::CWnd* control = dialog.GetDlgItem(edit);
    const auto spin = control != nullptr ? spinOfBuddy.find(control->GetSafeHwnd()) : spinOfBuddy.end();
    return spin != spinOfBuddy.end() ? spin->second : 0;
  };
  std::vector<NumberField> fields;
  for (const RecordKey& row : rows)
    for (const int32_t edit : {row.control, row.controlV})
      if (const int32_t spin = edit != 0 ? spinOf(edit) : 0) fields.push_back({edit, spin});
  const size_t rowFields = fields.size();
  for (NumberField extra : extras) {
    const auto on = std::find_if(fields.begin(), fields.begin() + rowFields,
                                 [&](const NumberField& field) { return field.edit == extra.edit; });
    extra.spin = spinOf(extra.edit);
    if (on != fields.begin() + rowFields)
      *on = extra;
    else
      fields.push_back(extra);
  }
  return fields;
}

const RecordKey* RowOfFieldEdit(std::span<const RecordKey> rows, int32_t edit, int* part) {
  for (const RecordKey& row : rows) {
    if (row.control == edit || (row.controlV != 0 && row.controlV == edit)) {
      *part = row.control == edit ? 0 : 1;
      return &row;
    }
  }
  return nullptr;
}

FieldNumber FieldNumber::In(double& place) const {
  FieldNumber number = *this;
  number.get = [&place] { return place; };
  number.put = [&place](double value) { return place = value; };
  return number;
}

FieldNumber RowNumber(const RecordKey& row, int part, ParamsHeader& record) {
  FieldNumber number = FormOfRow(row);
  number.get = [&row, part, &record] { return Kept(record, row, part); };
  number.put = [&row, part, &record](double value) {
    if (row.type == RecordPoint)
      StorePart(record, row, part, value);
    else if (const std::optional<double> admitted = AdmitValue(row, value))
      StoreField(record, row, *admitted);
    return Kept(record, row, part);
  };
  return number;
}

double ShowNumber(mfc::CWnd& edit, const FieldNumber& number) {
  const double shown = ShownFromRecord(number.shown, number.get());
  ShowShownNumber(edit, number, shown);
  return shown;
}

void StepNumber(mfc::CWnd& edit, const FieldNumber& number, int32_t delta) {
  if (number.shown == Shown::kPoints) {
    StepLength(edit, delta * number.step, number.digits);
  } else if (number.shown == Shown::kWhole) {
    SetWindowTextInt(&edit, WholeToShow(FieldWhole(edit) + delta * number.step));
  } else {
    SetWindowTextReal(&edit, FieldReal(edit) + delta * number.step, number.digits);
  }
}

std::optional<double> ReadNumber(mfc::CWnd& edit, const FieldNumber& number) {
  if (number.shown == Shown::kPoints) {
    double points = number.get();
    if (!ReadLength(edit, number.low, number.high, number.digits, &points)) return std::nullopt;
    number.put(points);
    return points;
  }
  const double low = ShownFromRecord(number.shown, number.low), high = ShownFromRecord(number.shown, number.high);
  const double typed =
      std::clamp(number.shown == Shown::kWhole ? FieldWhole(edit) : FieldReal(edit), low, high);
  const double kept = number.put(RecordFromShown(number.shown, typed));
  // A whole number shows what its place keeps (a count kept as a real drops its fraction there).
  const double shown = number.shown == Shown::kWhole ? kept : typed;
  ShowShownNumber(edit, number, shown);
  return shown;
}

double ShowFieldNumber(mfc::CWnd& edit, const RecordKey& row, int part, const ParamsHeader& record) {
  FieldNumber number = FormOfRow(row);
  number.get = [&row, part, &record] { return Kept(record, row, part); };
  return ShowNumber(edit, number);
}

void StepFieldNumber(mfc::CWnd& edit, const RecordKey& row, int32_t delta) { StepNumber(edit, FormOfRow(row), delta); }

std::optional<double> ReadFieldNumber(mfc::CWnd& edit, const RecordKey& row, int part, ParamsHeader& record) {
  return ReadNumber(edit, RowNumber(row, part, record));
}

void MakeStepSpin(mfc::CWnd* spin) {
  if (spin == nullptr) return;
  const win::Acceleration acceleration{0, 1};
  spin->SendMessage(win::up_down::SetRange,
                    static_cast<win::WParam>(static_cast<intptr_t>(std::numeric_limits<int32_t>::min())),
                    std::numeric_limits<int32_t>::max());
  spin->SendMessage(win::up_down::SetAcceleration, 1, reinterpret_cast<win::LParam>(&acceleration));
}

int32_t RoundHalfAway(double value) { return WholeToShow(std::round(value)); }

}  // namespace kaleidon
