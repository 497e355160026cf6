// The galaxy filter's parameter record ("KALEIDON4_PST_Galaxy.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

struct GalaxyPGParams {
  ParamsHeader header;
  int32_t branchCount;      // "A"
  double directionJitter;   // "B": radians
  int32_t keepAngle;        // "C"
  int32_t elementCount;     // "D"
  double bendJitter;        // "E": radians
  double twistAngle;        // "F": radians
  double twistJitter;       // "G": radians
  double centerRadius;      // "H": points
  double radiusJitter;      // "I": points
  double spread;            // "J": points
  double spreadJitter;      // "K": points
  int32_t showCenter;       // "L"
  double sizeJitter;        // "M": fraction
  double tipSize;           // "N": fraction
  int32_t stacking;         // "O": 0 on top, 1 beneath
  int32_t reproduceRandom;  // not stored
  int32_t seed;             // "Q"
};

// Every parameter of the record with its range, default, action key and panel control, in the
// order of the record text.
std::span<const RecordKey> GalaxyParamKeys();

void SetDefaultGalaxyParams(GalaxyPGParams& block);
void WriteGalaxyParams(std::string& text, const GalaxyPGParams& block, bool withName);
void ReadGalaxyParams(std::string_view text, GalaxyPGParams& block, PresetIndex index);

}  // namespace kaleidon
