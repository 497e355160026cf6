// The trail filter's parameter record ("KALEIDON4_PST_Trail.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/sdk/types.h"
#include "presets/records/record_common.h"

namespace kaleidon {

struct TrailPGParams {
  ParamsHeader header;
  int32_t stackOrder;         // "A": 0 new copies above, 1 below
  double startDensity;        // "B": fraction
  int32_t steps;              // "C"
  int32_t spacingEase;        // "D": 0 decelerating, 1 constant, 2 accelerating
  int32_t fillTargetMode;     // "E": TrailTargetMode 0..3
  int32_t strokeTargetMode;   // "F"
  HostColor fillTargetColor;  // "G"
  HostColor strokeTargetColor;  // "H"
  double densityTarget;       // "I"
  double opacityTarget;       // "R"
  double rotation;            // "J": radians
  sdk::RealPoint sizeRatio;   // "K": fractions
  double centerDirection;     // "L": radians
  double centerOffset;        // "M": points
  double tailDirection;       // "N": radians
  double tailOffset;          // "O": points
  sdk::RealPoint centerVector;  // "P": from L and M
  sdk::RealPoint tailVector;    // "Q": from N and O
  int32_t showCenterPoint;    // "S"
};

// White in the document's colour model for a fill and a stroke colour; both stay unchanged when the
// model cannot be read.
void GetWhiteColors(HostColor& fill, HostColor& stroke);
// The centre and tail vectors from their directions and offsets.
void UpdateTrailVectors(TrailPGParams& block);
void SetDefaultTrailParams(TrailPGParams& block);
struct RecordKey;
// The record's keys with their ranges and panel controls.
std::span<const RecordKey> TrailParamKeys();
void WriteTrailParams(std::string& text, const TrailPGParams& block, bool withName);
void ReadTrailParams(std::string_view text, TrailPGParams& block);

}  // namespace kaleidon
