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
  void MoveDial(double degrees);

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

}  // namespace kaleidon
