// The lens effect's parameter dialog: the lens type with only its amount rows shown, the lens area
// by offset and size ratios, its style and "領域を表示", each change previewed.
#pragma once

#include <cstdint>

#include "effects/effect_dialog.h"
#include "geometry/lens_maps.h"
#include "presets/records/lens_effect.h"

namespace kaleidon {

class LensEffectCtrlr;

class LensDialogController : public EffectDialogController {
 public:
  explicit LensDialogController(LensEffectCtrlr& controller);

  void UpdateControls(int32_t reason) override;

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  // Presses the button of `type`, names it and shows only its amount rows.
  void SetLensType(int32_t type);
  void OnTypeButton(int32_t id);
  void OnGroup();
  void OnStyle();
  void OnShowArea();
  void OnHelp();
  template <int32_t edit>
  void OnEditKillFocus();
  template <int32_t spin>
  void OnSpin(win::NotifyHeader* header, win::LResult* result);
  void OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control);

  DECLARE_MESSAGE_MAP()

 private:
  LensEffectParams& Record() const;
  // Reads, holds to its range, stores and shows again the field of edit `edit`.
  void ReadField(int32_t edit);

  static constexpr int kFieldCount = 10;
  ZBTBitmapButton m_typeButtons[kLensTypeCount];
  mfc::CStatic m_typeLabel;
  mfc::CEdit m_edits[kFieldCount];
  mfc::CSpinButtonCtrl m_spins[kFieldCount];
  mfc::CStatic m_labels[kFieldCount];
  mfc::CSliderCtrl m_sliders[kFieldCount];
  mfc::CButton m_groupBox, m_showAreaBox;
};

}  // namespace kaleidon
