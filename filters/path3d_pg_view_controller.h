// The live 3D path filter's view in the shared path-generator panel (dialog 658): the style, its
// four parameters whose labels, ranges and enabled rows follow the style, the perspective, the
// stage, the rotations before and after the deformation, the centre and the rotate-tool button.
#pragma once

#include <cstdint>
#include <optional>

#include "filters/pg_view_controller.h"
#include "ui/choice_fields.h"
#include "ui/number_fields.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

class _3DTransPGCtrlr;
struct _3DTFilterParams;

class _3DTransPGViewController : public PGViewController {
 public:
  _3DTransPGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  // Follows a style that differs from the one shown (or any, on reason bit 1) with the panel's
  // rows and the record's preset file, then shows every number.
  void UpdateControls(int32_t reason) override;
  // The rotate-tool button drawn pressed (while the tool it selected is current) or released.
  void ShowRotateToolPressed(bool pressed);

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;
  void PostNcDestroy() override;

  void OnStyle();
  void OnRotateTool();
  // The fields' messages go to them.
  bool OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) override;

  DECLARE_MESSAGE_MAP()

 private:
  _3DTransPGCtrlr& Controller() const;
  _3DTFilterParams& Params() const;
  void Update();
  // The stage radios and the X, Y, Z rows as the style has them; the stage becomes the style's.
  void EnableRotationGroup(int style);
  // The parameter sliders' ranges and the labels and enabled parameter rows of the style.
  void SetSliderRanges(int style);
  void SetParamLabels(int style);
  // A style parameter's number: its row's, in the style's range.
  FieldNumber NumberOf(const NumberField& field) const;

  mfc::CComboBox m_styleList;
  mfc::CSliderCtrl m_sliders[5];  // the four parameters, then the perspective
  ZBTBitmapButton m_rotateToolButton;
  // Made with the dialog.
  std::optional<NumberFields> m_numbers;
  std::optional<ChoiceFields> m_choices;
};

// The open 3D path panel's rotate-tool button, when drawn pressed, is released.
void Release3DRotateToolButton();

}  // namespace kaleidon
