#include "ui/record_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

void Store(ParamsHeader& record, const RecordKey& row, int part, double value) {
  if (row.type == RecordPoint)
    StorePart(record, row, part, value);
  else
    StoreField(record, row, value);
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

const RecordKey* RowOfFieldEdit(std::span<const RecordKey> rows, int32_t edit, int* part) {
  for (const RecordKey& row : rows) {
    if (row.control == edit || (row.controlV != 0 && row.controlV == edit)) {
      *part = row.control == edit ? 0 : 1;
      return &row;
    }
  }
  return nullptr;
}

double FieldShownNumber(const RecordKey& row, int part, const ParamsHeader& record) {
  const double value = row.type == RecordPoint ? LoadPart(record, row, part) : LoadField(record, row);
  return ShownFromRecord(row.shown, value);
}

double ShowFieldNumber(mfc::CWnd& edit, const RecordKey& row, int part, const ParamsHeader& record) {
  const double shown = FieldShownNumber(row, part, record);
  switch (row.shown) {
    case Shown::kWhole:
      SetWindowTextInt(&edit, WholeToShow(shown));
      break;
    case Shown::kPoints:
      SetEditTextRealUnits(&edit, shown, row.digits);
      break;
    default:
      SetWindowTextReal(&edit, shown, row.digits);
      break;
  }
  return shown;
}

void StepFieldNumber(mfc::CWnd& edit, const RecordKey& row, int32_t delta) {
  if (row.shown == Shown::kPoints) {
    StepLength(edit, delta * row.step, row.digits);
  } else if (row.shown == Shown::kWhole) {
    SetWindowTextInt(&edit, WholeToShow(FieldWhole(edit) + delta * row.step));
  } else {
    SetWindowTextReal(&edit, FieldReal(edit) + delta * row.step, row.digits);
  }
}

std::optional<double> ReadFieldNumber(mfc::CWnd& edit, const RecordKey& row, int part, ParamsHeader& record) {
  if (row.shown == Shown::kPoints) {
    double points = row.type == RecordPoint ? LoadPart(record, row, part) : LoadField(record, row);
    if (!ReadLength(edit, row.low, row.high, row.digits, &points)) return std::nullopt;
    Store(record, row, part, points);
    return points;
  }
  const double low = ShownFromRecord(row.shown, row.low), high = ShownFromRecord(row.shown, row.high);
  const double typed = std::clamp(row.shown == Shown::kWhole ? FieldWhole(edit) : FieldReal(edit), low, high);
  if (row.type == RecordPoint) {
    StorePart(record, row, part, RecordFromShown(row.shown, typed));
  } else if (const std::optional<double> admitted = AdmitValue(row, RecordFromShown(row.shown, typed))) {
    StoreField(record, row, *admitted);
  }
  // A whole number shows what its field keeps (a count kept as a real drops its fraction there).
  const double shown = row.shown == Shown::kWhole ? FieldShownNumber(row, part, record) : typed;
  if (row.shown == Shown::kWhole)
    SetWindowTextInt(&edit, WholeToShow(shown));
  else
    SetWindowTextReal(&edit, shown, row.digits);
  return shown;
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
