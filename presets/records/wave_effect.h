// The multi-wave effect's parameter record ("KALEIDON5_PST_WaveEffect.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

struct WaveEffectParams {
  ParamsHeader header;
  int32_t transform;    // "A": wave style 0..4
  int32_t orientation;  // "B": 0 horizontal, 1 vertical
  double cycle;         // "C"
  double bendRatio;     // "D"
  double centerRatio;   // "E"
};

// The record key table, in the writer's key order.
std::span<const RecordKey> WaveEffectParamKeys();
void SetDefaultWaveEffectParams(WaveEffectParams& block);
void WriteWaveEffectParams(std::string& text, const WaveEffectParams& block, bool withName);
void ReadWaveEffectParams(std::string_view text, WaveEffectParams& block, PresetIndex index);

}  // namespace kaleidon
