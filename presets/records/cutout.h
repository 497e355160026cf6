// The cut-out filter's parameter record ("KALEIDON4_PST_Cutout.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

struct CutoutPGParams {
  ParamsHeader header;
  double shade;        // "A": darkening of the first step, 0..1
  double offset;       // "B": points
  double lightAngle;   // "C": radians
  int32_t stepCount;   // "D"
};

// Every parameter of the record with its range, default and action key, in the order of the
// record text.
std::span<const RecordKey> CutoutParamKeys();

void SetDefaultCutoutParams(CutoutPGParams& block);
void WriteCutoutParams(std::string& text, const CutoutPGParams& block, bool withName);
void ReadCutoutParams(std::string_view text, CutoutPGParams& block, PresetIndex index);

}  // namespace kaleidon
