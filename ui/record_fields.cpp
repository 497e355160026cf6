/*
 * Binds edit controls to numbers through FieldNumber, which holds a scale, range, step and
 * decimals plus get and put callbacks. RowNumber builds one over a record row, reading and storing
 * either one part of a point or the whole field; In rebinds a copy to a plain double. ShowNumber
 * converts the kept value to shown units and writes it out. StepNumber adds spin steps to what the
 * edit currently shows. ReadNumber holds the typed value to the range, keeps it through put and
 * writes back what is shown; lengths in points go through ReadLength and StepLength instead.
 */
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
  // Casting NaN to an integer is undefined, so NaN shows as 0. Infinities and large values clamp
  // to the 32-bit ends, so 3e10 shows as 2147483647.
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(
      std::clamp<double>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

double Kept(const ParamsHeader& record, const RecordKey& row, int part) {
  // Only a point row uses part, to choose which element is read; other rows read the whole field.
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
  number.stepsWhole = row.spinWhole;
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

FieldNumber FieldNumber::In(double& place) const {
  FieldNumber number = *this;
  // Both callbacks capture place by reference, so place must outlive the returned number and every
  // copy of it.
  number.get = [&place] { return place; };
  number.put = [&place](double value) { return place = value; };
  return number;
}

FieldNumber RowNumber(const RecordKey& row, int part, ParamsHeader& record) {
  FieldNumber number = FormOfRow(row);
  // The row and record are captured by reference and must outlive the number.
  number.get = [&row, part, &record] { return Kept(record, row, part); };
  number.put = [&row, part, &record](double value) {
    if (row.type == RecordPoint)
      StorePart(record, row, part, value);
    else
      StoreAdmitted(record, row, value);
    // Put answers what reads back, since storing may change the value (the row's gate, or a whole
    // count dropping a fraction).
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
    // A length steps in its unit's text, keeping whatever follows the number in the edit.
    StepLength(edit, delta * number.step, number.digits, number.stepsWhole);
  } else if (number.shown == Shown::kWhole) {
    // For example, with 7 shown, step 5 and delta -2, the result is 7 + (-10) = -3. No range is
    // applied here; ReadNumber clamps it later.
    SetWindowTextInt(&edit, WholeToShow(FieldWhole(edit) + delta * number.step));
  } else {
    const double typed = FieldReal(edit);
    // With stepsWhole, the fraction is dropped first, so 2.7 with step 1 and delta 1 shows 3, not
    // 3.7.
    SetWindowTextReal(&edit, (number.stepsWhole ? std::trunc(typed) : typed) + delta * number.step, number.digits);
  }
}

std::optional<double> ReadNumber(mfc::CWnd& edit, const FieldNumber& number) {
  if (number.shown == Shown::kPoints) {
    double points = number.get();
    // points starts at the kept value so ReadLength can tell whether the text still shows it.
    // False means there is nothing to keep.
    if (!ReadLength(edit, number.low, number.high, number.digits, &points)) return std::nullopt;
    number.put(points);
    return points;
  }
  // The range is converted to shown units so that the clamp works on the number as typed.
  const double low = ShownFromRecord(number.shown, number.low), high = ShownFromRecord(number.shown, number.high);
  const double typed =
      std::clamp(number.shown == Shown::kWhole ? FieldWhole(edit) : FieldReal(edit), low, high);
  const double kept = number.put(RecordFromShown(number.shown, typed));
  // A whole number shows what its place keeps (a count kept as a real drops its fraction there).
  const double shown = number.shown == Shown::kWhole ? kept : typed;
  ShowShownNumber(edit, number, shown);
  return shown;
}

// Rounding comes before the 32-bit hold, so 2.5 gives 3 and -2.5 gives -3.
int32_t RoundHalfAway(double value) { return WholeToShow(std::round(value)); }

}  // namespace kaleidon
