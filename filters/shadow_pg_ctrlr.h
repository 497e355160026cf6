// The shadow filter's controller: the panel's Apply, Release, Expand and live update run the life
// cycle of the shadow's live objects, and a selected live object's parameters load into its block.
#pragma once

#include "filters/pg_ctrlr.h"
#include "presets/records/shadow.h"

namespace kaleidon {

class ShadowPGCtrlr : public PGCtrlr {
 public:
  // Reads the live object's parameters into the shadow block.
  sdk::ErrorCode LoadParamsFromArt(sdk::ArtHandle art) override;
  void Apply() override;
  void Release() override;
  void Expand() override;
  void LiveUpdate() override;

  // The block the panel edits, bound when the record is loaded.
  ShadowPGParams& Params() const { return RecordOf<ShadowPGParams>(*currentRecord); }
};

// The shadow filter's controller with its record ("Last Setting", or the defaults) and its view in
// the path-generator panel.
PGCtrlr* CreateShadowPGCtrlr(PGIndex index);

}  // namespace kaleidon
