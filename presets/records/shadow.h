// The shadow filter's parameter record ("KALEIDON4_PST_Shadow.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

struct ShadowPGParams {
  ParamsHeader header;
  double shade;         // "A": shadow density, fraction
  double offset;        // "B": points
  double lightAngle;    // "C": radians
  double transparency;  // "D": fraction
};

// Every parameter of the record with its range, default and action key, in the order of the
// record text.
std::span<const RecordKey> ShadowParamKeys();

void SetDefaultShadowParams(ShadowPGParams& block);
void WriteShadowParams(std::string& text, const ShadowPGParams& block, bool withName);
void ReadShadowParams(std::string_view text, ShadowPGParams& block, PresetIndex index);

}  // namespace kaleidon
