// The circle filter's view in the shared path-generator panel (dialog 670): the count, the height,
// the ring's centre (nine base points and two offsets) and the random section, which keeps its
// controls enabled only while they apply.
#pragma once

#include <cstdint>

#include "filters/pg_number_fields.h"
#include "presets/records/circle.h"

namespace kaleidon {

class CirclePGViewController : public PGNumberFieldsView {
 public:
  CirclePGViewController(mfc::CWnd* parent, PGCtrlr* controller);

  void UpdateControls(int32_t reason) override;

 protected:
  void PostNcDestroy() override;
  // The random switch and the jitter flags enable what they govern.
  bool ChoiceStored(const ChoiceChange& change) override;
  void OnNewRandomSequence();

  DECLARE_MESSAGE_MAP()

 private:
  CirclePGParams& Params() const;
  // The six flags, the random order box and "乱数列変更" with the switch; each amount with its flag.
  void EnableRandomControls(bool on);
};

}  // namespace kaleidon
