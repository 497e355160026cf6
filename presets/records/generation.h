// The generation filter's parameter record ("KALEIDON4_PST_Generation.txt").
#pragma once

#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct GenerationPGParams {
  ParamsHeader header;
  int32_t count;           // "A"
  int32_t feedUnit;        // "B": 0 fraction of the source width, 1 points
  double feed;             // "C"
  double rate;             // "D": fraction
  double direction;        // "E": radians
  double directionChange;  // "F": radians
  int32_t stacking;        // "G": 0 on top, 1 beneath
};

void SetDefaultGenerationParams(GenerationPGParams& block);
void WriteGenerationParams(std::string& text, const GenerationPGParams& block, bool withName);
void ReadGenerationParams(std::string_view text, GenerationPGParams& block, PresetIndex index);

}  // namespace kaleidon
