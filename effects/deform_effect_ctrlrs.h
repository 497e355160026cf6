// The controllers of the multi-wave and lens live effects, which deform the art with the tools'
// path drivers. A new instance first asks whether the selection is one group.
#pragma once

#include "effects/effect_ctrlr.h"
#include "presets/records/lens_effect.h"
#include "presets/records/wave_effect.h"

namespace kaleidon {

template <class Record>
class DeformEffectCtrlr : public EffectCtrlr {
 public:
  DeformEffectCtrlr(EffectIndex index, PresetManager* manager, Record& params)
      : EffectCtrlr(index, manager, params.header, sizeof(Record), true) {}
};

class WaveEffectCtrlr : public DeformEffectCtrlr<WaveEffectParams> {
 public:
  WaveEffectCtrlr(PresetManager* manager, WaveEffectParams& params) : DeformEffectCtrlr(kEffectWave, manager, params) {}
};

class LensEffectCtrlr : public DeformEffectCtrlr<LensEffectParams> {
 public:
  LensEffectCtrlr(PresetManager* manager, LensEffectParams& params) : DeformEffectCtrlr(kEffectLens, manager, params) {}

  int32_t areaFlag = 0;  // the lens area is given by art
  sdk::ArtHandle areaArt = nullptr;
};

}  // namespace kaleidon
