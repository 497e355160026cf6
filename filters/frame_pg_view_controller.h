// The frame filter's view in the shared path-generator panel (dialog 662): the copies per side, the
// spacing unit with its two pairs of step fields (one pair shown), the corner offset by field,
// slider or three picture buttons, the way round by two picture buttons, and the random section,
// which keeps its controls enabled only while they apply.
#pragma once

#include <cstdint>

#include "filters/pg_number_fields.h"
#include "presets/records/frame.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

class FramePGViewController : public PGNumberFieldsView {
 public:
  FramePGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;
  // Fills the spacing-unit list with its two units.
  virtual void FillComboBox();

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;
  void PostNcDestroy() override;
  void NumberStored(const NumberField& field, double shown) override;
  // The side and corner steps: a percentage or a length, by the field.
  FieldNumber NumberOf(const NumberField& field) const override;

  // The reverse box sets the stacking, the random switch and the jitter flags enable what they
  // govern, and a new spacing unit converts the steps.
  bool ChoiceStored(const ChoiceChange& change) override;
  void OnNewRandomSequence();
  template <int32_t button>
  void OnCornerButton();

  DECLARE_MESSAGE_MAP()

 private:
  FramePGParams& Params() const;
  void EnableRandomSection(bool on);
  // The corner offset in percent into the block, its field, the slider and the corner box.
  void SetCornerOffset(double percent);
  // The corners box applies while the corner offset is 0.
  void ShowCornersBox();
  // The steps of the unit chosen in place of those of `before`: converted (and live updated), or
  // the numbers kept read in the new unit when there is nothing to measure by.
  bool ConvertSteps(int32_t before);

  mfc::CComboBox m_unitList;
  mfc::CSliderCtrl m_cornerSlider;
  ZBTBitmapButton m_cornerButtons[3];
  ZBTBitmapButton m_directionButtons[2];
};

}  // namespace kaleidon
