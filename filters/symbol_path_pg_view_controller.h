// The symbol path filter's view in the shared path-generator panel (dialog 654): spacing, size,
// angle and the switches of the placement above; the fluctuation matrix (eleven rows of amount,
// random, "+ -" and "反転" boxes and four variation sources), the random weight, shift, period
// and the colour amounts below. Every change goes into the symbol path block and, with live
// update ticked, onto the selected live objects.
#pragma once

#include <cstdint>

#include "filters/pg_number_fields.h"
#include "presets/records/symbol_path.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

class MetaBrushPGViewController : public PGNumberFieldsView {
 public:
  MetaBrushPGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;
  // Fills the colour-model list with its three entries.
  virtual void FillComboBox();

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  void OnFadeSwatch();
  // Every kept choice sets what its controls enable; the expansion also arms the pattern warning
  // and ticks the strokes' scaling.
  bool ChoiceStored(const ChoiceChange& change) override;
  // The matrix's point amounts, which are no rows of their own: a percentage of a point's part.
  FieldNumber NumberOf(const NumberField& field) const override;
  void OnSizeButton();
  void OnNewSeed();

  DECLARE_MESSAGE_MAP()

 private:
  MetaBrushPGParams& Params() const;
  void ApplyEnableRules();

  ZBTBitmapButton m_pictures[7];
  ZBTColorImageView m_fadeSwatch;
  mfc::CComboBox m_colorModeList;
  // The colour sliders, their number fields' controls.
  mfc::CSliderCtrl m_sliders[kSymbolPathColorAmounts];
};

}  // namespace kaleidon
