/*
 * Finds a dialog's number fields and keeps them in step with the record. DialogNumberFields builds
 * the list once: each row control that a spin is buddied to or that is a trackbar, then the
 * extras. Show and ShowAll write numbers out to edits, sliders and followers. OnCommand, OnNotify
 * and OnHScroll bring typed, stepped or dragged input in; each ends in Read, which stores the
 * number, moves the follower and calls the change hook. A field's number comes from the hook when
 * one is set, else from its row.
 */
#include "ui/number_fields.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>

#include "platform/win/controls.h"
#include "platform/win/window.h"
#include "ui/owner_drawn_controls.h"
#include "ui/typed_number.h"
#include "ui/view_controller.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

// The spin whose buddy each of the dialog's controls is.
std::map<win::Window, int32_t> SpinsOfBuddies(const mfc::CWnd& dialog) {
  // Maps each buddy window to its spin's id. A spin without a buddy is skipped, and when two spins
  // share one buddy the later child wins.
  std::map<win::Window, int32_t> spinOfBuddy;
  for (const win::Window child : win::childrenOf(dialog.GetSafeHwnd()))
    if (win::className(child) == win::kUpDownClass)
      if (const win::Window buddy = win::windowFromParam(win::sendMessage(child, win::up_down::GetBuddy, 0, 0)))
        spinOfBuddy[buddy] = win::controlId(child);
  return spinOfBuddy;
}

bool IsSlider(const mfc::CWnd& dialog, int32_t control) {
  const mfc::CWnd* window = dialog.GetDlgItem(control);
  return window != nullptr && win::className(window->GetSafeHwnd()) == win::kTrackbarClass;
}

std::vector<NumberField> DialogNumberFields(const mfc::CWnd& dialog, std::span<const RecordKey> rows,
                                            std::span<const NumberField> extras) {
  const std::map<win::Window, int32_t> spinOfBuddy = SpinsOfBuddies(dialog);
  const auto spinOf = [&](int32_t edit) {
    const mfc::CWnd* control = dialog.GetDlgItem(edit);
    const auto spin = control != nullptr ? spinOfBuddy.find(control->GetSafeHwnd()) : spinOfBuddy.end();
    return spin != spinOfBuddy.end() ? spin->second : 0;
  };
  std::vector<NumberField> fields;
  // Each row offers its control and its second control. A control that has neither a buddied spin
  // nor the trackbar class makes no field.
  for (const RecordKey& row : rows)
    for (const int32_t control : {row.control, row.controlV}) {
      if (control == 0) continue;
      if (const int32_t spin = spinOf(control))
        fields.push_back({.edit = control, .spin = spin});
      else if (IsSlider(dialog, control))
        fields.push_back({.edit = control});
    }
  const size_t rowFields = fields.size();
  // An extra replaces the whole field of its edit, searched only among the row fields, but its
  // spin is always the one found on the template.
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

// A spin that keeps no value of its own (its field steps the edit's number): the full 32-bit
// range, one a click from the start.
void MakeStepSpin(mfc::CWnd* spin) {
  if (spin == nullptr) return;
  const win::Acceleration acceleration{0, 1};
  // Neither end is ever reached, so every click notifies and the edit's own number sets the step;
  // the acceleration table steps by one from the first moment.
  spin->SendMessage(win::up_down::SetRange,
                    static_cast<win::WParam>(static_cast<intptr_t>(std::numeric_limits<int32_t>::min())),
                    std::numeric_limits<int32_t>::max());
  spin->SendMessage(win::up_down::SetAcceleration, 1, reinterpret_cast<win::LParam>(&acceleration));
}

// The thumb at the number shown (its range holds it).
void MoveSlider(mfc::CSliderCtrl& slider, double shown) {
  slider.SetPos(RoundHalfAway(shown));
  // A dial paints itself, so it is asked to repaint at the new position.
  if (auto* dial = dynamic_cast<ZBTCircularSliderCtrl*>(&slider)) dial->Redraw();
}

}  // namespace

NumberFields::NumberFields(mfc::CWnd& dialog, std::function<ParamsHeader&()> record, std::span<const RecordKey> rows,
                           std::span<const NumberField> extras, Hooks hooks)
    : dialog_(dialog),
      record_(std::move(record)),
      rows_(rows),
      hooks_(std::move(hooks)),
      fields_(DialogNumberFields(dialog, rows, extras)) {
  // The fields are found during construction, so the dialog's controls must already exist; rows_
  // keeps the span, so the rows must outlive this object.
  for (const NumberField& field : fields_) MakeStepSpin(dialog_.GetDlgItem(field.spin));
}

FieldNumber NumberFields::RowNumberOf(const NumberField& field) const {
  // Index 0 is the row's control and 1 its second control; a field on no row gets an empty
  // FieldNumber.
  for (const RecordKey& row : rows_)
    if (row.control == field.edit || (row.controlV != 0 && row.controlV == field.edit))
      return RowNumber(row, row.control == field.edit ? 0 : 1, record_());
  return {};
}

FieldNumber NumberFields::NumberOf(const NumberField& field) const {
  return hooks_.number ? hooks_.number(field) : RowNumberOf(field);
}

mfc::CSliderCtrl* NumberFields::SliderOf(int32_t control) const {
  return control != 0 ? dynamic_cast<mfc::CSliderCtrl*>(dialog_.GetDlgItem(control)) : nullptr;
}

void NumberFields::MoveFollower(const NumberField& field, double shown) {
  mfc::CSliderCtrl* follower = SliderOf(field.follower);
  if (follower == nullptr) return;
  // A length's follower is in the ruler unit, as its edit shows it.
  const bool length = NumberOf(field).shown == Shown::kPoints;
  // With a ruler in inches, 72 points moves the thumb to 1, the edit's reading, not to 72.
  MoveSlider(*follower, length ? FieldReal(*dialog_.GetDlgItem(field.edit)) : shown);
}

void NumberFields::Show(const NumberField& field) {
  const FieldNumber number = NumberOf(field);
  mfc::CSliderCtrl* slider = SliderOf(field.edit);
  if (slider == nullptr) {
    MoveFollower(field, ShowNumber(*dialog_.GetDlgItem(field.edit), number));
    return;
  }
  MoveSlider(*slider, ShownFromRecord(number.shown, number.get()));
  // The value text shows the thumb's position after the slider's range has held it, not the raw
  // number.
  if (field.valueText != 0) SetWindowTextInt(dialog_.GetDlgItem(field.valueText), slider->GetPos());
}

void NumberFields::ShowAll() {
  for (const NumberField& field : fields_) Show(field);
}

void NumberFields::Enable(const NumberField& field, bool enabled) {
  for (const int32_t id : {field.label, field.edit, field.spin, field.follower, field.valueText})
    if (id != 0) dialog_.GetDlgItem(id)->EnableWindow(enabled);
}

void NumberFields::ShowField(const NumberField& field, bool show) {
  for (const int32_t id : {field.label, field.edit, field.spin, field.follower, field.valueText})
    if (id != 0) dialog_.GetDlgItem(id)->ShowWindow(show ? win::Show::Show : win::Show::Hide);
}

void NumberFields::Read(const NumberField& field, bool typed) {
  const FieldNumber number = NumberOf(field);
  // Taken before the read so the hook can tell whether the stored number changed.
  const double before = number.get();
  const mfc::CSliderCtrl* slider = SliderOf(field.edit);
  const std::optional<double> shown =
      slider != nullptr ? ReadSlider(field, *slider, number) : ReadNumber(*dialog_.GetDlgItem(field.edit), number);
  // Nothing was read, so nothing moves and the hook does not run.
  if (!shown) return;
  if (field.followerShowsChanges) MoveFollower(field, *shown);
  if (hooks_.changed) hooks_.changed({field, *shown, typed, number.get() != before});
}

double NumberFields::ReadSlider(const NumberField& field, const mfc::CSliderCtrl& slider, const FieldNumber& number) {
  // With a range of 0 to 100 and the thumb at 120, 100 is stored and Show moves the thumb back to
  // it.
  const double shown = std::clamp<double>(slider.GetPos(), ShownFromRecord(number.shown, number.low),
                                          ShownFromRecord(number.shown, number.high));
  number.put(RecordFromShown(number.shown, shown));
  Show(field);
  return shown;
}

bool NumberFields::OnCommand(win::WParam wp) {
  // Only an edit losing focus reads a field; its other notifications go to the view.
  if (win::highWord(wp) != win::edit::KillFocus) return false;
  const NumberField* field = FieldOfEdit(static_cast<int32_t>(win::lowWord(wp)));
  if (field == nullptr) return false;
  GuardedHandler([&] { Read(*field, true); });
  return true;
}

bool NumberFields::OnNotify(win::LParam lp, win::LResult* result) {
  const auto* header = reinterpret_cast<const win::NotifyHeader*>(lp);
  if (header == nullptr || header->code != win::up_down::DeltaPosition) return false;
  const auto spin = static_cast<int32_t>(header->id);
  const auto field = std::find_if(fields_.begin(), fields_.end(), [&](const NumberField& f) { return f.spin == spin; });
  if (field == fields_.end()) return false;
  const int32_t delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta;
  GuardedHandler([&] {
    StepNumber(*dialog_.GetDlgItem(field->edit), NumberOf(*field), delta);
    Read(*field, false);
  });
  *result = 0;
  return true;
}

bool NumberFields::OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
  const int32_t id = control != nullptr ? control->GetDlgCtrlID() : 0;
  bool moved = false;
  for (const NumberField& field : fields_) {
    // A slider may be one field's follower or a slider field's own control; each field it belongs
    // to is scrolled and read.
    const bool follower = field.follower == id;
    mfc::CSliderCtrl* slider = follower || field.edit == id ? SliderOf(id) : nullptr;
    if (slider == nullptr) continue;
    ScrollSlider(*slider, code, position);
    GuardedHandler([&] {
      // A follower writes its position into the edit with the field's digits, and Read then reads
      // that text.
      if (follower) SetWindowTextReal(dialog_.GetDlgItem(field.edit), slider->GetPos(), NumberOf(field).digits);
      Read(field, false);
    });
    moved = true;
  }
  return moved;
}

}  // namespace kaleidon
