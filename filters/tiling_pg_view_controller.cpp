/*
 * Tiling panel view built on the shared number-fields view. The four spacing edits get percentage
 * or point ranges by field, and the two random-stretch ends bound each other. When a choice is
 * stored, the spacing-mode list and the stretch box react. A change of spacing mode reads the gaps
 * shown in the old mode's fields, converts them by the selection through ConvertTilingSpacing, and
 * keeps the record's numbers when that fails. The new-seed button runs one update with seedFixed
 * cleared.
 */
#include "filters/tiling_pg_view_controller.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "filters/pg_ctrlr.h"
#include "filters/tiling_pg_ctrlr.h"
#include "platform/win/text.h"
#include "ui/window_utilities.h"

namespace kaleidon {

constexpr int32_t kTilingDialogId = 661;

// The ids of dialog 661 the view names itself (the rows and the template give the other fields).
enum TilingControl : int32_t {
  kSpacingModeList = 1536,
  kRelativeHEdit = 1528,
  kRelativeVEdit = 1530,
  kAbsoluteHEdit = 1532,
  kAbsoluteVEdit = 1534,
  kStretchMinEdit = 1864,
  kStretchMaxEdit = 1866,
  kSeedFixedBox = 1869,
  kCumulativeBox = 1838,
  kStretchBox = 1868,
  kNewSeedButton = 1948,
};

namespace {

using R = TilingPGParams;

// The gaps, as percentages (up to 20000 % either way), then as lengths; only the
// pair of the mode chosen is shown.
constexpr NumberField kSpacingFields[] = {{.edit = kRelativeHEdit, .unit = 0},
                                          {.edit = kRelativeVEdit, .unit = 0},
                                          {.edit = kAbsoluteHEdit, .unit = 1},
                                          {.edit = kAbsoluteVEdit, .unit = 1}};

// Index 0 is the relative mode and 1 the absolute one, the same numbering that spacingMode and
// ConvertTilingSpacing's newMode use.
constexpr const char* kSpacingModeNames[] = {"相対スペース(%):", "絶対スペース:"};
constexpr double kPointLimit = 16383;

bool IsAbsolute(int32_t edit) { return edit == kAbsoluteHEdit || edit == kAbsoluteVEdit; }
bool IsHorizontalSpacing(int32_t edit) { return edit == kRelativeHEdit || edit == kAbsoluteHEdit; }

// Absolute edits get a point range of ±kPointLimit, and relative ones a percent range of ±200.
FieldNumber SpacingForm(int32_t edit) {
  return IsAbsolute(edit) ? FieldNumber{Shown::kPoints, -kPointLimit, kPointLimit, 1, 4}
                          : FieldNumber{Shown::kPercent, -200, 200, 1, 3};
}

}  // namespace

TilingPGViewController::TilingPGViewController(mfc::CWnd* parent, PGCtrlr* controller)
    : PGNumberFieldsView(kTilingDialogId, parent, controller, TilingParamKeys(), kSpacingFields) {
  Create(kTilingDialogId, parent);
}

TilingPGParams& TilingPGViewController::Params() const {
  return static_cast<TilingPGCtrlr*>(m_controller)->Params();
}

void TilingPGViewController::DoDataExchange(mfc::CDataExchange* dx) {
  PGNumberFieldsView::DoDataExchange(dx);
  mfc::DDX_Control(dx, kSpacingModeList, m_spacingModeList);
}

bool TilingPGViewController::OnInitDialog() {
  if (!PGNumberFieldsView::OnInitDialog()) return false;
  // The list is filled only after the base view's initialisation succeeds; if it fails, the dialog
  // stops there.
  FillComboBox();
  return true;
}

void TilingPGViewController::FillComboBox() {
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kSpacingModeNames)); ++i)
    m_spacingModeList.InsertString(i, win::utf16(kSpacingModeNames[i]));
}

FieldNumber TilingPGViewController::NumberOf(const NumberField& field) const {
  R& b = Params();
  // Spacing edits bypass the base view's numbers: each reads spacingH or spacingV by its
  // direction, in its own mode's form.
  if (NumberFieldOfEdit(kSpacingFields, field.edit) != nullptr)
    return SpacingForm(field.edit).In(IsHorizontalSpacing(field.edit) ? b.spacingH : b.spacingV);
  FieldNumber number = PGNumberFieldsView::NumberOf(field);
  // Each end of the random stretch is held by the other one, and both by the panel's range.
  if (field.edit == kStretchMinEdit) number.high = std::clamp(b.randomScaleMax, number.low, number.high);
  if (field.edit == kStretchMaxEdit) number.low = std::clamp(b.randomScaleMin, number.low, number.high);
  return number;
}

void TilingPGViewController::UpdateControls(int32_t reason) {
  PGNumberFieldsView::UpdateControls(reason);
  GuardedHandler([&] {
    const R& b = Params();
    CheckDlgButton(kSeedFixedBox, b.seedFixed != 0 ? 1 : 0);
    ShowUnitFields(b.spacingMode, true);
    // The cumulative box is enabled only while the random stretch is off. ChoiceStored keeps this
    // in step when the stretch box is clicked, before the next full update.
    GetDlgItem(kCumulativeBox)->EnableWindow(b.randomScaleOn == 0);
    GetDlgItem(kSeedFixedBox)->ShowWindow(win::Show::Hide);
  });
}

bool TilingPGViewController::ChoiceStored(const ChoiceChange& change) {
  if (change.row.control == kStretchBox) GetDlgItem(kCumulativeBox)->EnableWindow(change.kept == 0);
  // Any other control is accepted as stored; for the mode list, the answer is whether the gaps
  // could be converted.
  return change.row.control != kSpacingModeList || ConvertSpacing(static_cast<int32_t>(change.before));
}

bool TilingPGViewController::ConvertSpacing(int32_t before) {
  R& b = Params();
  // The same mode again means nothing to convert, and the answer is not converted.
  if (b.spacingMode == before) return false;
  // The gaps the fields of the mode being left show.
  double h = b.spacingH, v = b.spacingV;
  // Without exactly two shown numbers, the record's own gaps are converted instead.
  if (const std::vector<double> shown = UnitNumbersShown(before); shown.size() == 2) {
    h = shown[0];
    v = shown[1];
  }
  // On any result but kNoError (nothing to measure, or a host error), the record keeps its gaps,
  // and the new mode's fields then show them as they are.
  const bool converted = ConvertTilingSpacing(b.spacingMode, h, v) == sdk::kNoError;
  if (converted) {
    b.spacingH = h;
    b.spacingV = v;
  }
  ShowUnitFields(b.spacingMode, converted);
  return converted;
}

void TilingPGViewController::OnNewSeed() {
  // Only a live update can use the new sequence; without one nothing changes.
  Params().seedFixed = 0;
  // Update runs with seedFixed at 0, so each object stored during it gets a new seed of its own.
  // Restoring 1 keeps later updates on those seeds.
  Update();
  Params().seedFixed = 1;
}

BEGIN_MESSAGE_MAP(TilingPGViewController, PGNumberFieldsView)
ON_BN_CLICKED(kNewSeedButton, &TilingPGViewController::OnNewSeed)
END_MESSAGE_MAP()

}  // namespace kaleidon
