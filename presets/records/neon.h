// The neon filter's parameter record ("KALEIDON4_PST_Neon.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

// `stepStyle`: the automatic styles count the copies from each stroke's width at a density; the
// last takes `stepCount` copies per pass.
enum NeonStepStyle : int32_t {
  kNeonHighDensity = 0,
  kNeonMediumDensity = 1,
  kNeonLowDensity = 2,
  kNeonGivenSteps = 3,
};

struct NeonPGParams {
  ParamsHeader header;
  int32_t uniteOverlaps;      // "R"
  int32_t trackCount;         // "A"
  double toneCurve;           // "B": fraction
  double contrast;            // "C": fraction
  int32_t stepStyle;          // "D": NeonStepStyle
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

// Every parameter of the record with its range, default, action key and panel control, in the
// order of the record text.
std::span<const RecordKey> NeonParamKeys();

void SetDefaultNeonParams(NeonPGParams& block);
void WriteNeonParams(std::string& text, const NeonPGParams& block, bool withName);
void ReadNeonParams(std::string_view text, NeonPGParams& block, PresetIndex index);

}  // namespace kaleidon
