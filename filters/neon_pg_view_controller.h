// The neon filter's view in the shared path-generator panel (dialog 664): it shows the neon block,
// writes every change into it and, with live update ticked, updates the selected live objects
// after each change.
#pragma once

#include <cstdint>

#include "filters/pg_number_fields.h"
#include "presets/records/neon.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

class NeonPGViewController : public PGNumberFieldsView {
 public:
  NeonPGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;
  // Fills the step-style list with its four entries.
  virtual void FillComboBox();

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  // The step style and the shadow box enable what they govern.
  bool ChoiceStored(const ChoiceChange& change) override;
  void OnClicked(int32_t id);

  DECLARE_MESSAGE_MAP()

 private:
  NeonPGParams& Params() const;
  void EnableStepCount();
  void EnableShadowControls();
  void SetCurve(int32_t button);

  ZBTBitmapButton m_curveButtons[6];
  mfc::CSliderCtrl m_sliders[4];
  ZBTCircularSliderCtrl m_dials[2];
  mfc::CComboBox m_stepStyleList;
};

}  // namespace kaleidon
