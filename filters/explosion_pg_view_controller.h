// The explosion filter's view in the shared path-generator panel (dialog 659).
#pragma once

#include "filters/explosion_panel_fields.h"

namespace kaleidon {

class ExplosionPGViewController : public PGRecordFieldsView {
 public:
  ExplosionPGViewController(mfc::CWnd* parent, PGCtrlr* controller);
};

}  // namespace kaleidon
