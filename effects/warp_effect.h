// The perspective warp live effect: the warp tool's point maps and path drivers, driven by a
// simulated drag built from the art's bounds and the instance's parameters instead of the mouse.
#pragma once

#include <cstdint>

#include "effects/deform_effect_ctrlrs.h"
#include "geometry/drag_state.h"
#include "presets/records/warp_effect.h"

namespace kaleidon {

// The anchor of the simulated drag by style: 0 the centre line, 1 the low edge (bottom, or left
// when vertical), 2 the high edge (top, right).
extern const int16_t kWarpEffectAnchors[22];

// Fills the drag state with the drag the effect simulates over the art's bounds; nothing for a
// style outside 0..21. Host errors of the bounds are answered.
sdk::ErrorCode WarpEffectSetupDrag(const WarpEffectParams& record, sdk::ArtHandle art, ToolDragState& drag);
// Warps every path of the art (the art itself when it is a path, else the paths inside its groups
// and compound paths) with the drag state; a path over the segment limit stays as it was.
sdk::ErrorCode WarpEffectApplyToArt(const WarpEffectParams& record, sdk::ArtHandle art);

class WarpEffectCtrlr : public DeformEffectCtrlr<WarpEffectParams> {
 public:
  WarpEffectCtrlr(PresetManager* manager, WarpEffectParams& params);

  sdk::ErrorCode GoLive(sdk::LiveEffectGoMessage& message) override;

 protected:
  std::unique_ptr<EffectDialogController> MakeDialog() override;
  // No bend and no offset.
  WarpEffectParams Neutral(const WarpEffectParams& from, const WarpEffectParams* own) const override;
};

}  // namespace kaleidon
