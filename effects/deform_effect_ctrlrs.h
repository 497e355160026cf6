// The controllers of the perspective warp, multi-wave and lens live effects, which deform the art
// with the tools' path drivers. A new instance first asks whether the selection is one group.
#pragma once

#include "effects/effect_ctrlr.h"
#include "presets/records/lens_effect.h"
#include "presets/records/warp_effect.h"
#include "presets/records/wave_effect.h"

namespace kaleidon {

template <class Record>
class DeformEffectCtrlr : public EffectCtrlr {
 public:
  DeformEffectCtrlr(PresetManager* manager, Record& params) : EffectCtrlr(manager, params.header, true) {}
};

using WarpEffectCtrlr = DeformEffectCtrlr<WarpEffectParams>;
using WaveEffectCtrlr = DeformEffectCtrlr<WaveEffectParams>;

class LensEffectCtrlr : public DeformEffectCtrlr<LensEffectParams> {
 public:
  using DeformEffectCtrlr::DeformEffectCtrlr;

  int32_t areaFlag = 0;  // the lens area is given by art
  sdk::ArtHandle areaArt = nullptr;
};

}  // namespace kaleidon
