// The tiling filter's controller: Apply, Release and Expand run the shared life cycle of the
// tiling live objects; live update stores the panel's record on each selected one, with a seed of
// its own while the panel asks for a new random sequence. It also converts the spacings between
// relative and absolute values by the selection's size.
#pragma once

#include "filters/pg_ctrlr.h"
#include "presets/records/tiling.h"

namespace kaleidon {

class TilingPGCtrlr : public PGCtrlr {
 public:
  sdk::ErrorCode LoadParamsFromArt(sdk::ArtHandle art) override;
  void Apply() override;
  void Release() override;
  void Expand() override;
  void LiveUpdate() override;

  TilingPGParams& Params() const { return RecordOf<TilingPGParams>(*currentRecord); }
};

// The spacings (h, v) converted into `newMode` (0 relative, 1 absolute) by the united bounds of the
// selected paths and text: 0 when converted; -1 when fewer than two entries are selected or the
// bounds have no width or height, the values left as they were; else the host error.
sdk::ErrorCode ConvertTilingSpacing(int32_t newMode, double& h, double& v);

PGCtrlr* CreateTilingPGCtrlr(PGIndex index);

}  // namespace kaleidon
