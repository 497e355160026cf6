// The generation filter's parameter record ("KALEIDON4_PST_Generation.txt").
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct RecordKey;

// `feedUnit`: the feed as a fraction of the source's width, or in points.
enum GenerationFeedUnit : int32_t { kRelativeFeed = 0, kAbsoluteFeed = 1 };
// The panels' ranges of the feed in each unit (a fraction of 200 is 20000 %).
constexpr double kMaxRelativeFeed = 200;
constexpr double kMaxAbsoluteFeed = 16383;

struct GenerationPGParams {
  ParamsHeader header;
  int32_t count;           // "A"
  int32_t feedUnit;        // "B": GenerationFeedUnit
  double feed;             // "C"
  double rate;             // "D": fraction
  double direction;        // "E": radians
  double directionChange;  // "F": radians
  int32_t stacking;        // "G": 0 on top, 1 beneath
};

// Every parameter of the record with its range, default and action key, in the order of the
// record text.
std::span<const RecordKey> GenerationParamKeys();

// Brings a relative feed into the panel's range, as the panel does after converting a feed from points.
void KeepGenerationFeedInRange(GenerationPGParams& block);

void SetDefaultGenerationParams(GenerationPGParams& block);
void WriteGenerationParams(std::string& text, const GenerationPGParams& block, bool withName);
void ReadGenerationParams(std::string_view text, GenerationPGParams& block, PresetIndex index);

}  // namespace kaleidon
