// The reflections filter's controller: the panel's Apply, Release, Expand and live update run the
// life cycle of the reflections' live objects, and a selected live object's parameters load into
// its block.
#pragma once

#include "filters/pg_ctrlr.h"
#include "presets/records/reflections.h"

namespace kaleidon {

class ReflectionsPGCtrlr : public PGCtrlr {
 public:
  // Reads the live object's parameters into the reflections block.
  sdk::ErrorCode LoadParamsFromArt(sdk::ArtHandle art) override;
  void Apply() override;
  void Release() override;
  void Expand() override;
  void LiveUpdate() override;

  // The block the panel edits, bound when the record is loaded.
  ReflectionsPGParams& Params() const { return RecordOf<ReflectionsPGParams>(*currentRecord); }
};

// The reflections filter's controller with its record ("Last Setting", or the defaults) and its view in
// the path-generator panel.
PGCtrlr* CreateReflectionsPGCtrlr(PGIndex index);

}  // namespace kaleidon
