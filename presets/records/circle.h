// The circle filter's parameter record ("KALEIDON4_PST_Circle.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

// `basePoint`: the point of the source's bounds the ring's centre starts from, in reading order.
enum CircleBasePoint : int32_t {
  kCircleTopLeft = 0,
  kCircleMiddleLeft = 3,
  kCircleCentre = 4,
  kCircleBottomRight = 8,
};

struct CirclePGParams {
  ParamsHeader header;
  int32_t count;            // "A": number of copies
  int32_t keepAngle;        // "B"
  int32_t basePoint;        // "C": 0..8, top left to bottom right
  double offsetH;           // "D": points
  double offsetV;           // "E": points
  int32_t showCenter;       // "F"
  double heightRatio;       // "G": fraction
  int32_t reverseOrder;     // "W"
  int32_t anchorRadialOn;   // "H"
  int32_t anchorAngularOn;  // "I"
  double anchorRadial;      // "J": fraction
  double anchorAngular;     // "K": radians
  int32_t inRadialOn;       // "L"
  int32_t inAngularOn;      // "M"
  double inRadial;          // "N"
  double inAngular;         // "O"
  int32_t outRadialOn;      // "P"
  int32_t outAngularOn;     // "Q"
  double outRadial;         // "R"
  double outAngular;        // "S"
  int32_t randomOrder;      // "T"
  int32_t reproduceRandom;  // not stored
  int32_t seed;             // "V"
  int32_t randomOn;         // "X"
};

// Every parameter of the record with its range, default, action key and panel control, in the
// order of the record text.
std::span<const RecordKey> CircleParamKeys();

void SetDefaultCircleParams(CirclePGParams& block);
void WriteCircleParams(std::string& text, const CirclePGParams& block, bool withName);
void ReadCircleParams(std::string_view text, CirclePGParams& block, PresetIndex index);

}  // namespace kaleidon
