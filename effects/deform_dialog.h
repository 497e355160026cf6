// DeformDialogController: the parameter dialog of the effects that deform art with the tools' path
// drivers (perspective warp, multi-wave, lens). Besides the frame's controls it has a row of style
// buttons and the controls of its record's rows: a number field (edit, spin, maybe a slider) for a
// number, a check box for a flag, a radio group for a choice. Each change is stored in the working
// record and previewed. An effect's dialog is its table; the lens dialog adds what is its own.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "effects/effect_dialog.h"
#include "presets/record_table.h"

namespace kaleidon {

// A number field: the edit is the control of its row (or of a point row's second part). A number
// row whose control the table does not list has the plain field: its spin is the next id.
struct DeformNumberField {
  int32_t edit;
  int32_t spin;
  bool stepSpin = true;  // the spin keeps no value of its own; else it keeps the control's default range
  int32_t slider = 0;    // 0: none
  int32_t sliderLow = 0, sliderHigh = 0, sliderPage = 1;
  bool sliderFollowsTyping = true;  // a typed number moves the slider too
  int32_t label = 0;                // shown and hidden with the field; 0: none
};

struct DeformDialogTable {
  int32_t firstStyleButton;  // style s is firstStyleButton + s
  int32_t styleCount;
  int32_t (*styleBitmap)(int32_t style);
  std::span<const DeformNumberField> numbers;  // the fields with a slider, a label or a plain spin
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
  bool OnCommand(win::WParam wp, win::LParam lp) override;
  bool OnNotify(win::WParam wp, win::LParam lp, win::LResult* result) override;
  void OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control);
  void OnHelp();

  // Presses the button of `style` and releases the others.
  virtual void ShowStyle(int32_t style);
  // After a field's number was stored and before the preview.
  virtual void NumberStored(const DeformNumberField& field, double shown) {}

  ParamsHeader& Record() const;
  const DeformNumberField* FieldOfEdit(int32_t edit) const;
  const DeformNumberField* FieldOfSlider(int32_t slider) const;
  // The row of the field's edit and the part of a point it shows (0 h, 1 v).
  const RecordKey& RowOf(const DeformNumberField& field, int* part = nullptr) const;
  // Shows the record's number in the field's edit; answers it.
  double ShowNumber(const DeformNumberField& field);
  mfc::CSliderCtrl& SliderOf(const DeformNumberField& field);
  // Shows the field's row and its controls, or hides them.
  void ShowField(const DeformNumberField& field, bool show);

  DECLARE_MESSAGE_MAP()

 private:
  // Reads, holds to its range, stores, previews and shows again the field's number.
  void ReadNumber(const DeformNumberField& field);
  void OnStyleButton(int32_t style);

  const DeformDialogTable& m_table;
  std::vector<DeformNumberField> m_fields;  // the table's, then the plain ones of the rows
  std::unique_ptr<ZBTBitmapButton[]> m_styleButtons;
  std::unique_ptr<mfc::CSpinButtonCtrl[]> m_spins;    // by field
  std::unique_ptr<mfc::CSliderCtrl[]> m_sliders;      // by field; those without a slider stay unbound
};

}  // namespace kaleidon
