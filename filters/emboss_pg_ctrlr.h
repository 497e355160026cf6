// The emboss filter's controller: the panel's Apply (which records the action while the host
// records), Release, Expand and live update run the life cycle of the emboss live objects, and a
// selected live object's parameters load into its block.
#pragma once

#include "filters/pg_ctrlr.h"
#include "presets/records/emboss.h"

namespace kaleidon {

class EmbossPGCtrlr : public PGCtrlr {
 public:
  // Reads the live object's parameters into the emboss block.
  sdk::ErrorCode LoadParamsFromArt(sdk::ArtHandle art) override;
  void Apply() override;
  void Release() override;
  void Expand() override;
  void LiveUpdate() override;

  // The block the panel edits, bound when the record is loaded.
  EmbossPGParams& Params() const { return RecordOf<EmbossPGParams>(*currentRecord); }
};

// The emboss filter's controller with its record ("Last Setting", or the defaults) and its view in the
// path-generator panel.
PGCtrlr* CreateEmbossPGCtrlr(PGIndex index);

// Records the emboss block's parameters while the host records an action; nothing otherwise. The
// first key that cannot be set ends the recording with its error.
sdk::ErrorCode EmbossRecordAction();

}  // namespace kaleidon
