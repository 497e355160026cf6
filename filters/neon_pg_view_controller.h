// The neon filter's view in the shared path-generator panel (dialog 664): it shows the neon block,
// writes every change into it and, with live update ticked, updates the selected live objects
// after each change.
#pragma once

#include <cstdint>

#include "filters/pg_view_controller.h"
#include "ui/record_fields.h"
#include "presets/records/neon.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

class NeonPGViewController : public PGViewController {
 public:
  NeonPGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;
  // Fills the step-style list with its four entries.
  virtual void FillComboBox();

  // The numeric fields: an edit, its spin button and the slider or dial that follows it.

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;
  void PostNcDestroy() override;

  void OnStepStyle();
  void OnClicked(int32_t id);
  void OnEditKillFocus(int32_t edit);
  void OnSpin(int32_t spin, win::NotifyHeader* header, win::LResult* result);
  void OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control);

  DECLARE_MESSAGE_MAP()

 private:
  NeonPGParams& Params() const;
  // Runs the controller's live update when its box is ticked.
  void Update();
  void ValidateNumber(const NumberField& field);
  void ShowNumber(const NumberField& field);
  void ShowInFollower(const NumberField& field, double shown);
  mfc::CSliderCtrl* Follower(int32_t id);
  void EnableStepCount();
  void EnableShadowControls();
  void SetCurve(int32_t button);

  mfc::CSpinButtonCtrl m_spins[12];
  ZBTBitmapButton m_curveButtons[6];
  mfc::CSliderCtrl m_sliders[4];
  ZBTCircularSliderCtrl m_dials[2];
  mfc::CComboBox m_stepStyleList;
};

}  // namespace kaleidon
