// The symbol path filter's controller: Apply takes the Symbols panel's symbols (asking before it
// replaces those of selected symbol path objects), Release, Expand and live update run the shared
// life cycle, and a selected live object's parameters load into the block.
#pragma once

#include "filters/pg_ctrlr.h"
#include "presets/records/symbol_path.h"

namespace kaleidon {

class MetaBrushPGCtrlr : public PGCtrlr {
 public:
  sdk::ErrorCode LoadParamsFromArt(sdk::ArtHandle art) override;
  void Apply() override;
  void Release() override;
  void Expand() override;
  void LiveUpdate() override;

  MetaBrushPGParams& Params() const { return RecordOf<MetaBrushPGParams>(*currentRecord); }
};

PGCtrlr* CreateMetaBrushPGCtrlr(PGIndex index);

}  // namespace kaleidon
