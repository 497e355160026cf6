// The explosion filter's parameter record ("KALEIDON4_PST_Explosion.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

// `spacing`: how the distance a copy is pushed out is spread.
enum ExplosionSpacing : int32_t { kDecelerating = 0, kConstantSpeed = 1, kAccelerating = 2 };
// `fadeMode`: which copies are the most transparent.
enum ExplosionFade : int32_t { kFadeInward = 0, kFadeOutward = 1, kFadeRandom = 2 };

struct ExplosionPGParams {
  ParamsHeader header;
  int32_t count;            // "A"
  int32_t keepAngle;        // "B"
  double angleJitter;       // "C": radians
  double centerRadius;      // "D": points
  double spread;            // "E": points
  int32_t spacing;          // "F": 0 decelerating, 1 constant, 2 accelerating
  int32_t showCenter;       // "G"
  double tipSize;           // "H": fraction
  int32_t fadeMode;         // "K": 0 inside, 1 outside, 2 random
  double opacity;           // "L": fraction
  int32_t reproduceRandom;  // not stored
  int32_t seed;             // "J"
};

// Every parameter of the record with its range, default, action key and panel control, in the
// order of the record text.
std::span<const RecordKey> ExplosionParamKeys();

void SetDefaultExplosionParams(ExplosionPGParams& block);
void WriteExplosionParams(std::string& text, const ExplosionPGParams& block, bool withName);
void ReadExplosionParams(std::string_view text, ExplosionPGParams& block, PresetIndex index);

}  // namespace kaleidon
