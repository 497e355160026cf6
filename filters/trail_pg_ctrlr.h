// The trail filter's controller: the panel's Apply, Release, Expand and live update run the life
// cycle of the trail's live objects, and the panel's target buttons set the target colours.
#pragma once

#include <cstdint>

#include "filters/pg_ctrlr.h"
#include "presets/records/trail.h"

namespace kaleidon {

// The target-colour commands of the panel: 1-5 the fill target, 6-10 the stroke target, 11 swaps.
enum TrailTargetCommand : int16_t {
  kTakeFillColor = 1,  // the selection's fill colour (with the picker: a colour the user picks)
  kFillOwnColor = 2,
  kFillWhite = 3,
  kFillBlack = 4,
  kFillNone = 5,
  kTakeStrokeColor = 6,
  kStrokeOwnColor = 7,
  kStrokeWhite = 8,
  kStrokeBlack = 9,
  kStrokeNone = 10,
  kSwapTargets = 11,
};

class TrailPGCtrlr : public PGCtrlr {
 public:
  sdk::ErrorCode LoadParamsFromArt(sdk::ArtHandle art) override;
  void Apply() override;
  void Release() override;
  void Expand() override;
  void LiveUpdate() override;

  // Runs a target command inside an application context; false for a cancelled or unavailable
  // colour picker and for a command it does not know.
  bool SetTargetColor(int16_t command, bool pick);

  TrailPGParams& Params() const { return RecordOf<TrailPGParams>(*currentRecord); }
};

PGCtrlr* CreateTrailPGCtrlr(PGIndex index);

}  // namespace kaleidon
