// The generation filter's view in the shared path-generator panel (dialog 669). Beside the fields
// of the record table it switches the feed between relative and absolute: a drop list converts the
// number by the width of the selection and shows one of two edits in the same place.
#pragma once

#include "filters/explosion_panel_fields.h"
#include "presets/records/generation.h"

namespace kaleidon {

class GenerationPGViewController : public PGRecordFieldsView {
 public:
  GenerationPGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;
  // Fills the feed-unit list with its two entries.
  virtual void FillComboBox();

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

  void OnFeedUnit();
  void OnRelativeFeedKillFocus();
  void OnAbsoluteFeedKillFocus();
  void OnRelativeFeedSpin(win::NotifyHeader* header, win::LResult* result);
  void OnAbsoluteFeedSpin(win::NotifyHeader* header, win::LResult* result);

  DECLARE_MESSAGE_MAP()

 private:
  GenerationPGParams& Params() const;
  // Shows the edit pair of the unit and hides the other; writes `feed` into the shown edit when
  // one is given.
  void ShowFeedFields(int32_t unit, std::optional<double> feed);

  mfc::CComboBox m_feedUnitList;
  mfc::CSpinButtonCtrl m_feedSpins[2];
};

}  // namespace kaleidon
