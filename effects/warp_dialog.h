// The perspective warp effect's parameter dialog: the 22 style buttons, the orientation, the
// perspective box and the margin, bend and centre amounts, each change previewed.
#pragma once

#include <cstdint>

#include "effects/effect_dialog.h"
#include "presets/records/warp_effect.h"

namespace kaleidon {

class WarpEffectCtrlr;

class WarpDialogController : public EffectDialogController {
 public:
  explicit WarpDialogController(WarpEffectCtrlr& controller);

  void UpdateControls(int32_t reason) override;

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  // Presses only the given style's button and enables the perspective box unless the style is 13
  // or 21; the record is untouched.
  void SelectStyle(int32_t style);
  void LoadStyleBitmaps();
  void OnStyleButton(int32_t id);
  void OnOrientation();
  void OnPerspective();
  void OnHelp();
  // One instance per edit id: clamps, stores the ratio, previews, then rewrites the field and its
  // slider.
  template <int32_t edit>
  void OnAmountKillFocus();
  // Handles the spin whose edit id is spin − 1.
  template <int32_t spin>
  void OnSpin(win::NotifyHeader* header, win::LResult* result);
  void OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control);

  DECLARE_MESSAGE_MAP()

 private:
  // The controller's working record, which the handlers change directly.
  WarpEffectParams& Record() const;

  // Index s is style s, bound to button id 1730 + s.
  ZBTBitmapButton m_styleButtons[22];
  mfc::CButton m_horizontalRadio;
  mfc::CButton m_verticalRadio;
  mfc::CEdit m_marginEdit;
  mfc::CSpinButtonCtrl m_marginSpin;
  mfc::CEdit m_bendEdit;
  mfc::CSpinButtonCtrl m_bendSpin;
  mfc::CSliderCtrl m_bendSlider;
  mfc::CEdit m_centerEdit;
  mfc::CSpinButtonCtrl m_centerSpin;
  mfc::CSliderCtrl m_centerSlider;
  mfc::CButton m_perspectiveBox;
};

}  // namespace kaleidon
