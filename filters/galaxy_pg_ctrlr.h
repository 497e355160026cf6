// The galaxy filter's controller: the panel's Apply, Release, Expand and live update run the life
// cycle of the galaxy's live objects, and a selected live object's parameters load into its block.
#pragma once

#include "filters/pg_ctrlr.h"

namespace kaleidon {

class GalaxyPGCtrlr : public PGCtrlr {
 public:
  // Reads the live object's parameters into the galaxy block.
  sdk::ErrorCode LoadParamsFromArt(sdk::ArtHandle art) override;
  void Apply() override;
  void Release() override;
  void Expand() override;
  void LiveUpdate() override;
};

// The galaxy's controller with its record ("Last Setting", or the defaults) and its view in the
// path-generator panel.
PGCtrlr* CreateGalaxyPGCtrlr(PGIndex index);

}  // namespace kaleidon
