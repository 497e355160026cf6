// The frame filter's parameter record ("KALEIDON4_PST_Frame.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

// `spacingUnit`: the steps as fractions of the source's width or height, or as lengths in points.
enum FrameSpacingUnit : int32_t { kFrameRelativeSpacing = 0, kFrameAbsoluteSpacing = 1 };
// `direction`: the way round the rectangle; the first side runs along +y clockwise, along +x
// counter-clockwise.
enum FrameDirection : int32_t { kFrameClockwise = 0, kFrameCounterClockwise = 1 };
// The largest step either unit allows: 16383 points (the relative unit's panel stops at 200).
constexpr double kFrameMaxStep = 16383;

struct FramePGParams {
  ParamsHeader header;
  int32_t horizontalCopies;  // "A"
  int32_t verticalCopies;    // "B"
  int32_t keepAngle;         // "C"
  int32_t spacingUnit;       // "D": 0 fractions of the source size, 1 points
  double sideStep;           // "E"
  double cornerStep;         // "F"
  double cornerOffset;       // "G": fraction of cornerStep
  int32_t placeAtCorners;    // "H"
  int32_t direction;         // "I": 1 counter-clockwise, 0 clockwise
  int32_t stackInOrder;      // "J": the inverse of reverseOrder in older records
  int32_t reverseOrder;      // "Z"
  int32_t jitterAnchorH;     // "K"
  int32_t jitterAnchorV;     // "L"
  double anchorAmountH;      // "M"
  double anchorAmountV;      // "N"
  int32_t jitterInH;         // "O"
  int32_t jitterInV;         // "P"
  double inAmountH;          // "Q"
  double inAmountV;          // "R"
  int32_t jitterOutH;        // "S"
  int32_t jitterOutV;        // "T"
  double outAmountH;         // "U"
  double outAmountV;         // "V"
  int32_t randomOrder;       // "W"
  int32_t reproduceRandom;   // not stored
  int32_t seed;              // "Y"
  int32_t randomOn;          // "a"
};

// Every parameter of the record with its range, default, action key and panel control, in the
// order of the record text.
std::span<const RecordKey> FrameParamKeys();

void SetDefaultFrameParams(FramePGParams& block);
void WriteFrameParams(std::string& text, const FramePGParams& block, bool withName);
void ReadFrameParams(std::string_view text, FramePGParams& block, PresetIndex index);

}  // namespace kaleidon
