// The galaxy filter's view in the shared path-generator panel (dialog 660).
#pragma once

#include "filters/explosion_panel_fields.h"

namespace kaleidon {

class GalaxyPGViewController : public PGRecordFieldsView {
 public:
  GalaxyPGViewController(mfc::CWnd* parent, PGCtrlr* controller);
};

}  // namespace kaleidon
