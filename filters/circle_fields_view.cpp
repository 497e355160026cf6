/*
 * Implements the record-driven part of the circle and frame panels. A number field is found by its
 * edit or spin id in the field table, and its value is read and written through the row that the
 * record table gives for the edit's id. Every stored number or tick ends in the controller's live
 * update, which runs only while that box is ticked.
 */
#include "filters/circle_fields_view.h"


#include "core/alerts.h"
#include "filters/pg_ctrlr.h"
#include "ui/window_utilities.h"

namespace kaleidon {

// kNoError gives no alert, so any handler's result can be passed in.
void ShowHandlerError(sdk::ErrorCode error) {
  if (error != sdk::kNoError) ShowErrorAlert(error);
}

RecordFieldsView::RecordFieldsView(int32_t dialogId, mfc::CWnd* parent, PGCtrlr* controller,
                                   std::span<const RecordKey> rows, std::span<const NumberField> fields)
    : PGViewController(dialogId, parent, controller), rows_(rows), fields_(fields) {}

bool RecordFieldsView::OnInitDialog() {
  if (!PGViewController::OnInitDialog()) return false;
  for (const NumberField& field : fields_) MakeSpinStepByOne(GetDlgItem(field.spin));
  return true;
}

ParamsHeader& RecordFieldsView::Record() const { return *m_controller->currentRecord; }

const RecordFieldsView::NumberField* RecordFieldsView::FieldOfEdit(int32_t edit) const {
  for (const NumberField& field : fields_)
    if (field.edit == edit) return &field;
  return nullptr;
}

void RecordFieldsView::Update() { LiveUpdateIfTicked(*m_controller); }

void RecordFieldsView::ShowNumber(const NumberField& field) {
  ShowRecordNumber(GetDlgItem(field.edit), RowOf(field.edit), Record());
}

void RecordFieldsView::ShowNumbers() {
  for (const NumberField& field : fields_) ShowNumber(field);
}

void RecordFieldsView::ValidateNumber(const NumberField& field) {
  ValidateRecordNumber(GetDlgItem(field.edit), RowOf(field.edit), Record(), *m_controller);
  NumberStored(field);
}

// The message-map range can cover ids that are not in the field table, and those edits are
// ignored.
void RecordFieldsView::OnNumberKillFocus(int32_t edit) {
  if (const NumberField* field = FieldOfEdit(edit)) GuardedPanelHandler([&] { ValidateNumber(*field); });
}

void RecordFieldsView::OnNumberSpin(win::NotifyHeader* header, win::LResult* result) {
  *result = 0;
  const auto id = static_cast<int32_t>(header->id);
  const NumberField* field = nullptr;
  // The scan has no break, so if two fields share a spin id the last one in the table is used.
  for (const NumberField& each : fields_)
    if (each.spin == id) field = &each;
  if (field == nullptr) return;
  // The notify header is the start of the up-down notification, so the cast reaches its delta.
  const int32_t delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta;
  GuardedPanelHandler([&] {
    // The edit's number is stepped first and then validated like typed input, so spin changes are
    // clamped to the row's range too.
    StepRecordNumber(GetDlgItem(field->edit), RowOf(field->edit), delta);
    ValidateNumber(*field);
  });
}

void RecordFieldsView::EnableField(const NumberField& field, bool enabled) {
  GetDlgItem(field.edit)->EnableWindow(enabled);
  GetDlgItem(field.spin)->EnableWindow(enabled);
}

bool RecordFieldsView::Checked(int32_t box) const { return IsDlgButtonChecked(box) == win::button::Checked; }

void RecordFieldsView::ShowCheck(int32_t box) {
  // Any non-zero field value shows as ticked.
  CheckDlgButton(box, LoadField(Record(), RowOf(box)) != 0 ? win::button::Checked : win::button::Unchecked);
}

void RecordFieldsView::StoreCheck(int32_t box) {
  // Stores exactly 1 or 0, whatever the field held before.
  StoreField(Record(), RowOf(box), Checked(box) ? 1 : 0);
  Update();
}

}  // namespace kaleidon
