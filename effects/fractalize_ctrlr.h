// The fractalize effect's controller, which also serves the fractalize menu filter, with the
// recorded action "KdN4_Fractalize_Action".
#pragma once

#include "effects/effect_ctrlr.h"
#include "presets/records/fractalize.h"

namespace kaleidon {

class FractalizeEffectCtrlr : public EffectCtrlr {
 public:
  FractalizeEffectCtrlr(PresetManager* manager, FractalizeParams& params);

  sdk::ErrorCode GoFilter(sdk::FilterMessage& message) override;

  FractalizeParams& params() const { return *params_; }

  // Set once the action is registered: only then are filter runs recorded.
  void* actionMarker = nullptr;

 private:
  FractalizeParams* params_;
};

// Registers "KdN4_Fractalize_Action" with its thirteen keys and the fractalize ActionId slot as
// user data; 0 without an action manager.
sdk::ErrorCode FractalizeRegisterAction(FractalizeEffectCtrlr& controller, sdk::PluginRef self);

// Replays the action: the recorded keys are read into a copy of the effect's record (a missing
// generator, level, density, height, distortion or unit ends the replay with the reader's error);
// with the dialog asked for, the copy becomes the effect's record and the filter's dialog runs
// first (a cancelled dialog ends the replay with 0); then the filter runs on the selected paths.
// Without the dialog the effect's record is not changed.
sdk::ErrorCode FractalizePlayAction(const sdk::DoActionMessage& message, FractalizeEffectCtrlr& controller);

// The fractalize filter on the selected paths.
sdk::ErrorCode FractalizeSelectedPaths(FractalizeParams& params);

}  // namespace kaleidon
