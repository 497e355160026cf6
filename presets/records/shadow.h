// The shadow filter's parameter record ("KALEIDON4_PST_Shadow.txt").
#pragma once

#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct ShadowPGParams {
  ParamsHeader header;
  double shade;         // "A": shadow density, fraction
  double offset;        // "B": points
  double lightAngle;    // "C": radians
  double transparency;  // "D": fraction
};

void SetDefaultShadowParams(ShadowPGParams& block);
void WriteShadowParams(std::string& text, const ShadowPGParams& block, bool withName);
void ReadShadowParams(std::string_view text, ShadowPGParams& block, PresetIndex index);

}  // namespace kaleidon
