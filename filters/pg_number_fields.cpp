/*
 * Implements the number-field panel view. OnInitDialog builds the NumberFields and ChoiceFields
 * once the dialog's controls exist, and both reach the controller's current record through a
 * lambda. Their changed hooks send every stored number or choice through Update, which runs the
 * controller's live update only while its box is ticked, and then on to the view's NumberStored or
 * ChoiceStored. Window messages are offered to the fields before the base view. Unit fields are
 * shown one unit at a time, and the numbers they hold survive the hiding.
 */
#include "filters/pg_number_fields.h"

#include "filters/pg_ctrlr.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr int32_t kDialZeroAngle = 90;

}  // namespace

void SetUpDirectionDial(ZBTCircularSliderCtrl& dial) {
  dial.SetRange(-180, 180, false);
  dial.SetZeroAngle(kDialZeroAngle);
  dial.SetReverse(1);
}

PGNumberFieldsView::PGNumberFieldsView(int32_t dialogId, mfc::CWnd* parent, PGCtrlr* controller,
                                       std::span<const RecordKey> rows, std::span<const NumberField> extras,
                                       int32_t dialId)
    : PGViewController(dialogId, parent, controller), m_rows(rows), m_extras(extras), m_dialId(dialId) {}

ParamsHeader& PGNumberFieldsView::Record() const { return *m_controller->currentRecord; }

void PGNumberFieldsView::Update() {
  if (m_controller->liveUpdate != 0) m_controller->LiveUpdate();
}

const NumberField* PGNumberFieldsView::FieldOfEdit(int32_t edit) const { return m_numbers->FieldOfEdit(edit); }

FieldNumber PGNumberFieldsView::NumberOf(const NumberField& field) const { return m_numbers->RowNumberOf(field); }

void PGNumberFieldsView::DoDataExchange(mfc::CDataExchange* dx) {
  PGViewController::DoDataExchange(dx);
  if (m_dialId != 0) mfc::DDX_Control(dx, m_dialId, m_dial);
}

bool PGNumberFieldsView::OnInitDialog() {
  if (!PGViewController::OnInitDialog()) return false;
  const NumberFields::Hooks hooks{
      .number = [this](const NumberField& field) { return NumberOf(field); },
      // A number field updates also when its value did not change: the user asked for it.
      .changed =
          [this](const NumberChange& change) {
            // Update runs first, so NumberStored is called only after the live update.
            Update();
            NumberStored(change.field, change.shown);
          },
  };
  // The record is fetched on every call, so the fields follow whatever currentRecord the
  // controller holds at that moment, not the record it held at init.
  const auto record = [this]() -> ParamsHeader& { return Record(); };
  // The fields are made here rather than in the constructor because they need the dialog's
  // controls, so every member that uses m_numbers or m_choices must run after OnInitDialog.
  m_numbers.emplace(*this, record, m_rows, m_extras, hooks);
  m_choices.emplace(*this, record, m_rows, ChoiceFields::Hooks{.changed = [this](const ChoiceChange& change) {
                      // A view's ChoiceStored can return false to skip the live update for that
                      // choice.
                      if (ChoiceStored(change)) Update();
                    }});
  if (m_dialId != 0) SetUpDirectionDial(m_dial);
  return true;
}

// The view deletes itself, and the base destructor then tells the controller to forget it.
void PGNumberFieldsView::PostNcDestroy() { delete this; }

void PGNumberFieldsView::ShowNumber(const NumberField& field) { m_numbers->Show(field); }

void PGNumberFieldsView::ShowFields() {
  m_numbers->ShowAll();
  m_choices->ShowAll();
}

void PGNumberFieldsView::UpdateControls(int32_t) {
  GuardedHandler([&] { ShowFields(); });
}

void PGNumberFieldsView::OnNumberKillFocus(int32_t edit) {
  // An edit that belongs to no number field is ignored.
  if (const NumberField* field = FieldOfEdit(edit)) GuardedHandler([&] { m_numbers->Read(*field, true); });
}

bool PGNumberFieldsView::OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) {
  // The base view gets the message only when neither field set takes it, because ||
  // short-circuits.
  return OfferToFields(m_numbers, m_choices, message, wp, lp, result) ||
         PGViewController::OnWndMsg(message, wp, lp, result);
}

std::vector<NumberField> PGNumberFieldsView::UnitFields(int32_t unit) const {
  std::vector<NumberField> fields;
  for (const NumberField& field : m_numbers->Fields())
    if (field.unit >= 0 && field.unit == unit) fields.push_back(field);
  return fields;
}

void PGNumberFieldsView::ShowUnitFields(int32_t unit, bool withNumbers) {
  std::vector<double> held;
  std::vector<NumberField> fields;
  for (const NumberField& field : m_numbers->Fields())
    if (field.unit >= 0) fields.push_back(field);
  // Every unit field's number is held before the first ShowField and put back after the last one,
  // because hiding a focused edit reads it and would otherwise overwrite its kept number.
  for (const NumberField& field : fields) held.push_back(NumberOf(field).get());
  for (const NumberField& field : fields) m_numbers->ShowField(field, field.unit == unit);
  for (size_t i = 0; i < fields.size(); ++i) NumberOf(fields[i]).put(held[i]);
  if (withNumbers)
    for (const NumberField& field : UnitFields(unit)) m_numbers->Show(field);
}

std::vector<double> PGNumberFieldsView::UnitNumbersShown(int32_t unit) {
  std::vector<double> numbers;
  numbers.reserve(UnitFields(unit).size());
  for (const NumberField& field : UnitFields(unit)) {
    const FieldNumber kept = NumberOf(field);
    // The edit is read into this local copy through kept.In, so the record's number stays
    // untouched.
    double& number = numbers.emplace_back(kept.get());
    ReadNumber(*GetDlgItem(field.edit), kept.In(number));
  }
  return numbers;
}

// The edit must be a number field's edit, because FieldOfEdit's result is dereferenced unchecked.
void PGNumberFieldsView::EnableField(int32_t edit, bool enabled) { m_numbers->Enable(*FieldOfEdit(edit), enabled); }

// Any nonzero kept value counts as ticked.
bool PGNumberFieldsView::Checked(int32_t box) const { return m_choices->Kept(box) != 0; }

BEGIN_MESSAGE_MAP(PGNumberFieldsView, PGViewController)
END_MESSAGE_MAP()

}  // namespace kaleidon
