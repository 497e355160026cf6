// The field binder: what every edit of a panel or dialog that shows a number does with it, and its
// spin button. A field is described by its scale (a whole number, a percentage, degrees, a length
// in the ruler unit, a plain number), its range, its spin's step, its decimals and the place its
// number is kept; a record row gives all of them, and a field that is no row of its own (an element
// of a point, a step shown in the unit chosen, a matrix cell) is described the same way. The edit
// is the row's control, or its second control for a point's v. A field shows the number kept,
// reads what was typed when it loses focus (held to the range, kept, written back) and steps its
// number by the step for each spin click; the view then runs its update (a panel's live update, a
// dialog's preview) and moves a follower (a slider or dial).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/mfc/wnd.h"
#include "presets/record_table.h"


namespace kaleidon {

// An edit showing a row's number, its spin button (0: the one the template gives the edit, see
// NumberFields), the slider or dial that shows the number too and the label shown and hidden with
// the field (0: none). A row's control may instead be a slider that keeps the number itself
// (`edit` is then the slider), its value text showing the number as it moves.
struct NumberField {
  int32_t edit;
  int32_t spin = 0;
  int32_t follower = 0;
  int32_t label = 0;
  // A slider field's value text (0: none).
  int32_t valueText = 0;
  // False: the follower shows the number only when every field is shown again, not as it is typed
  // or stepped.
  bool followerShowsChanges = true;
  // The unit of a switch (a list of units) that shows the field, only while it is chosen; -1:
  // shown whatever the unit.
  int32_t unit = -1;
};

const NumberField* NumberFieldOfEdit(std::span<const NumberField> fields, int32_t edit);

// A field's number: how it is shown and typed, and where it is kept (in the record's units).
struct FieldNumber {
  Shown shown = Shown::kAsKept;
  double low = 0, high = 0;  // the range, in the record's units
  double step = 1;           // a spin button's click, in shown units
  int32_t digits = 0;        // decimals of the shown number
  bool stepsWhole = false;   // a spin click steps the whole-number part of the number shown
  std::function<double()> get = nullptr;
  // Keeps a number of the range; answers what is kept (a count kept as a whole drops a fraction).
  std::function<double(double)> put = nullptr;

  // The same field, its number kept in `place`.
  FieldNumber In(double& place) const;
};

// The row's field (or the point's part) in the record; a number put passes the row's gate.
FieldNumber RowNumber(const RecordKey& row, int part, ParamsHeader& record);

// Shows the number kept in the edit; answers it in shown units.
double ShowNumber(mfc::CWnd& edit, const FieldNumber& number);
// One spin notification: `delta` steps added to the number the edit shows (a length keeps its unit).
void StepNumber(mfc::CWnd& edit, const FieldNumber& number, int32_t delta);
// Reads the edit, keeps the number and writes back what is shown for it. Answers the number now
// shown (a length: its points), or none when nothing was kept: a length whose text is no length,
// or left as shown.
std::optional<double> ReadNumber(mfc::CWnd& edit, const FieldNumber& number);

// A number rounded half away from zero, held to 32 bits (a slider's or dial's position).
int32_t RoundHalfAway(double value);

}  // namespace kaleidon
