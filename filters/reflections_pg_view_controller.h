// The reflections filter's view in the shared path-generator panel (dialog 668): the symmetry in a
// list, the two offsets in the ruler unit and the number of radial axes, with only the fields the
// symmetry uses enabled. Every change goes into the reflections block and, with live update ticked,
// onto the selected live objects.
#pragma once

#include <cstdint>
#include <optional>

#include "filters/pg_view_controller.h"
#include "presets/records/reflections.h"
#include "ui/choice_fields.h"
#include "ui/number_fields.h"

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

  // The fields' messages go to them.
  bool OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) override;

 private:
  ReflectionsPGParams& Params() const;
  // Runs the controller's live update when its box is ticked.
  void Update();

  mfc::CComboBox m_symmetryList;
  // Made with the dialog.
  std::optional<NumberFields> m_numbers;
  std::optional<ChoiceFields> m_choices;
};

}  // namespace kaleidon
