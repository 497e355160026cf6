// The fractalize parameter dialog, for the live effect and for the filter: the generator and its
// flips, the level, the detail, height, skip and shift, the distortion and a new random sequence,
// each change previewed.
#pragma once

#include <cstdint>

#include "effects/effect_dialog.h"
#include "presets/records/fractalize.h"

namespace kaleidon {

class FractalizeEffectCtrlr;

class FractalizeDialogController : public EffectDialogController {
 public:
  explicit FractalizeDialogController(FractalizeEffectCtrlr& controller);

  void UpdateControls(int32_t reason) override;

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;
  void FillGeneratorCombo();
  void FillLevelCombo();

  void OnGenerator();
  template <int32_t box>
  void OnFlag();
  void OnLevel();
  void OnUnit();
  void OnNewSequence();
  void OnHelp();
  template <int32_t edit>
  void OnNumberKillFocus();
  template <int32_t spin>
  void OnSpin(win::NotifyHeader* header, win::LResult* result);

  DECLARE_MESSAGE_MAP()

 private:
  FractalizeParams& Record() const;
  int16_t HelpRow() const;

  mfc::CComboBoxEx m_generatorCombo;
  mfc::CButton m_reverseHBox;
  mfc::CButton m_reverseVBox;
  mfc::CEdit m_heightEdit;
  mfc::CSpinButtonCtrl m_heightSpin;
  mfc::CComboBox m_levelCombo;
  mfc::CEdit m_densityEdit;
  mfc::CSpinButtonCtrl m_densitySpin;
  mfc::CButton m_constantSizeBox;
  mfc::CButton m_distortionBox;
  mfc::CEdit m_distortionEdit;
  mfc::CSpinButtonCtrl m_distortionSpin;
  mfc::CButton m_generatorInstanceBox;
  mfc::CButton m_unitButton;
  mfc::CButton m_newSequenceButton;
  mfc::CEdit m_skipEdit;
  mfc::CSpinButtonCtrl m_skipSpin;
  mfc::CEdit m_shiftEdit;
  mfc::CSpinButtonCtrl m_shiftSpin;
  mfc::CImageList m_generatorImages;
  int32_t m_unitState = 0;
};

}  // namespace kaleidon
