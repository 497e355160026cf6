// The fractalize parameter dialog, for the live effect and for the filter: the generator and its
// flips, the level, the detail, height, skip and shift, the distortion and a new random sequence,
// each change previewed.
#pragma once

#include <cstdint>
#include <optional>

#include "effects/effect_dialog.h"
#include "presets/records/fractalize.h"
#include "ui/choice_fields.h"
#include "ui/number_fields.h"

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

  // The fields' messages go to them.
  bool OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) override;
  void OnUnit();
  void OnNewSequence();
  void OnHelp();

  DECLARE_MESSAGE_MAP()

 private:
  FractalizeParams& Record() const;
  int16_t HelpRow() const;

  mfc::CComboBoxEx m_generatorCombo;
  mfc::CComboBox m_levelCombo;
  mfc::CButton m_unitButton;
  mfc::CImageList m_generatorImages;
  // Made with the dialog.
  std::optional<NumberFields> m_numbers;
  std::optional<ChoiceFields> m_choices;
  int32_t m_unitState = 0;
};

}  // namespace kaleidon
