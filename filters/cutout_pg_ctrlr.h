// The cut-out filter's controller: the panel's Apply (which records the action while the host
// records), Release, Expand and live update run the life cycle of the cut-out live objects, and a
// selected live object's parameters load into its block.
#pragma once

#include "filters/pg_ctrlr.h"
#include "presets/records/cutout.h"

namespace kaleidon {

class CutoutPGCtrlr : public PGCtrlr {
 public:
  // Reads the live object's parameters into the cut-out block.
  sdk::ErrorCode LoadParamsFromArt(sdk::ArtHandle art) override;
  void Apply() override;
  void Release() override;
  void Expand() override;
  void LiveUpdate() override;

  // The block the panel edits, bound when the record is loaded.
  CutoutPGParams& Params() const { return RecordOf<CutoutPGParams>(*currentRecord); }
};

// The cut-out filter's controller with its record ("Last Setting", or the defaults) and its view in
// the path-generator panel.
PGCtrlr* CreateCutoutPGCtrlr(PGIndex index);

// Records the cut-out block's parameters while the host records an action; nothing otherwise.
// A failure ends the recording unreported.
sdk::ErrorCode CutoutRecordAction();

}  // namespace kaleidon
