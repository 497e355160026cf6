#include "filters/pg_number_fields.h"

#include "filters/pg_ctrlr.h"
#include "filters/pg_life_cycle.h"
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
  const NumberField* field = m_numbers->FieldOfEdit(edit);
  return field != nullptr ? field : m_unitNumbers->FieldOfEdit(edit);
}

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
            Update();
            NumberStored(change.field, change.shown);
          },
  };
  const auto record = [this]() -> ParamsHeader& { return Record(); };
  m_numbers.emplace(*this, record, m_rows, m_extras, hooks);
  m_unitNumbers.emplace(*this, record, std::span<const RecordKey>{}, m_unitExtras, hooks);
  if (m_dialId != 0) SetUpDirectionDial(m_dial);
  return true;
}

void PGNumberFieldsView::PostNcDestroy() { delete this; }

void PGNumberFieldsView::ShowNumber(const NumberField& field) { m_numbers->Show(field); }

void PGNumberFieldsView::ShowNumbers() { m_numbers->ShowAll(); }

void PGNumberFieldsView::UpdateControls(int32_t) {
  GuardedHandler([&] { ShowNumbers(); });
}

void PGNumberFieldsView::OnNumberKillFocus(int32_t edit) {
  if (const NumberField* field = FieldOfEdit(edit)) GuardedHandler([&] { m_numbers->Read(*field, true); });
}

bool PGNumberFieldsView::OnCommand(win::WParam wp, win::LParam lp) {
  if (m_numbers && (m_numbers->OnCommand(wp) || m_unitNumbers->OnCommand(wp))) return true;
  return PGViewController::OnCommand(wp, lp);
}

bool PGNumberFieldsView::OnNotify(win::WParam wp, win::LParam lp, win::LResult* result) {
  if (m_numbers && (m_numbers->OnNotify(lp, result) || m_unitNumbers->OnNotify(lp, result))) return true;
  return PGViewController::OnNotify(wp, lp, result);
}

void PGNumberFieldsView::OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
  if (m_numbers) m_numbers->OnHScroll(code, position, control);
  lastScrollCode = static_cast<int32_t>(code);
  PGViewController::OnHScroll(code, position, control);
}

std::span<const NumberField> PGNumberFieldsView::UnitFields(int32_t unit) const {
  const std::span<const NumberField> fields = m_unitNumbers->Fields();
  const size_t half = fields.size() / 2;
  if (unit == 0) return fields.first(half);
  if (unit == 1) return fields.subspan(half);
  return {};
}

void PGNumberFieldsView::ShowUnitFields(int32_t unit, bool withNumbers) {
  std::vector<double> held;
  const std::span<const NumberField> fields = m_unitNumbers->Fields();
  for (const NumberField& field : fields) held.push_back(NumberOf(field).get());
  const std::span<const NumberField> shown = UnitFields(unit);
  for (const NumberField& field : fields) m_unitNumbers->ShowField(field, NumberFieldOfEdit(shown, field.edit) != nullptr);
  for (size_t i = 0; i < fields.size(); ++i) NumberOf(fields[i]).put(held[i]);
  if (withNumbers)
    for (const NumberField& field : shown) m_unitNumbers->Show(field);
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

void PGNumberFieldsView::EnableField(int32_t edit, bool enabled) { m_numbers->Enable(*FieldOfEdit(edit), enabled); }

bool PGNumberFieldsView::Checked(int32_t box) const { return IsDlgButtonChecked(box) == win::button::Checked; }

void PGNumberFieldsView::ShowCheck(int32_t box) {
  CheckDlgButton(box, LoadField(Record(), RowOf(box)) != 0 ? win::button::Checked : win::button::Unchecked);
}

void PGNumberFieldsView::StoreCheck(int32_t box) {
  StoreField(Record(), RowOf(box), Checked(box) ? 1 : 0);
  Update();
}

BEGIN_MESSAGE_MAP(PGNumberFieldsView, PGViewController)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

}  // namespace kaleidon
