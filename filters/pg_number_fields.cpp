#include "filters/pg_number_fields.h"

#include "filters/pg_ctrlr.h"
#include "filters/pg_life_cycle.h"
#include "ui/typed_number.h"
#include "ui/view_controller.h"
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
                                       int32_t dialId, std::span<const NumberField> unitFields)
    : PGViewController(dialogId, parent, controller),
      m_rows(rows),
      m_extras(extras),
      m_unitExtras(unitFields),
      m_dialId(dialId) {}

ParamsHeader& PGNumberFieldsView::Record() const { return *m_controller->currentRecord; }

void PGNumberFieldsView::Update() {
  if (m_controller->liveUpdate != 0) m_controller->LiveUpdate();
}

const NumberField* PGNumberFieldsView::FieldOfEdit(int32_t edit) const {
  const NumberField* field = NumberFieldOfEdit(m_fields, edit);
  return field != nullptr ? field : NumberFieldOfEdit(m_unitFields, edit);
}

FieldNumber PGNumberFieldsView::NumberOf(const NumberField& field) const {
  return RowNumber(RowOf(field.edit), 0, Record());
}

void PGNumberFieldsView::DoDataExchange(mfc::CDataExchange* dx) {
  PGViewController::DoDataExchange(dx);
  if (m_dialId != 0) mfc::DDX_Control(dx, m_dialId, m_dial);
}

bool PGNumberFieldsView::OnInitDialog() {
  if (!PGViewController::OnInitDialog()) return false;
  m_fields = DialogNumberFields(*this, m_rows, m_extras);
  m_unitFields = DialogNumberFields(*this, {}, m_unitExtras);
  for (const NumberField& field : m_fields) MakeStepSpin(GetDlgItem(field.spin));
  for (const NumberField& field : m_unitFields) MakeStepSpin(GetDlgItem(field.spin));
  if (m_dialId != 0) SetUpDirectionDial(m_dial);
  return true;
}

void PGNumberFieldsView::PostNcDestroy() { delete this; }

mfc::CSliderCtrl* PGNumberFieldsView::FollowerOf(const NumberField& field) {
  return m_dialId != 0 && field.follower == m_dialId ? &m_dial : nullptr;
}

void PGNumberFieldsView::MoveFollower(const NumberField& field, double shown) {
  mfc::CSliderCtrl* follower = FollowerOf(field);
  if (follower == nullptr) return;
  // A length's follower is in the ruler unit, as its edit shows it.
  const bool length = NumberOf(field).shown == Shown::kPoints;
  follower->SetPos(RoundHalfAway(length ? FieldReal(*GetDlgItem(field.edit)) : shown));
  if (auto* dial = dynamic_cast<ZBTCircularSliderCtrl*>(follower)) dial->Redraw();
}

void PGNumberFieldsView::ShowNumber(const NumberField& field) {
  MoveFollower(field, kaleidon::ShowNumber(*GetDlgItem(field.edit), NumberOf(field)));
}

void PGNumberFieldsView::ShowNumbers() {
  for (const NumberField& field : m_fields) ShowNumber(field);
}

void PGNumberFieldsView::UpdateControls(int32_t) {
  GuardedPanelHandler([&] { ShowNumbers(); });
}

void PGNumberFieldsView::ValidateNumber(const NumberField& field) {
  const std::optional<double> shown = ReadNumber(*GetDlgItem(field.edit), NumberOf(field));
  if (!shown) return;
  // A number field updates also when its value did not change: the user asked for it.
  Update();
  MoveFollower(field, *shown);
  NumberStored(field, *shown);
}

void PGNumberFieldsView::OnNumberKillFocus(int32_t edit) {
  if (const NumberField* field = FieldOfEdit(edit)) GuardedPanelHandler([&] { ValidateNumber(*field); });
}

void PGNumberFieldsView::OnNumberSpin(int32_t spin, win::NotifyHeader* header, win::LResult* result) {
  *result = 0;
  const NumberField* field = NumberFieldOfSpin(m_fields, spin);
  if (field == nullptr) field = NumberFieldOfSpin(m_unitFields, spin);
  if (field == nullptr) return;
  const int32_t delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta;
  GuardedPanelHandler([&] {
    StepNumber(*GetDlgItem(field->edit), NumberOf(*field), delta);
    ValidateNumber(*field);
  });
}

void PGNumberFieldsView::OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
  const int32_t id = control != nullptr ? control->GetDlgCtrlID() : 0;
  for (const NumberField& field : m_fields) {
    mfc::CSliderCtrl* follower = field.follower == id && id != 0 ? FollowerOf(field) : nullptr;
    if (follower == nullptr) continue;
    ScrollSlider(*follower, code, position);
    GuardedPanelHandler([&] {
      SetWindowTextReal(GetDlgItem(field.edit), follower->GetPos(), NumberOf(field).digits);
      ValidateNumber(field);
    });
  }
  lastScrollCode = static_cast<int32_t>(code);
  PGViewController::OnHScroll(code, position, control);
}

std::span<const NumberField> PGNumberFieldsView::UnitFields(int32_t unit) const {
  const std::span<const NumberField> fields = m_unitFields;
  const size_t half = fields.size() / 2;
  if (unit == 0) return fields.first(half);
  if (unit == 1) return fields.subspan(half);
  return {};
}

void PGNumberFieldsView::ShowUnitFields(int32_t unit, bool withNumbers) {
  std::vector<double> held;
  for (const NumberField& field : m_unitFields) held.push_back(NumberOf(field).get());
  const std::span<const NumberField> shown = UnitFields(unit);
  for (const NumberField& field : m_unitFields) {
    const bool show = NumberFieldOfEdit(shown, field.edit) != nullptr;
    for (const int32_t id : {field.edit, field.spin})
      GetDlgItem(id)->ShowWindow(show ? win::Show::Show : win::Show::Hide);
  }
  for (size_t i = 0; i < m_unitFields.size(); ++i) NumberOf(m_unitFields[i]).put(held[i]);
  if (withNumbers)
    for (const NumberField& field : shown) ShowNumber(field);
}

std::vector<double> PGNumberFieldsView::UnitNumbersShown(int32_t unit) {
  std::vector<double> numbers;
  numbers.reserve(UnitFields(unit).size());
  for (const NumberField& field : UnitFields(unit)) {
    const FieldNumber kept = NumberOf(field);
    double& number = numbers.emplace_back(kept.get());
    ReadNumber(*GetDlgItem(field.edit), kept.In(number));
  }
  return numbers;
}

void PGNumberFieldsView::EnableField(int32_t edit, bool enabled) {
  GetDlgItem(edit)->EnableWindow(enabled);
  GetDlgItem(FieldOfEdit(edit)->spin)->EnableWindow(enabled);
}

bool PGNumberFieldsView::Checked(int32_t box) const { return IsDlgButtonChecked(box) == win::button::Checked; }

void PGNumberFieldsView::ShowCheck(int32_t box) {
  CheckDlgButton(box, LoadField(Record(), RowOf(box)) != 0 ? win::button::Checked : win::button::Unchecked);
}

void PGNumberFieldsView::StoreCheck(int32_t box) {
  StoreField(Record(), RowOf(box), Checked(box) ? 1 : 0);
  Update();
}

BEGIN_MESSAGE_MAP(PGNumberFieldsView, PGViewController)
ON_CONTROL_RANGE(win::edit::KillFocus, 0, 0x7FFF, &PGNumberFieldsView::OnNumberKillFocus)
ON_NOTIFY_RANGE(win::up_down::DeltaPosition, 0, 0x7FFF, &PGNumberFieldsView::OnNumberSpin)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

}  // namespace kaleidon
