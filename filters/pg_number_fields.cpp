#include "filters/pg_number_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "filters/pg_ctrlr.h"
#include "filters/pg_life_cycle.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr int32_t kDialZeroAngle = 90;
constexpr std::size_t kEditTextSize = 512;

}  // namespace

double LeadingNumber(mfc::CWnd* edit) {
  char text[kEditTextSize];
  GetWindowTextUtf8(edit, text, sizeof text);
  const char* first = text;
  while (*first == ' ' || *first == '\t' || *first == '\n') ++first;
  if (*first == '+') ++first;
  double number = 0;
  const auto [end, error] = std::from_chars(first, text + std::char_traits<char>::length(text), number);
  return error == std::errc{} && std::isfinite(number) ? number : 0;
}

int32_t RoundHalfAway(double value) { return static_cast<int32_t>(std::lround(value)); }

void MakeSpinStepByOne(mfc::CWnd* spin) {
  if (spin == nullptr) return;
  const win::Acceleration acceleration{0, 1};
  spin->SendMessage(win::up_down::SetRange,
                    static_cast<win::WParam>(static_cast<intptr_t>(std::numeric_limits<int32_t>::min())),
                    std::numeric_limits<int32_t>::max());
  spin->SendMessage(win::up_down::SetAcceleration, 1, reinterpret_cast<win::LParam>(&acceleration));
}

void SetUpDirectionDial(ZBTCircularSliderCtrl& dial) {
  dial.SetRange(-180, 180, false);
  dial.SetZeroAngle(kDialZeroAngle);
  dial.SetReverse(1);
}

void MoveDial(ZBTCircularSliderCtrl& dial, double degrees) {
  dial.SetPos(RoundHalfAway(degrees));
  dial.Redraw();
}

void LiveUpdateIfTicked(PGCtrlr& controller) {
  if (controller.liveUpdate != 0) controller.LiveUpdate();
}

double ShowRecordNumber(mfc::CWnd* edit, const RecordKey& row, const ParamsHeader& record) {
  const double shown = ShownFromRecord(row.shown, LoadField(record, row));
  switch (row.shown) {
    case Shown::kWhole:
      SetWindowTextInt(edit, static_cast<int32_t>(shown));
      break;
    case Shown::kPoints:
      SetEditTextRealUnits(edit, shown, row.digits);
      break;
    default:
      SetWindowTextReal(edit, shown, row.digits);
      break;
  }
  return shown;
}

void StepRecordNumber(mfc::CWnd* edit, const RecordKey& row, int32_t delta) {
  if (row.shown == Shown::kPoints) {
    StepLength(*edit, delta * row.step, row.digits);
    return;
  }
  const double value = LeadingNumber(edit) + delta * row.step;
  if (row.shown == Shown::kWhole)
    SetWindowTextInt(edit, static_cast<int32_t>(std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                                                                   std::numeric_limits<int32_t>::max())));
  else
    SetWindowTextReal(edit, value, row.digits);
}

std::optional<double> ValidateRecordNumber(mfc::CWnd* edit, const RecordKey& row, ParamsHeader& record,
                                           PGCtrlr& controller) {
  if (row.shown == Shown::kPoints) {
    double points = LoadField(record, row);
    if (ReadLength(*edit, row.low, row.high, row.digits, &points)) {
      StoreField(record, row, points);
      LiveUpdateIfTicked(controller);
    }
    return std::nullopt;
  }
  const double typed = std::clamp(LeadingNumber(edit), ShownFromRecord(row.shown, row.low),
                                  ShownFromRecord(row.shown, row.high));
  // The field's type drops the fraction of a whole number.
  if (const std::optional<double> admitted = AdmitValue(row, RecordFromShown(row.shown, typed)))
    StoreField(record, row, *admitted);
  LiveUpdateIfTicked(controller);
  if (row.shown == Shown::kWhole) {
    const double whole = LoadField(record, row);
    SetWindowTextInt(edit, static_cast<int32_t>(whole));
    return whole;
  }
  SetWindowTextReal(edit, typed, row.digits);
  return typed;
}

PGNumberFieldsView::PGNumberFieldsView(int32_t dialogId, mfc::CWnd* parent, PGCtrlr* controller,
                                       std::span<const RecordKey> rows, std::span<const PGNumberField> fields,
                                       int32_t dialId)
    : PGViewController(dialogId, parent, controller),
      m_rows(rows),
      m_fields(fields),
      m_dialId(dialId),
      m_spins(std::make_unique<mfc::CSpinButtonCtrl[]>(fields.size())) {}

ParamsHeader& PGNumberFieldsView::Record() const { return *m_controller->currentRecord; }

void PGNumberFieldsView::Update() { LiveUpdateIfTicked(*m_controller); }

void PGNumberFieldsView::DoDataExchange(mfc::CDataExchange* dx) {
  PGViewController::DoDataExchange(dx);
  for (std::size_t i = 0; i < m_fields.size(); ++i) mfc::DDX_Control(dx, m_fields[i].spin, m_spins[i]);
  if (m_dialId != 0) mfc::DDX_Control(dx, m_dialId, m_dial);
}

bool PGNumberFieldsView::OnInitDialog() {
  if (!PGViewController::OnInitDialog()) return false;
  for (std::size_t i = 0; i < m_fields.size(); ++i) MakeSpinStepByOne(&m_spins[i]);
  if (m_dialId != 0) SetUpDirectionDial(m_dial);
  return true;
}

void PGNumberFieldsView::PostNcDestroy() { delete this; }

const PGNumberField* PGNumberFieldsView::FieldOfEdit(int32_t edit) const {
  for (const PGNumberField& field : m_fields)
    if (field.edit == edit) return &field;
  return nullptr;
}

void PGNumberFieldsView::ShowNumber(const PGNumberField& field) {
  const double shown = ShowRecordNumber(GetDlgItem(field.edit), RowOf(field.edit), Record());
  if (field.followedByDial) MoveDial(m_dial, shown);
}

void PGNumberFieldsView::UpdateControls(int32_t) {
  GuardedPanelHandler([&] {
    for (const PGNumberField& field : m_fields) ShowNumber(field);
  });
}

void PGNumberFieldsView::ValidateNumber(const PGNumberField& field) {
  const std::optional<double> shown =
      ValidateRecordNumber(GetDlgItem(field.edit), RowOf(field.edit), Record(), *m_controller);
  if (shown && field.followedByDial) MoveDial(m_dial, *shown);
}

void PGNumberFieldsView::OnNumberKillFocus(int32_t edit) {
  if (const PGNumberField* field = FieldOfEdit(edit)) GuardedPanelHandler([&] { ValidateNumber(*field); });
}

void PGNumberFieldsView::OnNumberSpin(int32_t spin, win::NotifyHeader* header, win::LResult* result) {
  *result = 0;
  const auto found = std::find_if(m_fields.begin(), m_fields.end(), [&](const auto& f) { return f.spin == spin; });
  if (found == m_fields.end()) return;
  const PGNumberField& field = *found;
  const int32_t delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta;
  GuardedPanelHandler([&] {
    StepRecordNumber(GetDlgItem(field.edit), RowOf(field.edit), delta);
    ValidateNumber(field);
  });
}

void PGNumberFieldsView::OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
  if (m_dialId != 0 && control != nullptr && control->GetDlgCtrlID() == m_dialId) {
    ScrollSlider(m_dial, code, position);
    for (const PGNumberField& field : m_fields) {
      if (!field.followedByDial) continue;
      GuardedPanelHandler([&] {
        SetWindowTextReal(GetDlgItem(field.edit), m_dial.GetPos(), RowOf(field.edit).digits);
        ValidateNumber(field);
      });
    }
  }
  lastScrollCode = static_cast<int32_t>(code);
  PGViewController::OnHScroll(code, position, control);
}

BEGIN_MESSAGE_MAP(PGNumberFieldsView, PGViewController)
ON_CONTROL_RANGE(win::edit::KillFocus, 0, 0x7FFF, &PGNumberFieldsView::OnNumberKillFocus)
ON_NOTIFY_RANGE(win::up_down::DeltaPosition, 0, 0x7FFF, &PGNumberFieldsView::OnNumberSpin)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

}  // namespace kaleidon
