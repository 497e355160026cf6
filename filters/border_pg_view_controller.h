// The border filter's view in the shared path-generator panel (dialog 663): it shows the border
// block, writes every change into it and, with live update ticked, updates the selected live
// objects after each change.
#pragma once

#include <cstdint>

#include "filters/pg_number_fields.h"
#include "presets/records/border.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

class BorderPGCtrlr;

class BorderPGViewController : public PGNumberFieldsView {
 public:
  BorderPGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;
  // Fills the step-mode list with its four entries.
  virtual void FillComboBox();

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  // The style, the step mode, the reverse box and the shadow box change what they govern.
  bool ChoiceStored(const ChoiceChange& change) override;
  template <int32_t button>
  void OnCurveButton();

  DECLARE_MESSAGE_MAP()

 private:
  BorderPGParams& Params() const;
  void EnableStepCount();
  void EnableShadowControls();
  void ShowCurveButtonImages();

  mfc::CButton m_uniteBox;
  mfc::CEdit m_curveEdit, m_stepCountEdit, m_offsetEdit, m_offsetAngleEdit, m_densityEdit, m_shadowOffsetEdit,
      m_lightAngleEdit;
  ZBTBitmapButton m_curveButtons[3];
  mfc::CSliderCtrl m_curveSlider;
  ZBTCircularSliderCtrl m_offsetDial, m_lightDial;
  mfc::CComboBox m_stepModeList;
};

}  // namespace kaleidon
