// The emboss filter's parameter record ("KALEIDON4_PST_Emboss.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

struct EmbossPGParams {
  ParamsHeader header;
  int32_t style;      // "A": 0 normal, 1 highlights only, 2 shadows only
  double contrast;    // "B": fraction
  double offset;      // "C": points
  double lightAngle;  // "D": radians
  int32_t reverse;    // "E"
  int32_t steps;      // "F"
};

// Every parameter of the record with its range, default and action key, in the order of the
// record text.
std::span<const RecordKey> EmbossParamKeys();

void SetDefaultEmbossParams(EmbossPGParams& block);
void WriteEmbossParams(std::string& text, const EmbossPGParams& block, bool withName);
void ReadEmbossParams(std::string_view text, EmbossPGParams& block, PresetIndex index);

}  // namespace kaleidon
