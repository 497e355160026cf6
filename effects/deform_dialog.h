// DeformDialogController: the parameter dialog of the effects that deform art with the tools' path
// drivers (perspective warp, multi-wave, lens). Besides the frame's controls it has a row of style
// buttons and the controls of its record's rows: a number field (edit, spin, maybe a slider; see
// NumberFields) for a number, a check box for a flag, a radio group for a choice (ChoiceFields).
// Each change is stored in the working record and previewed. An effect's dialog is its table; the lens dialog adds what is its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "effects/effect_dialog.h"
#include "presets/record_table.h"
#include "ui/choice_fields.h"
#include "ui/number_fields.h"

namespace kaleidon {

// A slider that follows a number field, and its range.
struct FollowerRange {
  int32_t slider;
  int32_t low, high, page = 1;
};

struct DeformDialogTable {
  int32_t firstStyleButton;  // style s is firstStyleButton + s
  int32_t styleCount;
  int32_t (*styleBitmap)(int32_t style);
  // What the rows and the template cannot say of the number fields: followers and labels.
  std::span<const NumberField> numbers;
  std::span<const FollowerRange> followers;
  int32_t styleBoundBox = 0;                      // a check box usable only for some styles
  bool (*boxUsable)(int32_t style) = nullptr;
};

class DeformDialogController : public EffectDialogController {
 public:
  // The dialog of the controller's table row (template, title, help row); the record is the
  // controller's working record, its rows the controller's.
  DeformDialogController(EffectCtrlr& controller, const DeformDialogTable& table);

  void UpdateControls(int32_t reason) override;

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;
  bool OnWndMsg(uint32_t message, win::WParam wp, win::LParam lp, win::LResult* result) override;
  bool OnCommand(win::WParam wp, win::LParam lp) override;
  void OnHelp();

  // Presses the button of `style` and releases the others.
  virtual void ShowStyle(int32_t style);
  // After a field's number was stored and before the preview.
  virtual void NumberStored(const NumberField& field, double shown) {}

  ParamsHeader& Record() const;

  DECLARE_MESSAGE_MAP()

  // Made with the dialog.
  std::optional<NumberFields> m_numbers;
  std::optional<ChoiceFields> m_choices;

 private:
  void OnStyleButton(int32_t style);

  const DeformDialogTable& m_table;
  std::unique_ptr<ZBTBitmapButton[]> m_styleButtons;
  std::unique_ptr<mfc::CSliderCtrl[]> m_sliders;  // by follower
};

}  // namespace kaleidon
