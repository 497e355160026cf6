// The border filter's controller: the panel's Apply, Release, Expand and live update run the life
// cycle of the border's live objects, and a selected live object's parameters load into its block.
#pragma once

#include "filters/pg_ctrlr.h"
#include "presets/records/border.h"

namespace kaleidon {

class BorderPGCtrlr : public PGCtrlr {
 public:
  // Reads the live object's parameters into the border block.
  sdk::ErrorCode LoadParamsFromArt(sdk::ArtHandle art) override;
  void Apply() override;
  void Release() override;
  void Expand() override;
  void LiveUpdate() override;

  // The block the panel edits, bound when the record is loaded.
  BorderPGParams& Params() const { return RecordOf<BorderPGParams>(*currentRecord); }
};

// The border's controller with its record ("Last Setting", or the defaults) and its view in the
// path-generator panel.
PGCtrlr* CreateBorderPGCtrlr(PGIndex index);

}  // namespace kaleidon
