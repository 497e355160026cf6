// The border filter's parameter record ("KALEIDON4_PST_Border.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

// `stepMode`: the automatic modes count the steps from the widest stroke at a density; the last
// takes `stepCount`.
enum BorderStepMode : int32_t {
  kHighDensitySteps = 0,
  kMediumDensitySteps = 1,
  kLowDensitySteps = 2,
  kGivenStepCount = 3,
};

// `style`.
enum BorderStyle : int32_t { kBorderOutside = 0, kBorderInside = 1 };

struct BorderPGParams {
  ParamsHeader header;
  int32_t uniteOverlaps;     // "M": inside style only, unite overlapping parts first
  double gradationCurve;     // "A": -1..1
  int32_t reverseGradation;  // "B"
  int32_t stepMode;          // "C": BorderStepMode
  int32_t autoStrokeStyle;   // "L"
  int32_t stepCount;         // "D": used when stepMode is kGivenStepCount
  double offsetAmount;       // "E": share of the widest stroke width
  double offsetAngle;        // "F": radians
  int32_t style;             // "G": BorderStyle
  int32_t shadowOn;          // "H"
  double shadowDensity;      // "I": 0..1
  double shadowOffset;       // "J": points
  double lightAngle;         // "K": radians
};

// Every parameter of the record with its range, default, action key and panel control, in the
// order of the record text.
std::span<const RecordKey> BorderParamKeys();

void SetDefaultBorderParams(BorderPGParams& block);
void WriteBorderParams(std::string& text, const BorderPGParams& block, bool withName);
void ReadBorderParams(std::string_view text, BorderPGParams& block, PresetIndex index);

}  // namespace kaleidon
