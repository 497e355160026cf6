// NumberFields: the number fields of one made panel or dialog and what they answer. A view makes it
// once its controls exist, from its rows and the fields that are no rows of their own, and
// forwards to it the kill focus of its edits, its spins' notifications (a click or an arrow key in
// the edit) and its sliders' scrolls. A field's spin is always the template's: the spin whose
// buddy is the field's edit. A field is read when it loses focus, a spin steps its number by the
// field's step and reads it, a follower (a slider or dial) writes its position into the edit and
// reads it. A row whose control is a slider (a trackbar, no edit) is a slider field: its position
// is the number shown, kept as it moves, and its value text (NumberField::valueText) shows it;
// like a follower, the view binds the slider and sets its range. What a kept number does then (a
// panel's live update, a dialog's preview, nothing for a tool that reads its record at the next
// drag) is the view's hook. Every handler ends a host error with its alert.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/mfc/controls.h"
#include "presets/record_table.h"
#include "ui/record_fields.h"

namespace kaleidon {

// A number kept by a field.
struct NumberChange {
  const NumberField& field;
  double shown;   // the number now shown (a length: its points)
  bool typed;     // read as the edit lost the focus; else stepped by its spin or moved by its follower
  bool changed;   // the number kept differs from the one kept before
};

class NumberFields {
 public:
  struct Hooks {
    // The field's number as the state has it: a row whose range follows the state, or a field
    // that is no row of its own. Null: the row's number (RowNumberOf).
    std::function<FieldNumber(const NumberField&)> number = nullptr;
    // What a kept number does. Null: nothing.
    std::function<void(const NumberChange&)> changed = nullptr;
  };

  // The fields of the made `dialog`: every row whose control (or a point's second control) is the
  // buddy of one of its spins or a slider, in the rows' order, then each of `extras` on no such
  // row; an extra on a row's control gives that field its follower, label and value text. The
  // spins keep no value of their own (the full 32-bit range, one a click). `record` is where the
  // rows keep their numbers.
  NumberFields(mfc::CWnd& dialog, std::function<ParamsHeader&()> record, std::span<const RecordKey> rows,
               std::span<const NumberField> extras, Hooks hooks);

  std::span<const NumberField> Fields() const { return fields_; }
  const NumberField* FieldOfEdit(int32_t edit) const { return NumberFieldOfEdit(fields_, edit); }
  // The field's number: the hook's, else its row's.
  FieldNumber NumberOf(const NumberField& field) const;
  // The number of the row whose control (or a point's second control) the field's edit is.
  FieldNumber RowNumberOf(const NumberField& field) const;

  // Shows the number kept in the field's edit and moves its follower there; a slider field's
  // slider goes to it (held by its range) and its value text shows the position.
  void Show(const NumberField& field);
  void ShowAll();
  // The field's label, edit, spin, follower and value text usable or not.
  void Enable(const NumberField& field, bool enabled);
  // The field's label, edit, spin, follower and value text shown or hidden.
  void ShowField(const NumberField& field, bool show);
  // The follower's thumb at the number shown (its range holds it; a length: in the ruler unit).
  void MoveFollower(const NumberField& field, double shown);

  // The messages a view forwards; each answers whether it was a number field's.
  bool OnCommand(win::WParam wp);
  bool OnNotify(win::LParam lp, win::LResult* result);
  bool OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control);

  // Reads the edit, keeps its number and shows it; a kept number moves the follower and runs the
  // change hook. A slider field keeps its slider's position, held to its row's range.
  void Read(const NumberField& field, bool typed);

 private:
  // The bound slider or dial of the control; null for none.
  mfc::CSliderCtrl* SliderOf(int32_t control) const;
  // Keeps the slider field's position, held to its range, and shows what is kept; answers the
  // number kept as shown.
  double ReadSlider(const NumberField& field, const mfc::CSliderCtrl& slider, const FieldNumber& number);

  mfc::CWnd& dialog_;
  std::function<ParamsHeader&()> record_;
  std::span<const RecordKey> rows_;
  Hooks hooks_;
  std::vector<NumberField> fields_;
};

}  // namespace kaleidon
