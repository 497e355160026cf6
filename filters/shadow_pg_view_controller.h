// The shadow filter's view in the shared path-generator panel (dialog 665): the density, the offset
// in the ruler unit, the light direction with its dial and the transparency with its slider. Every
// change goes into the shadow block and, with live update ticked, onto the selected live objects.
#pragma once

#include <cstdint>

#include "filters/pg_view_controller.h"
#include "ui/record_fields.h"
#include "presets/records/shadow.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

class ShadowPGViewController : public PGViewController {
 public:
  ShadowPGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;

  // The numeric fields: an edit, its spin button and the row of the value it shows.

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;
  void PostNcDestroy() override;

  template <int32_t edit>
  void OnEditKillFocus();
  template <int32_t spin>
  void OnSpin(win::NotifyHeader* header, win::LResult* result);
  void OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control);

  DECLARE_MESSAGE_MAP()

 private:
  ShadowPGParams& Params() const;
  // Runs the controller's live update when its box is ticked.
  void Update();
  // Reads the field's text into the block (clamped to its row's range) and shows it again.
  void ValidateNumber(const NumberField& field);
  void ShowInFollower(const NumberField& field, double shown);

  mfc::CSpinButtonCtrl m_spins[4];
  ZBTCircularSliderCtrl m_lightDial;
  mfc::CSliderCtrl m_transparencySlider;
};

}  // namespace kaleidon
