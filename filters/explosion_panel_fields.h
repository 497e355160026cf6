// The panel bodies the explosion panel shares with the galaxy and generation panels: a view whose
// numeric fields, check boxes and radio groups are rows of its filter's record table
// (presets/record_table.h), so that each one is declared once with its range, scale, spin step
// and decimals. Every change is parsed, brought into the row's range, stored and, with live update
// ticked, followed by one live update of the selected live objects; then the field shows what was
// stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "filters/pg_number_fields.h"
#include "filters/pg_view_controller.h"
#include "presets/record_table.h"
#include "ui/owner_drawn_controls.h"

namespace kaleidon {

// Radio buttons first..last storing (checked - first) into the record's field at `field`.
struct PanelChoice {
  int32_t first;
  int32_t last;
  std::size_t field;
};

struct PanelLayout {
  int32_t dialogId;
  std::span<const RecordKey> rows;
  std::span<const NumberField> numbers;
  std::span<const int32_t> boxes;  // check boxes, each a row's control
  std::span<const PanelChoice> choices;
  // The record's `reproduceRandom`, for a filter with "乱数列変更" (1948) and the hidden box that
  // would show it; none for a filter without randomness.
  std::optional<std::size_t> reproduceRandom = std::nullopt;
  int32_t hiddenBox = 0;
};

class PGRecordFieldsView : public PGViewController {
 public:
  // The final view's constructor then makes the window from the layout's template.
  PGRecordFieldsView(const PanelLayout& layout, mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;

 protected:
  void DoDataExchange(mfc::CDataExchange* dx) override;
  bool OnInitDialog() override;
  void PostNcDestroy() override;
  bool OnCommand(win::WParam wp, win::LParam lp) override;
  bool OnNotify(win::WParam wp, win::LParam lp, win::LResult* result) override;
  void OnHScroll(uint32_t code, uint32_t position, mfc::CWnd* control);

  ParamsHeader& Record() const;
  // Runs the controller's live update when its box is ticked.
  void Update();

  DECLARE_MESSAGE_MAP()

 private:
  const RecordKey& RowOf(int32_t control) const;
  void ShowNumber(const NumberField& number);
  void ValidateNumber(const NumberField& number);
  void MoveDial(const NumberField& number, double degrees);
  void OnBox(int32_t box);
  void OnChoice(const PanelChoice& choice);
  void OnNewSeed();

  const PanelLayout& layout_;
  std::vector<std::unique_ptr<mfc::CSpinButtonCtrl>> spins_;  // by number
  std::vector<std::unique_ptr<ZBTCircularSliderCtrl>> dials_;  // by number; null where it has none
};

}  // namespace kaleidon
