// The panel bodies the explosion panel shares with the galaxy and generation panels: a view whose
// numeric fields, check boxes and radio groups are rows of its filter's record table
// (presets/record_table.h), so that each one is declared once with its range, scale, spin step
// and decimals, and a new-seed button. Every change is parsed, brought into the row's range,
// stored and, with live update ticked, followed by one live update of the selected live objects;
// then the field shows what was stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "filters/pg_number_fields.h"
#include "presets/record_table.h"

namespace kaleidon {

struct PanelLayout {
  int32_t dialogId;
  std::span<const RecordKey> rows;
  // What the rows and the template cannot say of the number fields (PGNumberFieldsView); a
  // follower among them is the view's direction dial, and fields shown a unit's at a time.
  std::span<const NumberField> numberExtras;
  // The record's `reproduceRandom`, for a filter with "乱数列変更" (1948) and the hidden box that
  // would show it; none for a filter without randomness.
  std::optional<std::size_t> reproduceRandom = std::nullopt;
  int32_t hiddenBox = 0;
};

class PGRecordFieldsView : public PGNumberFieldsView {
 public:
  // The final view's constructor then makes the window from the layout's template.
  PGRecordFieldsView(const PanelLayout& layout, mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;

 protected:
  bool OnCommand(win::WParam wp, win::LParam lp) override;

 private:
  void OnNewSeed();

  const PanelLayout& layout_;
};

}  // namespace kaleidon
