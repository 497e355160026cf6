// The generation filter's view in the shared path-generator panel (dialog 669). Beside the fields
// of the record table it switches the feed between relative and absolute: a drop list converts the
// number by the width of the selection and shows one of two edits in the same place.
#pragma once

#include "filters/explosion_panel_fields.h"
#include "presets/records/generation.h"

namespace kaleidon {

class GenerationPGViewController : public PGRecordFieldsView {
 public:
  GenerationPGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;
  // Fills the feed-unit list with its two entries.
  virtual void FillComboBox();

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  // A new feed unit converts the feed.
  bool ChoiceStored(const ChoiceChange& change) override;
  // The feed, which its unit shows as a percentage or a length.
  FieldNumber NumberOf(const NumberField& field) const override;

 private:
  GenerationPGParams& Params() const;

  mfc::CComboBox m_feedUnitList;
};

}  // namespace kaleidon
