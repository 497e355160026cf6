// The emboss filter's view in the shared path-generator panel (dialog 667): style list, contrast,
// offset, light direction (edit and dial), reverse box and step count, each written into the emboss
// block when it changes.
#pragma once

#include "filters/pg_number_fields.h"

namespace kaleidon {

class EmbossPGViewController : public PGNumberFieldsView {
 public:
  EmbossPGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  // Fills the style list with its three entries.
  virtual void FillComboBox();

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;

 private:
  mfc::CComboBox m_styleList;
};

}  // namespace kaleidon
