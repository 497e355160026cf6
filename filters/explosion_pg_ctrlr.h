// The explosion filter's controller: the panel's Apply, Release, Expand and live update run the life
// cycle of the explosion's live objects, and a selected live object's parameters load into its block.
#pragma once

#include "filters/pg_ctrlr.h"

namespace kaleidon {

class ExplosionPGCtrlr : public PGCtrlr {
 public:
  // Reads the live object's parameters into the explosion block.
  sdk::ErrorCode LoadParamsFromArt(sdk::ArtHandle art) override;
  void Apply() override;
  void Release() override;
  void Expand() override;
  void LiveUpdate() override;
};

// The explosion's controller with its record ("Last Setting", or the defaults) and its view in the
// path-generator panel.
PGCtrlr* CreateExplosionPGCtrlr(PGIndex index);

}  // namespace kaleidon
