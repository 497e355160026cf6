// The border filter's view in the shared path-generator panel (dialog 663): it shows the border
// block, writes every change into it and, with live update ticked, updates the selected live
// objects after each change.
#pragma once

#include <cstdint>

#include "filters/pg_view_controller.h"
#include "ui/record_fields.h"
#include "presets/records/border.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

class BorderPGCtrlr;

class BorderPGViewController : public PGViewController {
 public:
  BorderPGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;
  // Fills the step-mode list with its four entries.
  virtual void FillComboBox();

  // The numeric fields: an edit, its spin button and the row of the value it shows.

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;
  void PostNcDestroy() override;

  void OnStyle();
  void OnStepMode();
  template <int32_t box>
  void OnCheckBox();
  template <int32_t edit>
  void OnEditKillFocus();
  template <int32_t spin>
  void OnSpin(win::NotifyHeader* header, win::LResult* result);
  template <int32_t button>
  void OnCurveButton();
  void OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control);

  DECLARE_MESSAGE_MAP()

 private:
  BorderPGParams& Params() const;
  // Runs the controller's live update when its box is ticked.
  void Update();
  void ValidateNumber(const NumberField& field);
  void ShowNumber(const NumberField& field);
  void ShowInFollower(const NumberField& field, double shown);
  void EnableStepCount();
  void EnableShadowControls();
  void ShowCurveButtonImages();

  mfc::CButton m_outsideRadio, m_insideRadio, m_uniteBox, m_autoStrokeBox, m_reverseBox, m_shadowBox;
  mfc::CEdit m_curveEdit, m_stepCountEdit, m_offsetEdit, m_offsetAngleEdit, m_densityEdit, m_shadowOffsetEdit,
      m_lightAngleEdit;
  mfc::CSpinButtonCtrl m_spins[7];
  ZBTBitmapButton m_curveButtons[3];
  mfc::CSliderCtrl m_curveSlider;
  ZBTCircularSliderCtrl m_offsetDial, m_lightDial;
  mfc::CComboBox m_stepModeList;
};

}  // namespace kaleidon
