// The reflections filter's parameter record ("KALEIDON4_PST_Reflections.txt").
#pragma once

#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct ReflectionsPGParams {
  ParamsHeader header;
  int32_t symmetryType;  // "A": 0 horizontal, 1 vertical, 2 both axes, 3 radial
  double offsetH;        // "B": points
  double offsetV;        // "C": points
  int32_t axisCount;     // "D": radial axes
};

void SetDefaultReflectionsParams(ReflectionsPGParams& block);
void WriteReflectionsParams(std::string& text, const ReflectionsPGParams& block, bool withName);
void ReadReflectionsParams(std::string_view text, ReflectionsPGParams& block, PresetIndex index);

}  // namespace kaleidon
