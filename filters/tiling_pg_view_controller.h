// The tiling filter's view in the shared path-generator panel (dialog 661): counts, spacings in
// either mode, line offset, random stretch, jitters, progressive scale and rotation as number
// fields; switches and stacking orders as boxes and radio buttons. Every change goes into the
// tiling block and, with live update ticked, onto the selected live objects.
#pragma once

#include <cstdint>

#include "filters/pg_number_fields.h"
#include "presets/records/tiling.h"

namespace kaleidon {

class TilingPGViewController : public PGNumberFieldsView {
 public:
  TilingPGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;
  // Fills the spacing-mode list with its two entries.
  virtual void FillComboBox();

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  // The stretch box governs the cumulative box, and a new spacing mode converts the gaps.
  bool ChoiceStored(const ChoiceChange& change) override;
  // The gaps, a percentage or a length by the field, and the random stretch, whose ends hold each other.
  FieldNumber NumberOf(const NumberField& field) const override;
  void OnNewSeed();

  DECLARE_MESSAGE_MAP()

 private:
  TilingPGParams& Params() const;
  // The gaps of the mode chosen in place of those of `before`: converted, or the numbers kept read
  // in the new mode when there is nothing to measure by. Answers whether they were converted.
  bool ConvertSpacing(int32_t before);

  mfc::CComboBox m_spacingModeList;
};

}  // namespace kaleidon
