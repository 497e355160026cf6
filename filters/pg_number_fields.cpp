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

constexpr int32_t kScrollPageLeft = 2;
constexpr int32_t kScrollPageRight = 3;
constexpr int32_t kScrollThumbPosition = 4;
constexpr int32_t kScrollThumbTrack = 5;

// The leading number of the field's text, as the C library reads it; 0 for text that is none.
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

}  // namespace

PGNumberFieldsView::PGNumberFieldsView(int32_t dialogId, mfc::CWnd* parent, PGCtrlr* controller,
                                       std::span<const RecordKey> rows, std::span<const PGNumberField> fields,
                                       int32_t dialId)
    : PGViewController(dialogId, parent, controller),
      m_rows(rows),
      m_fields(fields),
      m_dialId(dialId),
      m_spins(std::make_unique<mfc::CSpinButtonCtrl[]>(fields.size())) {}

ParamsHeader& PGNumberFieldsView::Record() const { return *m_controller->currentRecord; }

void PGNumberFieldsView::Update() {
  if (m_controller->liveUpdate != 0) m_controller->LiveUpdate();
}

void PGNumberFieldsView::DoDataExchange(mfc::CDataExchange* dx) {
  PGViewController::DoDataExchange(dx);
  for (std::size_t i = 0; i < m_fields.size(); ++i) mfc::DDX_Control(dx, m_fields[i].spin, m_spins[i]);
  if (m_dialId != 0) mfc::DDX_Control(dx, m_dialId, m_dial);
}

bool PGNumberFieldsView::OnInitDialog() {
  if (!PGViewController::OnInitDialog()) return false;
  // The spins keep no value of their own: their handler steps the edit's number.
  const win::Acceleration acceleration{0, 1};
  for (std::size_t i = 0; i < m_fields.size(); ++i) {
    m_spins[i].SetRange32(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    m_spins[i].SetAccel(1, &acceleration);
  }
  if (m_dialId != 0) {
    m_dial.SetRange(-180, 180, false);
    m_dial.SetZeroAngle(kDialZeroAngle);
    m_dial.SetReverse(1);
  }
  return true;
}

void PGNumberFieldsView::PostNcDestroy() { delete this; }

const PGNumberField* PGNumberFieldsView::FieldOfEdit(int32_t edit) const {
  for (const PGNumberField& field : m_fields)
    if (field.edit == edit) return &field;
  return nullptr;
}

void PGNumberFieldsView::MoveDial(double degrees) {
  m_dial.SetPos(RoundHalfAway(degrees));
  m_dial.Redraw();
}

void PGNumberFieldsView::ShowNumber(const PGNumberField& field) {
  const RecordKey& row = RowOf(field.edit);
  const double shown = ShownFromRecord(row.shown, LoadField(Record(), row));
  mfc::CWnd* edit = GetDlgItem(field.edit);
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
  if (field.followedByDial) MoveDial(shown);
}

void PGNumberFieldsView::UpdateControls(int32_t) {
  GuardedPanelHandler([&] {
    for (const PGNumberField& field : m_fields) ShowNumber(field);
  });
}

void PGNumberFieldsView::ValidateNumber(const PGNumberField& field) {
  const RecordKey& row = RowOf(field.edit);
  mfc::CWnd* edit = GetDlgItem(field.edit);
  if (row.shown == Shown::kPoints) {
    double points = LoadField(Record(), row);
    if (!ReadLength(*edit, row.low, row.high, row.digits, &points)) return;
    StoreField(Record(), row, points);
    Update();
    return;
  }
  const double typed = std::clamp(LeadingNumber(edit), ShownFromRecord(row.shown, row.low),
                                  ShownFromRecord(row.shown, row.high));
  // The field's type drops the fraction of a whole number.
  if (const std::optional<double> admitted = AdmitValue(row, RecordFromShown(row.shown, typed)))
    StoreField(Record(), row, *admitted);
  Update();
  if (row.shown == Shown::kWhole) {
    SetWindowTextInt(edit, static_cast<int32_t>(LoadField(Record(), row)));
    return;
  }
  SetWindowTextReal(edit, typed, row.digits);
  if (field.followedByDial) MoveDial(typed);
}

void PGNumberFieldsView::OnNumberKillFocus(int32_t edit) {
  if (const PGNumberField* field = FieldOfEdit(edit)) GuardedPanelHandler([&] { ValidateNumber(*field); });
}

void PGNumberFieldsView::OnNumberSpin(int32_t spin, win::NotifyHeader* header, win::LResult* result) {
  *result = 0;
  const auto found = std::find_if(m_fields.begin(), m_fields.end(), [&](const auto& f) { return f.spin == spin; });
  if (found == m_fields.end()) return;
  const PGNumberField& field = *found;
  const RecordKey& row = RowOf(field.edit);
  const int32_t delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta;
  GuardedPanelHandler([&] {
    mfc::CWnd* edit = GetDlgItem(field.edit);
    if (row.shown == Shown::kPoints) {
      StepLength(*edit, delta * row.step, row.digits);
    } else if (row.shown == Shown::kWhole) {
      const double value = LeadingNumber(edit) + delta * row.step;
      SetWindowTextInt(edit, static_cast<int32_t>(std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                                                                     std::numeric_limits<int32_t>::max())));
    } else {
      SetWindowTextReal(edit, LeadingNumber(edit) + delta * row.step, row.digits);
    }
    ValidateNumber(field);
  });
}

void PGNumberFieldsView::OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
  if (m_dialId != 0 && control != nullptr && control->GetDlgCtrlID() == m_dialId) {
    const auto scrollCode = static_cast<int32_t>(code);
    if (scrollCode == kScrollPageLeft) {
      m_dial.SetPos(std::max(m_dial.GetRangeMin(), m_dial.GetPos() - m_dial.GetPageSize()));
    } else if (scrollCode == kScrollPageRight) {
      m_dial.SetPos(std::min(m_dial.GetPos() + m_dial.GetPageSize(), m_dial.GetRangeMax()));
    } else if (scrollCode == kScrollThumbPosition || scrollCode == kScrollThumbTrack) {
      // The position travels as 16 bits; the dial's range reaches below zero.
      m_dial.SetPos(static_cast<int16_t>(position));
    }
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
