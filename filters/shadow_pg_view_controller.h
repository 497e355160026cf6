// The shadow filter's view in the shared path-generator panel (dialog 665): the density, the offset
// in the ruler unit, the light direction with its dial and the transparency with its slider. Every
// change goes into the shadow block and, with live update ticked, onto the selected live objects.
#pragma once

#include <cstdint>

#include "filters/pg_number_fields.h"
#include "presets/records/shadow.h"

namespace kaleidon {

class ShadowPGViewController : public PGNumberFieldsView {
 public:
  ShadowPGViewController(mfc::CWnd* parent, PGCtrlr* controller);

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

 private:
  mfc::CSliderCtrl m_transparencySlider;
};

}  // namespace kaleidon
