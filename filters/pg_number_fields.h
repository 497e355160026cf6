// PGNumberFieldsView: a path-generator panel view whose numbers are shown in edits with spin
// buttons or in sliders with value texts, its NumberFields (ui/number_fields.h): the rows whose
// controls they are and the fields the view describes that are no rows of their own, with a slider
// or dial that follows a field's number. The check boxes, radio groups and lists of its rows are
// its ChoiceFields (ui/choice_fields.h). After every stored number or choice the controller's live
// update runs when its box is ticked.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "filters/pg_view_controller.h"
#include "presets/record_table.h"
#include "ui/choice_fields.h"
#include "ui/number_fields.h"
#include "ui/owner_drawn_controls.h"
#include "ui/view_controller.h"

namespace kaleidon {

class PGNumberFieldsView : public PGViewController {
 public:
  // `extras`: what the rows and the template cannot say of the number fields: followers, labels,
  // value texts and fields that are no row of their own, among them those shown a unit's at a time
  // (ShowUnitFields, NumberField::unit). `dialId` 0: the view has no direction dial; a field whose
  // follower is the dial moves it. Every field's spin is the template's.
  PGNumberFieldsView(int32_t dialogId, mfc::CWnd* parent, PGCtrlr* controller, std::span<const RecordKey> rows,
                     std::span<const NumberField> extras, int32_t dialId = 0);

  // Shows every number and choice field.
  void UpdateControls(int32_t reason) override;

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  // Makes the number fields (the spins have their buddies once the controls exist); the dial
  // turns -180..180 counter-clockwise from the top.
  bool OnInitDialog() override;
  void PostNcDestroy() override;
  // The fields' messages go to them.
  bool OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) override;

  // Reads the field of the edit as when it loses focus.
  void OnNumberKillFocus(int32_t edit);

  // Runs the controller's live update when its box is ticked.
  void Update();
  ParamsHeader& Record() const;
  const RecordKey& RowOf(int32_t control) const { return *RowOfControl(m_rows, control); }
  const NumberField* FieldOfEdit(int32_t edit) const;
  // What the field shows and where its number is kept: its edit's row, unless the view describes
  // a field that is no row of its own.
  virtual FieldNumber NumberOf(const NumberField& field) const;

  void ShowNumber(const NumberField& field);
  // Every number and choice field.
  void ShowFields();
  // Called after a field's number was read, shown and live updated: a view whose other controls
  // follow the number shows it there too.
  virtual void NumberStored(const NumberField& field, double shown) {}
  // Called after a choice was kept and shown, before the live update: what follows it. Answers
  // whether the live update runs.
  virtual bool ChoiceStored(const ChoiceChange& change) { return true; }
  // Shows the unit fields of `unit` and hides the others (any other unit hides them all); shows
  // their numbers when asked. Hiding a focused edit runs its lost-focus handler, which reads it:
  // the numbers stay those held before.
  void ShowUnitFields(int32_t unit, bool withNumbers);
  // The numbers the unit fields of `unit` show, read as they would be kept but not kept.
  std::vector<double> UnitNumbersShown(int32_t unit);
  // The field of the edit and its spin.
  void EnableField(int32_t edit, bool enabled);
  // Whether the row of the box keeps it ticked.
  bool Checked(int32_t box) const;

  DECLARE_MESSAGE_MAP()

  // Made with the dialog.
  std::optional<ChoiceFields> m_choices;

 private:
  std::vector<NumberField> UnitFields(int32_t unit) const;

  std::span<const RecordKey> m_rows;
  std::span<const NumberField> m_extras;
  // Made with the dialog.
  std::optional<NumberFields> m_numbers;
  int32_t m_dialId;
  ZBTCircularSliderCtrl m_dial;
};

// A direction dial: -180..180 degrees turning counter-clockwise from the top.
void SetUpDirectionDial(ZBTCircularSliderCtrl& dial);

}  // namespace kaleidon
