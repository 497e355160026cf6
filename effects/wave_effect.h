// The multi-wave live effect: the multi-wave tool's point maps and path drivers, driven by a
// simulated drag built from the art's bounds and the instance's parameters instead of the mouse.
#pragma once

#include <cstdint>

#include "effects/effect_ctrlr.h"
#include "geometry/drag_state.h"
#include "presets/records/wave_effect.h"

namespace kaleidon {

// The record as the effect uses it: a style outside 0..4 stays as it is (the art is then left
// alone), the orientation is 0 or 1, the cycles and ratios are held to the dialog's ranges.
WaveEffectParams ClampedWaveEffectParams(const WaveEffectParams& record);

// Fills the drag state with the drag the effect simulates over the art's bounds; nothing for a
// style outside 0..4. Host errors of the bounds are answered.
sdk::ErrorCode WaveEffectSetupDrag(const WaveEffectParams& record, sdk::ArtHandle art, ToolDragState& drag);
// Bends every path of the art (the art itself when it is a path, else the paths inside its groups
// and compound paths) with the drag state.
sdk::ErrorCode WaveEffectApplyToArt(const WaveEffectParams& record, sdk::ArtHandle art);

class WaveEffectCtrlr : public EffectCtrlr {
 public:
  WaveEffectCtrlr(PresetManager* manager, WaveEffectParams& params);

  sdk::ErrorCode GoLive(sdk::LiveEffectGoMessage& message) override;
  sdk::ErrorCode InterpolateParameters(sdk::LiveEffectInterpolateMessage& message) override;

  WaveEffectParams& working() const { return *reinterpret_cast<WaveEffectParams*>(workingRecord); }

 protected:
  std::unique_ptr<EffectDialogController> MakeDialog() override;
  void ReadDictionary(sdk::DictionaryHandle dictionary, ParamsHeader& record) const override;
  void WriteDictionary(sdk::DictionaryHandle dictionary, const ParamsHeader& record) const override;
};

}  // namespace kaleidon
