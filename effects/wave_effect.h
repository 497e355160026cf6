// The multi-wave live effect: the multi-wave tool's point maps and path drivers, driven by a
// simulated drag built from the art's bounds and the instance's parameters instead of the mouse.
#pragma once

#include <cstdint>

#include "effects/deform_effect_ctrlrs.h"
#include "geometry/drag_state.h"
#include "presets/records/wave_effect.h"

namespace kaleidon {

// Fills the drag state with the drag the effect simulates over the art's bounds; nothing for a
// style outside 0..4. Host errors of the bounds are answered.
sdk::ErrorCode WaveEffectSetupDrag(const WaveEffectParams& record, sdk::ArtHandle art, ToolDragState& drag);
// Bends every path of the art (the art itself when it is a path, else the paths inside its groups
// and compound paths) with the drag state.
sdk::ErrorCode WaveEffectApplyToArt(const WaveEffectParams& record, sdk::ArtHandle art);

class WaveEffectCtrlr : public DeformEffectCtrlr<WaveEffectParams> {
 public:
  WaveEffectCtrlr(PresetManager* manager, WaveEffectParams& params);

  sdk::ErrorCode GoLive(sdk::LiveEffectGoMessage& message) override;

 protected:
  std::unique_ptr<EffectDialogController> MakeDialog() override;
  // No cycles, no bend and no offset.
  WaveEffectParams Neutral(const WaveEffectParams& from, const WaveEffectParams* own) const override;
};

}  // namespace kaleidon
