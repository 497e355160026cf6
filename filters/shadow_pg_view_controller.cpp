#include "filters/shadow_pg_view_controller.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/alerts.h"
#include "core/host_call.h"
#include "filters/pg_life_cycle.h"
#include "filters/shadow_pg_ctrlr.h"
#include "presets/record_table.h"
#include "ui/window_utilities.h"

namespace kaleidon {

constexpr int32_t kShadowDialogId = 665;

// Control ids of dialog 665.
enum ShadowControl : int32_t {
  kDensityEdit = 1632,
  kDensitySpin = 1633,
  kOffsetEdit = 1634,
  kOffsetSpin = 1635,
  kLightDial = 1636,
  kLightAngleEdit = 1637,
  kLightAngleSpin = 1638,
  kTransparencyEdit = 1639,
  kTransparencySpin = 1640,
  kTransparencySlider = 1641,
};

// The edit shows the value of the shadow record's row whose control it is: the row gives the
// range, the scale (percent, degrees, a length in the ruler unit), the spin's step and the decimals.
struct ShadowPGViewController::NumberField {
  int32_t edit;
  int32_t spin;
  int32_t follower;  // the dial or slider that shows the value too; 0 for none

  const RecordKey& Row() const { return *RowOfControl(ShadowParamKeys(), edit); }
};

namespace {

using NumberField = ShadowPGViewController::NumberField;

constexpr NumberField kNumberFields[] = {
    {kDensityEdit, kDensitySpin, 0},
    {kOffsetEdit, kOffsetSpin, 0},
    {kLightAngleEdit, kLightAngleSpin, kLightDial},
    {kTransparencyEdit, kTransparencySpin, kTransparencySlider},
};

constexpr const NumberField& FieldOf(int32_t control) {
  for (const NumberField& field : kNumberFields)
    if (field.edit == control || field.spin == control || field.follower == control) return field;
  return kNumberFields[0];
}

constexpr int32_t kSliderPageSize = 5;
constexpr int32_t kDialZeroAngle = 90;
constexpr std::size_t kEditTextSize = 128;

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

// Panel handlers run in window procedures: a host error ends the handler with its alert.
template <class Body>
void Guarded(Body&& body) {
  if (const sdk::ErrorCode error = FirstHostError(body)) ShowErrorAlert(error);
}

}  // namespace

ShadowPGViewController::ShadowPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGViewController(kShadowDialogId, parent, controller) {
  Create(kShadowDialogId, parent);
}

ShadowPGParams& ShadowPGViewController::Params() const { return static_cast<ShadowPGCtrlr*>(m_controller)->Params(); }

void ShadowPGViewController::Update() {
  if (m_controller->liveUpdate != 0) m_controller->LiveUpdate();
}

void ShadowPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGViewController::DoDataExchange(dx);
  for (std::size_t i = 0; i < std::size(kNumberFields); ++i) mfc::DDX_Control(dx, kNumberFields[i].spin, m_spins[i]);
  mfc::DDX_Control(dx, kLightDial, m_lightDial);
  mfc::DDX_Control(dx, kTransparencySlider, m_transparencySlider);
}

bool ShadowPGViewController::OnInitDialog() {
  if (!PGViewController::OnInitDialog()) return false;
  // The spins keep no value of their own: their handlers step the edit's number.
  const win::Acceleration acceleration{0, 1};
  for (mfc::CSpinButtonCtrl& spin : m_spins) {
    spin.SetRange32(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    spin.SetAccel(1, &acceleration);
  }
  m_transparencySlider.SetRange(0, 100, false);
  m_transparencySlider.SetPageSize(kSliderPageSize);
  m_transparencySlider.SetPos(100);
  m_lightDial.SetRange(-180, 180, false);
  m_lightDial.SetZeroAngle(kDialZeroAngle);
  m_lightDial.SetReverse(1);
  return true;
}

void ShadowPGViewController::PostNcDestroy() { delete this; }

void ShadowPGViewController::ShowInFollower(const NumberField& field, double shown) {
  if (field.follower == kTransparencySlider) m_transparencySlider.SetPos(RoundHalfAway(shown));
  if (field.follower == kLightDial) {
    m_lightDial.SetPos(RoundHalfAway(shown));
    m_lightDial.Redraw();
  }
}

void ShadowPGViewController::UpdateControls(int32_t) {
  Guarded([&] {
    for (const NumberField& field : kNumberFields) {
      const RecordKey& row = field.Row();
      const double shown = ShownFromRecord(row.shown, LoadField(Params().header, row));
      if (row.shown == Shown::kPoints)
        SetEditTextRealUnits(GetDlgItem(field.edit), shown, row.digits);
      else
        SetWindowTextReal(GetDlgItem(field.edit), shown, row.digits);
      ShowInFollower(field, shown);
    }
  });
}

void ShadowPGViewController::ValidateNumber(const NumberField& field) {
  const RecordKey& row = field.Row();
  mfc::CWnd* edit = GetDlgItem(field.edit);
  ShadowPGParams& b = Params();
  if (row.shown == Shown::kPoints) {
    double points = LoadField(b.header, row);
    if (ReadLength(*edit, row.low, row.high, row.digits, &points)) {
      StoreField(b.header, row, points);
      Update();
    }
    return;
  }
  const double typed = std::clamp(LeadingNumber(edit), ShownFromRecord(row.shown, row.low),
                                  ShownFromRecord(row.shown, row.high));
  if (const std::optional<double> admitted = AdmitValue(row, RecordFromShown(row.shown, typed)))
    StoreField(b.header, row, *admitted);
  Update();
  SetWindowTextReal(edit, typed, row.digits);
  ShowInFollower(field, typed);
}

template <int32_t edit>
void ShadowPGViewController::OnEditKillFocus() {
  Guarded([&] { ValidateNumber(FieldOf(edit)); });
}

template <int32_t spin>
void ShadowPGViewController::OnSpin(win::NotifyHeader* header, win::LResult* result) {
  const NumberField& field = FieldOf(spin);
  const RecordKey& row = field.Row();
  const double step = reinterpret_cast<const win::UpDownNotify*>(header)->delta * row.step;
  Guarded([&] {
    mfc::CWnd* edit = GetDlgItem(field.edit);
    if (row.shown == Shown::kPoints)
      StepLength(*edit, step, row.digits);
    else
      SetWindowTextReal(edit, LeadingNumber(edit) + step, row.digits);
    ValidateNumber(field);
  });
  *result = 0;
}

void ShadowPGViewController::OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control) {
  const int32_t id = control != nullptr ? control->GetDlgCtrlID() : 0;
  auto* slider = id == kLightDial            ? static_cast<mfc::CSliderCtrl*>(&m_lightDial)
                 : id == kTransparencySlider ? &m_transparencySlider
                                             : nullptr;
  if (slider != nullptr) {
    const auto scrollCode = static_cast<int32_t>(code);
    if (scrollCode == kScrollPageLeft) {
      slider->SetPos(std::max(slider->GetRangeMin(), slider->GetPos() - slider->GetPageSize()));
    } else if (scrollCode == kScrollPageRight) {
      slider->SetPos(std::min(slider->GetPos() + slider->GetPageSize(), slider->GetRangeMax()));
    } else if (scrollCode == kScrollThumbPosition || scrollCode == kScrollThumbTrack) {
      // The position travels as 16 bits; the dial's range reaches below zero.
      slider->SetPos(static_cast<int16_t>(position));
    }
    const NumberField& field = FieldOf(id);
    Guarded([&] {
      SetWindowTextReal(GetDlgItem(field.edit), slider->GetPos(), field.Row().digits);
      ValidateNumber(field);
    });
  }
  lastScrollCode = static_cast<int32_t>(code);
  PGViewController::OnHScroll(code, position, control);
}

// Handlers made from the member templates, with the types the message map takes.
#define KillFocusHandler(edit) \
  static_cast<void (ShadowPGViewController::*)()>(&ShadowPGViewController::OnEditKillFocus<edit>)
#define SpinHandler(spin)                                                                  \
  static_cast<void (ShadowPGViewController::*)(win::NotifyHeader*, win::LResult*)>( \
      &ShadowPGViewController::OnSpin<spin>)

BEGIN_MESSAGE_MAP(ShadowPGViewController, PGViewController)
ON_EN_KILLFOCUS(kDensityEdit, KillFocusHandler(kDensityEdit))
ON_EN_KILLFOCUS(kLightAngleEdit, KillFocusHandler(kLightAngleEdit))
ON_EN_KILLFOCUS(kOffsetEdit, KillFocusHandler(kOffsetEdit))
ON_EN_KILLFOCUS(kTransparencyEdit, KillFocusHandler(kTransparencyEdit))
ON_NOTIFY(win::up_down::DeltaPosition, kDensitySpin, SpinHandler(kDensitySpin))
ON_NOTIFY(win::up_down::DeltaPosition, kOffsetSpin, SpinHandler(kOffsetSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kLightAngleSpin, SpinHandler(kLightAngleSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kTransparencySpin, SpinHandler(kTransparencySpin))
ON_WM_HSCROLL()
END_MESSAGE_MAP()

#undef KillFocusHandler
#undef SpinHandler

}  // namespace kaleidon
