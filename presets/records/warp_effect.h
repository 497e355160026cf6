// The perspective warp effect's parameter record ("KALEIDON5_PST_WarpEffect.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

struct WarpEffectParams {
  ParamsHeader header;
  int32_t transform;      // "A": warp style 0..21
  int32_t orientation;    // "B": 0 horizontal, 1 vertical
  double marginRatio;     // "C"
  double bendRatio;       // "D"
  double centerRatio;     // "E"
  int32_t perspective_f;  // "F"
};

// The record key table, in the writer's key order.
std::span<const RecordKey> WarpEffectParamKeys();
void SetDefaultWarpEffectParams(WarpEffectParams& block);
void WriteWarpEffectParams(std::string& text, const WarpEffectParams& block, bool withName);
void ReadWarpEffectParams(std::string_view text, WarpEffectParams& block, PresetIndex index);

}  // namespace kaleidon
