// PGNumberFieldsView: a path-generator panel view whose numbers are shown in edits with spin
// buttons and, for a light direction, a circular dial. Each edit shows the record row whose control
// it is: the row gives the range, the scale (percent, degrees, a whole number, a length in the
// ruler unit), the spin's step and the decimals. A field is validated when it loses focus (clamped,
// stored, written back), a spin click steps its number and validates it, and the dial writes its
// position into its edit; after every stored change the controller's live update runs when its box
// is ticked.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/alerts.h"
#include "core/host_call.h"
#include "filters/pg_view_controller.h"
#include "presets/record_table.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

struct PGNumberField {
  int32_t edit;
  int32_t spin;
  bool followedByDial = false;  // the view's dial shows the same angle
};

class PGNumberFieldsView : public PGViewController {
 public:
  // `dialId` 0: the view has no dial.
  PGNumberFieldsView(int32_t dialogId, mfc::CWnd* parent, PGCtrlr* controller, std::span<const RecordKey> rows,
                     std::span<const PGNumberField> fields, int32_t dialId);

  // Shows every number field.
  void UpdateControls(int32_t reason) override;

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  // The spins get the full 32-bit range, the dial -180..180 turning counter-clockwise from the top.
  bool OnInitDialog() override;
  void PostNcDestroy() override;

  void OnNumberKillFocus(int32_t edit);
  void OnNumberSpin(int32_t spin, win::NotifyHeader* header, win::LResult* result);
  void OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control);

  // Runs the controller's live update when its box is ticked.
  void Update();
  ParamsHeader& Record() const;
  const RecordKey& RowOf(int32_t control) const { return *RowOfControl(m_rows, control); }

  DECLARE_MESSAGE_MAP()

 private:
  const PGNumberField* FieldOfEdit(int32_t edit) const;
  void ShowNumber(const PGNumberField& field);
  void ValidateNumber(const PGNumberField& field);

  std::span<const RecordKey> m_rows;
  std::span<const PGNumberField> m_fields;
  int32_t m_dialId;
  ZBTCircularSliderCtrl m_dial;
  std::unique_ptr<mfc::CSpinButtonCtrl[]> m_spins;  // one for each field
};

// Panel handlers run in window procedures: a host error ends the handler with its alert and
// leaves the block as it was.
template <class Body>
void GuardedPanelHandler(Body&& body) {
  if (const sdk::ErrorCode error = FirstHostError(body)) ShowErrorAlert(error);
}

// The pieces every panel's number fields are made of; the views above and the panels with fields
// of their own use them alike.

// The leading number of the field's text, as the C library reads it whatever the locale; 0 for text
// that is none.
double LeadingNumber(mfc::CWnd* edit);
int32_t RoundHalfAway(double value);
// Gives the spin button the full 32-bit range and one acceleration step of 1 from the start, so that
// each click reports a change of exactly one and the spin keeps no value of its own.
void MakeSpinStepByOne(mfc::CWnd* spin);
// A direction dial: -180..180 degrees turning counter-clockwise from the top.
void SetUpDirectionDial(ZBTCircularSliderCtrl& dial);
void MoveDial(ZBTCircularSliderCtrl& dial, double degrees);
// Runs the controller's live update when its box is ticked.
void LiveUpdateIfTicked(PGCtrlr& controller);

// Shows the record's value of the row in the edit, in the row's scale and decimals; returns the
// number shown.
double ShowRecordNumber(mfc::CWnd* edit, const RecordKey& row, const ParamsHeader& record);
// Adds `delta` of the row's steps to the edit's number.
void StepRecordNumber(mfc::CWnd* edit, const RecordKey& row, int32_t delta);
// Reads the edit into the record: clamped to the row's range, stored, the live update run (also
// when the value did not change: the user asked for it) and written back. Returns the number the
// edit shows now; none for a length, whose text that is no length keeps the value.
std::optional<double> ValidateRecordNumber(mfc::CWnd* edit, const RecordKey& row, ParamsHeader& record,
                                           PGCtrlr& controller);

}  // namespace kaleidon
