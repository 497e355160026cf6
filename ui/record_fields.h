// The field binder: what every edit of a panel or dialog that shows a record row's number does
// with it, and its spin button. The row gives the range, the scale (a whole number, a percentage,
// degrees, a length in the ruler unit, a plain number), the spin's step and the decimals; the edit
// is the row's control, or its second control for a point's v. A field shows the record's number,
// reads what was typed when it loses focus (held to the row's range, through the row's gate,
// written back) and steps its number by the row's step for each spin click; the view then runs
// its update (a panel's live update, a dialog's preview) and moves a follower (a slider or dial).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/mfc/wnd.h"
#include "presets/record_table.h"


namespace kaleidon {

// An edit showing a row's number, its spin button, the slider or dial that shows the number too
// and the label shown and hidden with the field (0: none).
struct NumberField {
  int32_t edit;
  int32_t spin;
  int32_t follower = 0;
  int32_t label = 0;
};

const NumberField* NumberFieldOfEdit(std::span<const NumberField> fields, int32_t edit);
const NumberField* NumberFieldOfSpin(std::span<const NumberField> fields, int32_t spin);

// The row whose control (or second control) the edit is, and which part of it the edit shows:
// 0 the number or a point's h, 1 a point's v. Null when no row has the control.
const RecordKey* RowOfFieldEdit(std::span<const RecordKey> rows, int32_t edit, int* part);

// The number the row's field (or the point's part) holds, in the units shown.
double FieldShownNumber(const RecordKey& row, int part, const ParamsHeader& record);
// Shows it in the edit; answers it.
double ShowFieldNumber(mfc::CWnd& edit, const RecordKey& row, int part, const ParamsHeader& record);
// One spin notification: `delta` of the row's steps added to the number the edit shows (a length
// keeps its unit).
void StepFieldNumber(mfc::CWnd& edit, const RecordKey& row, int32_t delta);
// Reads the edit into the record and writes back what it keeps. Answers the number now shown
// (a length: its points), or none when nothing was stored: a length whose text is no length, or
// left as shown.
std::optional<double> ReadFieldNumber(mfc::CWnd& edit, const RecordKey& row, int part, ParamsHeader& record);

// A spin that keeps no value of its own (its handler steps the edit's number): the full 32-bit
// range, one a click from the start.
void MakeStepSpin(mfc::CWnd* spin);

// A number rounded half away from zero, held to 32 bits (a slider's or dial's position).
int32_t RoundHalfAway(double value);

}  // namespace kaleidon
