// The lens effect's parameter dialog: the lens type with only its amount rows shown and its name,
// the lens area by offset and size ratios (with Shift both sizes at once), its style and
// "領域を表示", each change previewed.
#pragma once

#include <cstdint>

#include "effects/deform_dialog.h"

namespace kaleidon {

class LensEffectCtrlr;

class LensDialogController : public DeformDialogController {
 public:
  explicit LensDialogController(LensEffectCtrlr& controller);

  void UpdateControls(int32_t reason) override;

 protected:
  bool OnInitDialog() override;
  // Presses the button of the type (fish-eye for a type outside the list), names it and shows only
  // its amount rows.
  void ShowStyle(int32_t type) override;
  void NumberStored(const NumberField& field, double shown) override;
  void OnShowArea();

  DECLARE_MESSAGE_MAP()

 private:
  LensEffectCtrlr& Lens() const;
};

}  // namespace kaleidon
