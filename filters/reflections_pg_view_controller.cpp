#include "filters/reflections_pg_view_controller.h"

#include <array>
#include <limits>
#include <optional>
#include <string>

#include "core/alerts.h"
#include "core/host_call.h"
#include "filters/reflections_generator.h"
#include "filters/reflections_pg_ctrlr.h"
#include "platform/win/text.h"
#include "presets/record_table.h"
#include "ui/record_fields.h"
#include "ui/window_utilities.h"

namespace kaleidon {

constexpr int32_t kReflectionsDialogId = 668;

// Control ids of dialog 668.
enum ReflectionsControl : int32_t {
  kSymmetryList = 1662,
  kOffsetHEdit = 1663,
  kOffsetHSpin = 1664,
  kOffsetVEdit = 1665,
  kOffsetVSpin = 1666,
  kAxisCountEdit = 1667,
  kAxisCountSpin = 1668,
  kOffsetHLabel = 1669,
  kOffsetVLabel = 1670,
  kAxisCountLabel = 1671,
};

namespace {

constexpr std::array<const char*, 4> kSymmetryNames = {"水平軸", "垂直軸", "水平垂直軸", "放射軸"};
constexpr int32_t kOffsetHControls[] = {kOffsetHLabel, kOffsetHEdit, kOffsetHSpin};
constexpr int32_t kOffsetVControls[] = {kOffsetVLabel, kOffsetVEdit, kOffsetVSpin};
constexpr int32_t kAxisCountControls[] = {kAxisCountLabel, kAxisCountEdit, kAxisCountSpin};

const RecordKey& RowOf(int32_t control) { return *RowOfControl(ReflectionsParamKeys(), control); }

// Panel handlers run in window procedures: a host error ends the handler with its alert.
template <class Body>
void Guarded(Body&& body) {
  if (const sdk::ErrorCode error = FirstHostError(body)) ShowErrorAlert(error);
}

}  // namespace

ReflectionsPGViewController::ReflectionsPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGViewController(kReflectionsDialogId, parent, controller) {
  Create(kReflectionsDialogId, parent);
}

ReflectionsPGParams& ReflectionsPGViewController::Params() const {
  return static_cast<ReflectionsPGCtrlr*>(m_controller)->Params();
}

void ReflectionsPGViewController::Update() {
  if (m_controller->liveUpdate != 0) m_controller->LiveUpdate();
}

void ReflectionsPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGViewController::DoDataExchange(dx);
  mfc::DDX_Control(dx, kSymmetryList, m_symmetryList);
  mfc::DDX_Control(dx, kOffsetHSpin, m_spins[0]);
  mfc::DDX_Control(dx, kOffsetVSpin, m_spins[1]);
  mfc::DDX_Control(dx, kAxisCountSpin, m_spins[2]);
}

bool ReflectionsPGViewController::OnInitDialog() {
  if (!PGViewController::OnInitDialog()) return false;
  FillComboBox();
  for (mfc::CSpinButtonCtrl& spin : m_spins) MakeStepSpin(&spin);
  return true;
}

void ReflectionsPGViewController::PostNcDestroy() { delete this; }

void ReflectionsPGViewController::FillComboBox() {
  for (std::size_t i = 0; i < kSymmetryNames.size(); ++i)
    m_symmetryList.InsertString(static_cast<int32_t>(i), win::utf16(kSymmetryNames[i]));
}

void ReflectionsPGViewController::EnableAxisFields(int32_t symmetryType) {
  const auto type = static_cast<int16_t>(symmetryType);
  const bool horizontalOffset = type == kVerticalAxis || type == kBothAxes || type == kRadialAxes;
  const bool verticalOffset = type == kHorizontalAxis || type == kBothAxes || type == kRadialAxes;
  for (const int32_t id : kOffsetHControls) GetDlgItem(id)->EnableWindow(horizontalOffset);
  for (const int32_t id : kOffsetVControls) GetDlgItem(id)->EnableWindow(verticalOffset);
  for (const int32_t id : kAxisCountControls) GetDlgItem(id)->EnableWindow(type == kRadialAxes);
}

void ReflectionsPGViewController::UpdateControls(int32_t) {
  Guarded([&] {
    const ReflectionsPGParams& b = Params();
    m_symmetryList.SetCurSel(b.symmetryType);
    EnableAxisFields(b.symmetryType);
    for (const int32_t edit : {kOffsetHEdit, kOffsetVEdit, kAxisCountEdit})
      ShowFieldNumber(*GetDlgItem(edit), RowOf(edit), 0, b.header);
  });
}

void ReflectionsPGViewController::OnSymmetry() {
  // A list without a selection changes nothing.
  const int32_t selection = m_symmetryList.GetCurSel();
  const RecordKey& row = RowOf(kSymmetryList);
  if (const std::optional<double> type = AdmitValue(row, selection)) StoreField(Params().header, row, *type);
  Update();
  Guarded([&] { EnableAxisFields(Params().symmetryType); });
}

template <int32_t edit>
void ReflectionsPGViewController::OnOffsetKillFocus() {
  Guarded([&] {
    const RecordKey& row = RowOf(edit);
    if (ReadFieldNumber(*GetDlgItem(edit), row, 0, Params().header)) Update();
  });
}

template <int32_t spin>
void ReflectionsPGViewController::OnOffsetSpin(win::NotifyHeader* header, win::LResult* result) {
  constexpr int32_t edit = spin - 1;
  const int32_t delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta;
  Guarded([&] { StepFieldNumber(*GetDlgItem(edit), RowOf(edit), delta); });
  OnOffsetKillFocus<edit>();
  *result = 0;
}

void ReflectionsPGViewController::ValidateAxisCount(bool changedOnly) {
  const int32_t before = Params().axisCount;
  ReadFieldNumber(*GetDlgItem(kAxisCountEdit), RowOf(kAxisCountEdit), 0, Params().header);
  if (!changedOnly || Params().axisCount != before) Update();
}

// Leaving the field stores a count typed into it as its spin would; passing through it changes
// nothing.
void ReflectionsPGViewController::OnAxisCountKillFocus() { Guarded([&] { ValidateAxisCount(true); }); }

void ReflectionsPGViewController::OnAxisCountSpin(win::NotifyHeader* header, win::LResult* result) {
  const int32_t delta = reinterpret_cast<const win::UpDownNotify*>(header)->delta;
  Guarded([&] {
    StepFieldNumber(*GetDlgItem(kAxisCountEdit), RowOf(kAxisCountEdit), delta);
    ValidateAxisCount(false);
  });
  *result = 0;
}

// Handlers made from the member templates, with the types the message map takes.
#define KillFocusHandler(edit) \
  static_cast<void (ReflectionsPGViewController::*)()>(&ReflectionsPGViewController::OnOffsetKillFocus<edit>)
#define SpinHandler(spin)                                                                       \
  static_cast<void (ReflectionsPGViewController::*)(win::NotifyHeader*, win::LResult*)>( \
      &ReflectionsPGViewController::OnOffsetSpin<spin>)

BEGIN_MESSAGE_MAP(ReflectionsPGViewController, PGViewController)
ON_CBN_SELCHANGE(kSymmetryList, &ReflectionsPGViewController::OnSymmetry)
ON_EN_KILLFOCUS(kOffsetHEdit, KillFocusHandler(kOffsetHEdit))
ON_EN_KILLFOCUS(kOffsetVEdit, KillFocusHandler(kOffsetVEdit))
ON_EN_KILLFOCUS(kAxisCountEdit, &ReflectionsPGViewController::OnAxisCountKillFocus)
ON_NOTIFY(win::up_down::DeltaPosition, kOffsetHSpin, SpinHandler(kOffsetHSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kOffsetVSpin, SpinHandler(kOffsetVSpin))
ON_NOTIFY(win::up_down::DeltaPosition, kAxisCountSpin, &ReflectionsPGViewController::OnAxisCountSpin)
END_MESSAGE_MAP()

#undef KillFocusHandler
#undef SpinHandler

}  // namespace kaleidon
