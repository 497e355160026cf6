// The tiling filter's view in the shared path-generator panel (dialog 661): counts, spacings in
// either mode, line offset, random stretch, jitters, progressive scale and rotation as number
// fields; switches and stacking orders as boxes and radio buttons. Every change goes into the
// tiling block and, with live update ticked, onto the selected live objects.
#pragma once

#include <cstdint>

#include "filters/pg_number_fields.h"
#include "presets/records/tiling.h"

namespace kaleidon {

class TilingPGViewController : public PGNumberFieldsView {
 public:
  TilingPGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;
  // Fills the spacing-mode list with its two entries.
  virtual void FillComboBox();
  // Shows the edits of one spacing mode (any other mode hides both); with values, shows them there.
  void ShowSpacingFields(int32_t mode, const double* h, const double* v);

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  void OnSwitch(int32_t box);
  void OnSpacingMode();
  void OnSpacingKillFocus(int32_t edit);
  void OnSpacingSpin(int32_t spin, win::NotifyHeader* header, win::LResult* result);
  void OnStretchKillFocus(int32_t edit);
  void OnStretchSpin(int32_t spin, win::NotifyHeader* header, win::LResult* result);
  void OnNewSeed();

  DECLARE_MESSAGE_MAP()

 private:
  TilingPGParams& Params() const;
  // Reads a spacing edit of either mode into `value`; false when the text holds no number.
  bool ReadSpacing(int32_t edit, double* value);
  void ValidateStretch(int32_t edit);

  mfc::CComboBox m_spacingModeList;
  mfc::CSpinButtonCtrl m_ownSpins[6];  // the spacings' and the random stretch's
};

}  // namespace kaleidon
