/*
 * Builds the reflections panel page on dialog 668. The number and choice fields are made in
 * OnInitDialog, read and write the reflections block through the controller, and call Update,
 * which runs the live update when it is ticked. A symmetry change also re-enables the offset and
 * axis-count controls, and UpdateControls redraws every field from the block.
 */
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

// Listed in the order of the ReflectionsSymmetry values, so a list index is the symmetryType it
// stands for.
constexpr std::array<const char*, 4> kSymmetryNames = {"水平軸", "垂直軸", "水平垂直軸", "放射軸"};
// Each field's label, edit box and spin are enabled or disabled together.
constexpr int32_t kOffsetHControls[] = {kOffsetHLabel, kOffsetHEdit, kOffsetHSpin};
constexpr int32_t kOffsetVControls[] = {kOffsetVLabel, kOffsetVEdit, kOffsetVSpin};
constexpr int32_t kAxisCountControls[] = {kAxisCountLabel, kAxisCountEdit, kAxisCountSpin};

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
}

bool ReflectionsPGViewController::OnInitDialog() {
  if (!PGViewController::OnInitDialog()) return false;
  FillComboBox();
  // Leaving the axis count stores a count typed into it as its spin would; passing through it
  // changes nothing.
  const auto changed = [this](const NumberChange& change) {
    if (change.field.edit != kAxisCountEdit || !change.typed || change.changed) Update();
  };
  const auto record = [this]() -> ParamsHeader& { return Params().header; };
  // No extra number fields beyond the rows of ReflectionsParamKeys.
  m_numbers.emplace(*this, record, ReflectionsParamKeys(), std::span<const NumberField>{},
                    NumberFields::Hooks{.changed = changed});
  // The live update runs before the controls are re-enabled for the symmetry just kept in the
  // block.
  m_choices.emplace(*this, record, ReflectionsParamKeys(), ChoiceFields::Hooks{.changed = [this](const ChoiceChange& change) {
                      Update();
                      EnableAxisFields(static_cast<int32_t>(change.kept));
                    }});
  return true;
}

// The view deletes itself once its window is gone, so no pointer to it may be kept past that
// point.
void ReflectionsPGViewController::PostNcDestroy() { delete this; }

void ReflectionsPGViewController::FillComboBox() {
  // Item i goes in at position i, so that the selection index matches symmetryType.
  for (std::size_t i = 0; i < kSymmetryNames.size(); ++i)
    m_symmetryList.InsertString(static_cast<int32_t>(i), win::utf16(kSymmetryNames[i]));
}

void ReflectionsPGViewController::EnableAxisFields(int32_t symmetryType) {
  const auto type = static_cast<int16_t>(symmetryType);
  // The horizontal offset is used by the vertical axis, both axes and radial axes, and the
  // vertical offset by the horizontal axis, both axes and radial axes, as MirrorPoint applies
  // them; only radial axes use the axis count.
  const bool horizontalOffset = type == kVerticalAxis || type == kBothAxes || type == kRadialAxes;
  const bool verticalOffset = type == kHorizontalAxis || type == kBothAxes || type == kRadialAxes;
  for (const int32_t id : kOffsetHControls) GetDlgItem(id)->EnableWindow(horizontalOffset);
  for (const int32_t id : kOffsetVControls) GetDlgItem(id)->EnableWindow(verticalOffset);
  for (const int32_t id : kAxisCountControls) GetDlgItem(id)->EnableWindow(type == kRadialAxes);
}

// The reason is not looked at: the choices are shown first, the controls are enabled from the
// block's symmetry, and then the numbers are shown.
void ReflectionsPGViewController::UpdateControls(int32_t) {
  GuardedHandler([&] {
    m_choices->ShowAll();
    EnableAxisFields(Params().symmetryType);
    m_numbers->ShowAll();
  });
}

bool ReflectionsPGViewController::OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) {
  // The fields get each message first, and only a message they do not take goes on to the base
  // panel.
  return OfferToFields(m_numbers, m_choices, message, wp, lp, result) ||
         PGViewController::OnWndMsg(message, wp, lp, result);
}

}  // namespace kaleidon
