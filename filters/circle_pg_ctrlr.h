// The circle filter's controller: the panel's Apply, Release, Expand and live update run the life
// cycle of the circle's live objects, and a selected live object's parameters load into its block.
#pragma once

#include "filters/pg_ctrlr.h"
#include "presets/records/circle.h"

namespace kaleidon {

class CirclePGCtrlr : public PGCtrlr {
 public:
  // Reads the live object's parameters, its seed included, into the circle block.
  sdk::ErrorCode LoadParamsFromArt(sdk::ArtHandle art) override;
  void Apply() override;
  void Release() override;
  void Expand() override;
  void LiveUpdate() override;

  // The block the panel edits, bound when the record is loaded.
  CirclePGParams& Params() const { return RecordOf<CirclePGParams>(*currentRecord); }
};

// The circle's controller with its record ("Last Setting", or the defaults) and its view in the
// path-generator panel.
PGCtrlr* CreateCirclePGCtrlr(PGIndex index);

}  // namespace kaleidon
