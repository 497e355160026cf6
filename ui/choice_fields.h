// ChoiceFields: the check boxes, radio groups and lists of one made panel or dialog that keep a
// row's flag or choice, beside its NumberFields (ui/number_fields.h) and made the same way: once
// its controls exist, from its rows. What a row's control is tells what it keeps:
// - a check box: 1 while ticked, else 0;
// - the first button of a radio group (radio buttons, or picture buttons of which one is shown
//   pressed), one button for each choice of the row's range in order: the choice of the button
//   clicked;
// - a list (a combo box), one entry for each choice of the row's range: the choice of the entry
//   selected; a list with none selected keeps nothing.
// Every number kept passes the row's gate, and the control then shows what the record keeps; a
// choice outside the range shows as the one the row counts it as (OtherReadsAs), else as the
// range's first. What a kept choice does then (a panel's live update, a dialog's
// preview, the controls that follow it) is the view's hook. Every handler ends a host error with
// its alert.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/mfc/wnd.h"
#include "presets/record_table.h"
#include "ui/number_fields.h"

namespace kaleidon {

// A flag or choice kept by its control.
struct ChoiceChange {
  const RecordKey& row;
  double kept;    // the number the record keeps now
  double before;  // the one it kept before
};

class ChoiceFields {
 public:
  struct Hooks {
    // What a kept choice does. Null: nothing.
    std::function<void(const ChoiceChange&)> changed = nullptr;
  };

  // The choices of the made `dialog`: every row whose control is a check box, a radio button, a
  // picture button or a list. `record` is where the rows keep their numbers.
  ChoiceFields(mfc::CWnd& dialog, std::function<ParamsHeader&()> record, std::span<const RecordKey> rows,
               Hooks hooks);

  // The row whose control (or, in a group, one of whose buttons) this is; null for none.
  const RecordKey* RowOf(int32_t control) const;
  // The number the row keeps.
  double Kept(int32_t control) const;

  // The row's control shows what the record keeps.
  void Show(int32_t control);
  void ShowAll();
  // The row's controls usable or not.
  void Enable(int32_t control, bool enabled);

  // A click of a box or button, or a list's new selection, keeps its choice; answers whether it
  // was a choice's.
  bool OnCommand(win::WParam wp);

 private:
  enum class Kind : uint8_t { kBox, kRadios, kPictures, kList };
  struct Choice {
    const RecordKey* row;
    Kind kind;
    int32_t last;  // the group's last button; the control itself for a box or a list
  };

  const Choice* ChoiceOf(int32_t control) const;
  void ShowChoice(const Choice& choice);
  // The number the control now says, or none (a list with nothing selected).
  std::optional<double> Said(const Choice& choice, int32_t control) const;

  mfc::CWnd& dialog_;
  std::function<ParamsHeader&()> record_;
  Hooks hooks_;
  std::vector<Choice> choices_;
};

// Offers a view's message to its number fields, then to its choice fields (either not made yet
// while the dialog is being made); answers whether one of them took it. A scroll is answered by the
// number fields and still goes on to the view.
bool OfferToFields(std::optional<NumberFields>& numbers, std::optional<ChoiceFields>& choices, uint32_t message,
                   win::WParam wp, win::LParam lp, win::LResult* result);

}  // namespace kaleidon
