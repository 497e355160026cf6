// The trail filter's view in the shared path-generator panel (dialog 656): stacking, start density
// (with "算出" from the steps), steps, spacing, the fill and stroke targets with their command
// buttons, target density and opacity, rotation, the two sizes (Shift links them), the centre and
// the tail end. Every change goes into the trail block and, with live update ticked, onto the
// selected live objects.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/pg_number_fields.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

class TrailPGViewController : public PGNumberFieldsView {
 public:
  TrailPGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  void OnComputeStartDensity();
  void OnTarget(int32_t id);
  void OnSwap();
  // The two sizes, which are no rows of their own: a percentage of the point each.
  FieldNumber NumberOf(const NumberField& field) const override;
  // A size shows both sizes, which Shift links.
  void NumberStored(const NumberField& field, double shown) override;

  DECLARE_MESSAGE_MAP()

 private:
  void ShowTargets();
  mfc::CSliderCtrl& Follower(std::size_t index);

  ZBTBitmapButton m_stackButtons[2];
  ZBTBitmapButton m_swapButton;
  ZBTColorImageView m_swatches[2];      // fill, stroke
  ZBTBitmapView m_modePictures[2];      // fill, stroke
  ZBTBitmapView m_targetButtons[8];     // fill's four, then the stroke's
  mfc::CSliderCtrl m_sliders[5];
  ZBTCircularSliderCtrl m_dials[2];
};

}  // namespace kaleidon
