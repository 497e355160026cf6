// The border filter's parameter record ("KALEIDON4_PST_Border.txt").
#pragma once

#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct BorderPGParams {
  ParamsHeader header;
  int32_t uniteOverlaps;     // "M": inside style only, unite overlapping parts first
  double gradationCurve;     // "A": -1..1
  int32_t reverseGradation;  // "B"
  int32_t stepMode;          // "C": 0 high, 1 medium, 2 low density, 3 given count
  int32_t autoStrokeStyle;   // "L"
  int32_t stepCount;         // "D": used when stepMode is 3
  double offsetAmount;       // "E": share of the widest stroke width
  double offsetAngle;        // "F": radians
  int32_t style;             // "G": 0 outside, 1 inside
  int32_t shadowOn;          // "H"
  double shadowDensity;      // "I": 0..1
  double shadowOffset;       // "J": points
  double lightAngle;         // "K": radians
};

void SetDefaultBorderParams(BorderPGParams& block);
void WriteBorderParams(std::string& text, const BorderPGParams& block, bool withName);
void ReadBorderParams(std::string_view text, BorderPGParams& block, PresetIndex index);

}  // namespace kaleidon
