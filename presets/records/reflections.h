// The reflections filter's parameter record ("KALEIDON4_PST_Reflections.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

struct ReflectionsPGParams {
  ParamsHeader header;
  int32_t symmetryType;  // "A": 0 horizontal, 1 vertical, 2 both axes, 3 radial
  double offsetH;        // "B": points
  double offsetV;        // "C": points
  int32_t axisCount;     // "D": radial axes
};

// Every parameter of the record with its range, default and action key, in the order of the
// record text.
std::span<const RecordKey> ReflectionsParamKeys();

void SetDefaultReflectionsParams(ReflectionsPGParams& block);
void WriteReflectionsParams(std::string& text, const ReflectionsPGParams& block, bool withName);
void ReadReflectionsParams(std::string_view text, ReflectionsPGParams& block, PresetIndex index);

}  // namespace kaleidon
