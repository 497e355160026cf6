// The part of the circle and frame panels that follows their record's rows: each numeric edit with
// its spin button shows the field of the row whose control it is (a whole number, a percentage,
// degrees or a length in the ruler unit, with the row's decimals), validates what is typed when it
// loses focus (clamped to the row's range and written back), and each spin click adds the row's
// step to the number shown; each check box stores its row's flag. Every change runs the
// controller's live update while its box is ticked.
#pragma once

#include <cstdint>
#include <span>

#include "filters/pg_number_fields.h"
#include "filters/pg_view_controller.h"
#include "presets/record_table.h"

namespace kaleidon {

class RecordFieldsView : public PGViewController {
 public:
  // An edit and its spin button.
  struct NumberField {
    int32_t edit;
    int32_t spin;
  };

  RecordFieldsView(int32_t dialogId, mfc::CWnd* parent, PGCtrlr* controller, std::span<const RecordKey> rows,
                   std::span<const NumberField> fields);

  // Handlers of the message-map entries below: the edit that lost focus, the spin clicked.
  void OnNumberKillFocus(int32_t edit);
  void OnNumberSpin(win::NotifyHeader* header, win::LResult* result);

 protected:
  // The spin buttons keep no value of their own: one click reports a change of exactly one.
  bool OnInitDialog() override;

  ParamsHeader& Record() const;
  const RecordKey& RowOf(int32_t control) const { return *RowOfControl(rows_, control); }
  const NumberField* FieldOfEdit(int32_t edit) const;
  // Runs the controller's live update when its box is ticked.
  void Update();
  void ShowNumber(const NumberField& field);
  void ShowNumbers();
  // Reads the edit into the record through the row's range, updates and shows the value again.
  void ValidateNumber(const NumberField& field);
  // Called after a field's value was read (typed or stepped) and shown: a view whose other
  // controls follow the value shows it there too.
  virtual void NumberStored(const NumberField& field) {}
  void EnableField(const NumberField& field, bool enabled);
  void ShowCheck(int32_t box);
  // The box's tick into its row's field, then the live update.
  void StoreCheck(int32_t box);
  bool Checked(int32_t box) const;

 private:
  std::span<const RecordKey> rows_;
  std::span<const NumberField> fields_;
};

// Panel handlers run in window procedures: a host error ends the handler with its alert.
void ShowHandlerError(sdk::ErrorCode error);

}  // namespace kaleidon

// The kill-focus and spin entries of every number field with ids from `first` to `last`.
#define ON_RECORD_NUMBER_FIELDS(first, last)                                                                    \
  {::win::msg::Command, static_cast<int32_t>(::win::edit::KillFocus), first, last,                             \
   MFC_HANDLER_(self_->OnNumberKillFocus(static_cast<int16_t>(::win::lowWord(static_cast<uintptr_t>(wp_))));  \
                return 0;)},                                                                                    \
      {::win::msg::Notify, static_cast<int32_t>(::win::up_down::DeltaPosition), first, last,                   \
       MFC_HANDLER_(::win::LResult r_ = 0; self_->OnNumberSpin(reinterpret_cast<::win::NotifyHeader*>(lp_), &r_); \
                    return r_;)},
