// The lens tool's option view in the shared tool panel (dialog 650): the lens type with its name
// and the amount rows of that type only, the lens size and the trace settings; it edits the tool's
// record directly, which the tool reads at every drag event.
#pragma once

#include <cstdint>

#include "tools/deform_tool_view.h"

namespace kaleidon {

class LensToolViewController : public DeformToolView {
 public:
  LensToolViewController(mfc::CWnd* parent, ToolCtrlr* controller);

 protected:
  // Presses the button of the type (fish-eye for a type outside the list), names it and shows only
  // its amount rows.
  void ShowStyle(int32_t type) override;
};

}  // namespace kaleidon
