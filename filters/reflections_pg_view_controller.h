// The reflections filter's view in the shared path-generator panel (dialog 668): the symmetry in a
// list, the two offsets in the ruler unit and the number of radial axes, with only the fields the
// symmetry uses enabled. Every change goes into the reflections block and, with live update ticked,
// onto the selected live objects.
#pragma once

#include <cstdint>

#include "filters/pg_view_controller.h"
#include "presets/records/reflections.h"

namespace kaleidon {

class ReflectionsPGViewController : public PGViewController {
 public:
  ReflectionsPGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;
  // Fills the symmetry list with its four entries.
  virtual void FillComboBox();
  // Enables the offsets and the axis count that the symmetry uses.
  void EnableAxisFields(int32_t symmetryType);

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;
  void PostNcDestroy() override;

  void OnSymmetry();
  template <int32_t edit>
  void OnOffsetKillFocus();
  template <int32_t spin>
  void OnOffsetSpin(win::NotifyHeader* header, win::LResult* result);
  void OnAxisCountKillFocus();
  void OnAxisCountSpin(win::NotifyHeader* header, win::LResult* result);

  DECLARE_MESSAGE_MAP()

 private:
  ReflectionsPGParams& Params() const;
  // Runs the controller's live update when its box is ticked.
  void Update();
  // Reads the count in the axis-count field into the block, held to its range, and shows it; with
  // `changedOnly` a count the block holds already runs no live update.
  void ValidateAxisCount(bool changedOnly);

  mfc::CComboBox m_symmetryList;
  mfc::CSpinButtonCtrl m_spins[3];
};

}  // namespace kaleidon
