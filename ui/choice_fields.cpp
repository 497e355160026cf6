/*
 * Binds a dialog's check boxes, radio groups, picture-button groups and combo lists to the numbers
 * their rows keep in a record. The constructor sorts each row by its control's window class and
 * style into a Choice that spans the ids of its group, and ChoiceOf maps any id back to that
 * Choice. OnCommand reads what the control says, stores it through the row's gate, shows the
 * control again from the record and runs the change hook. ShowChoice goes the other way, from
 * record to control.
 */
#include "ui/choice_fields.h"

#include <algorithm>

#include "platform/win/controls.h"
#include "platform/win/window.h"
#include "ui/view_controller.h"

namespace kaleidon {
namespace {

// The buttons of a row's group: one a choice of its range.
int32_t GroupSize(const RecordKey& row) { return static_cast<int32_t>(row.high - row.low) + 1; }

// The choice a row's number shows as.
double ShownChoice(const RecordKey& row, double kept) {
  // A row of 1 to 3 that keeps 5 shows as its otherReadsAs when it has one, else as 1.
  return kept >= row.low && kept <= row.high ? kept : row.otherReadsAs.value_or(row.low);
}

}  // namespace

ChoiceFields::ChoiceFields(mfc::CWnd& dialog, std::function<ParamsHeader&()> record, std::span<const RecordKey> rows,
                           Hooks hooks)
    : dialog_(dialog), record_(std::move(record)), hooks_(std::move(hooks)) {
  // Choices keep pointers into `rows`, so the rows must outlive this object. A row with no control
  // id, or whose control is not in the dialog, gets no choice.
  for (const RecordKey& row : rows) {
    const mfc::CWnd* control = row.control != 0 ? dialog_.GetDlgItem(row.control) : nullptr;
    if (control == nullptr) continue;
    const std::u16string kind = win::className(control->GetSafeHwnd());
    if (kind == win::kComboBoxClass) {
      choices_.push_back({&row, Kind::kList, row.control});
      continue;
    }
    if (kind != win::kButtonClass) continue;
    // Only check boxes, radio buttons and owner-drawn buttons count, and a radio or picture row
    // also needs row.choice. Its group runs from row.control over one id per choice: a row of 0 to
    // 2 on control 500 covers 500 to 502.
    switch (control->GetStyle() & win::button::KindMask) {
      case win::button::CheckBox:
      case win::button::AutoCheckBox: choices_.push_back({&row, Kind::kBox, row.control}); break;
      case win::button::Radio:
      case win::button::AutoRadio:
        if (row.choice) choices_.push_back({&row, Kind::kRadios, row.control + GroupSize(row) - 1});
        break;
      case win::button::OwnerDraw:
        if (row.choice) choices_.push_back({&row, Kind::kPictures, row.control + GroupSize(row) - 1});
        break;
      default: break;
    }
  }
}

const ChoiceFields::Choice* ChoiceFields::ChoiceOf(int32_t control) const {
  const auto choice = std::find_if(choices_.begin(), choices_.end(), [&](const Choice& c) {
    // The first choice whose id span holds the control; id 0 never matches.
    return control != 0 && control >= c.row->control && control <= c.last;
  });
  return choice != choices_.end() ? &*choice : nullptr;
}

const RecordKey* ChoiceFields::RowOf(int32_t control) const {
  const Choice* choice = ChoiceOf(control);
  return choice != nullptr ? choice->row : nullptr;
}

// Expects a control that belongs to some choice; a null from RowOf is not checked.
double ChoiceFields::Kept(int32_t control) const { return LoadField(record_(), *RowOf(control)); }

void ChoiceFields::ShowChoice(const Choice& choice) {
  const RecordKey& row = *choice.row;
  const double kept = LoadField(record_(), row);
  if (choice.kind == Kind::kBox) {
    dialog_.CheckDlgButton(row.control, kept != 0 ? win::button::Checked : win::button::Unchecked);
    return;
  }
  // The shown choice's index in the range: a kept 3 with low 1 gives 2, the third entry or button.
  const int32_t place = static_cast<int32_t>(ShownChoice(row, kept) - row.low);
  if (choice.kind == Kind::kList) {
    dialog_.GetDlgItem(row.control)->SendMessage(win::combo_box::SetCurrentSelection, static_cast<win::WParam>(place));
  } else if (choice.kind == Kind::kRadios) {
    // Checks the one button and clears every other button in the group's span.
    dialog_.CheckRadioButton(row.control, choice.last, row.control + place);
  } else {
    for (int32_t button = row.control; button <= choice.last; ++button)
      dialog_.GetDlgItem(button)->SendMessage(win::button::SetState, button - row.control == place ? 1 : 0);
  }
}

void ChoiceFields::Show(int32_t control) {
  if (const Choice* choice = ChoiceOf(control)) ShowChoice(*choice);
}

void ChoiceFields::ShowAll() {
  for (const Choice& choice : choices_) ShowChoice(choice);
}

void ChoiceFields::Enable(int32_t control, bool enabled) {
  const Choice* choice = ChoiceOf(control);
  if (choice == nullptr) return;
  for (int32_t id = choice->row->control; id <= choice->last; ++id) dialog_.GetDlgItem(id)->EnableWindow(enabled);
}

std::optional<double> ChoiceFields::Said(const Choice& choice, int32_t control) const {
  const RecordKey& row = *choice.row;
  switch (choice.kind) {
    case Kind::kBox: return dialog_.IsDlgButtonChecked(control) == win::button::Checked ? 1 : 0;
    case Kind::kList: {
      const auto selected = static_cast<int32_t>(dialog_.GetDlgItem(control)->SendMessage(win::combo_box::GetCurrentSelection));
      if (selected < 0) return std::nullopt;
      return row.low + selected;
    }
    // Radio and picture groups give the clicked button's offset from the first, added to low:
    // button 502 of a group from 500 with low 1 says 3.
    default: return row.low + (control - row.control);
  }
}

bool ChoiceFields::OnCommand(win::WParam wp) {
  const auto control = static_cast<int32_t>(win::lowWord(wp));
  const auto code = static_cast<uint32_t>(win::highWord(wp));
  const Choice* choice = ChoiceOf(control);
  if (choice == nullptr) return false;
  // Other notifications from a choice's control fall through to the view.
  if (code != (choice->kind == Kind::kList ? win::combo_box::SelectionChange : win::button::Clicked)) return false;
  GuardedHandler([&] {
    const std::optional<double> said = Said(*choice, control);
    if (!said) return;
    ParamsHeader& record = record_();
    // The gate may store something other than what was said, so the control is shown again from
    // the record. The hook gets the stored number and the one before, even when they are equal.
    const double before = LoadField(record, *choice->row);
    StoreAdmitted(record, *choice->row, *said);
    ShowChoice(*choice);
    if (hooks_.changed) hooks_.changed({*choice->row, LoadField(record, *choice->row), before});
  });
  return true;
}

bool OfferToFields(std::optional<NumberFields>& numbers, std::optional<ChoiceFields>& choices, uint32_t message,
                   win::WParam wp, win::LParam lp, win::LResult* result) {
  if (!numbers && !choices) return false;
  switch (message) {
    case win::msg::Command:
      // Number fields come first; choices see a command only when no number field took it.
      return (numbers && numbers->OnCommand(wp)) || (choices && choices->OnCommand(wp));
    case win::msg::Notify:
      return numbers && numbers->OnNotify(lp, result);
    case win::msg::HScroll:
      if (numbers)
        numbers->OnHScroll(win::lowWord(wp), win::highWord(wp), mfc::CWnd::FromHandle(win::windowFromParam(lp)));
      // Answers false even after the number fields took the scroll, so the view's own handler
      // still runs.
      return false;
    default:
      return false;
  }
}

}  // namespace kaleidon
