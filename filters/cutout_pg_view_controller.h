// The cut-out filter's view in the shared path-generator panel (dialog 666): shade, offset, light
// direction (edit and dial) and step count, each written into the cut-out block when it changes.
#pragma once

#include "filters/pg_number_fields.h"

namespace kaleidon {

class CutoutPGViewController : public PGNumberFieldsView {
 public:
  CutoutPGViewController(mfc::CWnd* parent, PGCtrlr* controller);
};

}  // namespace kaleidon
