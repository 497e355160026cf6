// The lens effect's parameter record ("KALEIDON5_PST_LensEffect.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/sdk/types.h"
#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

struct LensEffectParams {
  ParamsHeader header;
  int32_t transform;             // "A": LensType 0..3
  double fishEyeAmount;          // "B"
  double lupeAmount;             // "C"
  double twirlAmount;            // "D": radians
  int32_t twirlCycle;            // "E"
  sdk::RealPoint opticalAmount;  // "F"
  int32_t group_f;               // "G"
  int32_t lensStyle;             // "J": 0 inscribed ellipse, 1 circumscribed circle
  sdk::RealPoint centerRatio;    // "H"
  sdk::RealPoint sizeRatio;      // "I"
};

// The record key table, in the writer's key order.
std::span<const RecordKey> LensEffectParamKeys();
void SetDefaultLensEffectParams(LensEffectParams& block);
void WriteLensEffectParams(std::string& text, const LensEffectParams& block, bool withName);
void ReadLensEffectParams(std::string_view text, LensEffectParams& block, PresetIndex index);

}  // namespace kaleidon
