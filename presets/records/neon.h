// The neon filter's parameter record ("KALEIDON4_PST_Neon.txt").
#pragma once

#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct NeonPGParams {
  ParamsHeader header;
  int32_t uniteOverlaps;      // "R"
  int32_t trackCount;         // "A"
  double toneCurve;           // "B": fraction
  double contrast;            // "C": fraction
  int32_t stepStyle;          // "D": 0..2 automatic densities, 3 given step count
  int32_t autoLineStyle;      // "M"
  int32_t stepCount;          // "E"
  double eccentricity;        // "F": fraction
  double eccentricDirection;  // "G": radians
  int32_t glowOn;             // "N"
  double glowWidth;           // "O"
  double glowToneCurve;       // "P"
  double glowContrast;        // "Q"
  int32_t shadowOn;           // "H"
  double shadowDensity;       // "I"
  int32_t shadowReverseTone;  // "J"
  double shadowOffset;        // "K": points
  double lightDirection;      // "L": radians
};

void SetDefaultNeonParams(NeonPGParams& block);
void WriteNeonParams(std::string& text, const NeonPGParams& block, bool withName);
void ReadNeonParams(std::string_view text, NeonPGParams& block, PresetIndex index);

}  // namespace kaleidon
