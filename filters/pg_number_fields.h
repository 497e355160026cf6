// PGNumberFieldsView: a path-generator panel view whose numbers are shown in edits with spin
// buttons, bound through the field binder (ui/record_fields.h) to the rows whose controls they are,
// with a slider or dial that follows a field's number. A field is read when it loses focus, a spin
// click steps its number and reads it, and a follower writes its position into its edit; after
// every stored change the controller's live update runs when its box is ticked. Check boxes of
// rows store their flags the same way.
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
#include "ui/record_fields.h"

namespace kaleidon {

class PGNumberFieldsView : public PGViewController {
 public:
  // `dialId` 0: the view has no direction dial; a field whose follower is the dial moves it.
  PGNumberFieldsView(int32_t dialogId, mfc::CWnd* parent, PGCtrlr* controller, std::span<const RecordKey> rows,
                     std::span<const NumberField> fields, int32_t dialId = 0);

  // Shows every number field.
  void UpdateControls(int32_t reason) override;

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  // The spins keep no value of their own, the dial turns -180..180 counter-clockwise from the top.
  bool OnInitDialog() override;
  void PostNcDestroy() override;

  void OnNumberKillFocus(int32_t edit);
  void OnNumberSpin(int32_t spin, win::NotifyHeader* header, win::LResult* result);
  void OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control);

  // Runs the controller's live update when its box is ticked.
  void Update();
  ParamsHeader& Record() const;
  const RecordKey& RowOf(int32_t control) const { return *RowOfControl(m_rows, control); }
  const NumberField* FieldOfEdit(int32_t edit) const { return NumberFieldOfEdit(m_fields, edit); }

  void ShowNumber(const NumberField& field);
  void ShowNumbers();
  // Reads the edit into the record, runs the live update and moves the field's follower.
  void ValidateNumber(const NumberField& field);
  // Called after a field's number was read and shown: a view whose other controls follow the
  // number shows it there too.
  virtual void NumberStored(const NumberField& field, double shown) {}
  void EnableField(const NumberField& field, bool enabled);
  bool Checked(int32_t box) const;
  void ShowCheck(int32_t box);
  // The box's tick into its row's flag, then the live update.
  void StoreCheck(int32_t box);

  DECLARE_MESSAGE_MAP()

 private:
  std::span<const RecordKey> m_rows;
  std::span<const NumberField> m_fields;
  int32_t m_dialId;
  ZBTCircularSliderCtrl m_dial;
};

// Panel handlers run in window procedures: a host error ends the handler with its alert and
// leaves the block as it was.
template <class Body>
void GuardedPanelHandler(Body&& body) {
  if (const sdk::ErrorCode error = FirstHostError(body)) ShowErrorAlert(error);
}

// A direction dial: -180..180 degrees turning counter-clockwise from the top.
void SetUpDirectionDial(ZBTCircularSliderCtrl& dial);
void MoveDial(ZBTCircularSliderCtrl& dial, double degrees);
// Runs the controller's live update when its box is ticked.
void LiveUpdateIfTicked(PGCtrlr& controller);
// Reads the field's edit into the record through its row; runs the live update when something
// was stored. Answers the number shown now, as ReadFieldNumber does.
std::optional<double> ValidateRecordNumber(mfc::CWnd& edit, const RecordKey& row, ParamsHeader& record,
                                           PGCtrlr& controller);

}  // namespace kaleidon
