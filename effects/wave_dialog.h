// The multi-wave effect's parameter dialog: the five style buttons, the orientation and the
// cycle, bend and centre amounts, each change previewed.
#pragma once

#include <cstdint>

#include "effects/effect_dialog.h"
#include "geometry/wave_maps.h"
#include "presets/records/wave_effect.h"

namespace kaleidon {

class WaveEffectCtrlr;

class WaveDialogController : public EffectDialogController {
 public:
  explicit WaveDialogController(WaveEffectCtrlr& controller);

  void UpdateControls(int32_t reason) override;

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  // Draws the button of `style` pressed and the others released.
  void SetStyleButtons(int32_t style);
  void OnStyleButton(int32_t id);
  void OnOrientation();
  void OnHelp();
  template <int32_t edit>
  void OnAmountKillFocus();
  template <int32_t spin>
  void OnSpin(win::NotifyHeader* header, win::LResult* result);
  void OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control);

  DECLARE_MESSAGE_MAP()

 private:
  WaveEffectParams& Record() const;

  ZBTBitmapButton m_styleButtons[kWaveStyleCount];
  mfc::CButton m_horizontalRadio;
  mfc::CButton m_verticalRadio;
  mfc::CEdit m_cycleEdit;
  mfc::CSpinButtonCtrl m_cycleSpin;
  mfc::CSliderCtrl m_cycleSlider;
  mfc::CEdit m_bendEdit;
  mfc::CSpinButtonCtrl m_bendSpin;
  mfc::CSliderCtrl m_bendSlider;
  mfc::CEdit m_centerEdit;
  mfc::CSpinButtonCtrl m_centerSpin;
  mfc::CSliderCtrl m_centerSlider;
};

}  // namespace kaleidon
