// What every feature parameter record shares: the header that names its preset file and preset,
// the host colour record some records embed, and the preset indexes used to load and save them.
#pragma once

#include <cstdint>

namespace kaleidon {

constexpr int kPresetFileNameSize = 256;
constexpr int kPresetNameSize = 256;

// The first two fields of every parameter record. `presetFileName` also selects the record's codec.
struct ParamsHeader {
  char presetFileName[kPresetFileNameSize];  // NUL-terminated, e.g. "KALEIDON4_PST_Border.txt"
  char presetName[kPresetNameSize];          // NUL-terminated UTF-8; empty for live-object data
};
static_assert(sizeof(ParamsHeader) == 512);

// Host colour kinds.
enum HostColorKind : int32_t {
  kColorGray = 0,
  kColorFourColor = 1,  // cyan, magenta, yellow, black
  kColorPattern = 2,
  kColorCustom = 3,  // a custom colour at a tint
  kColorGradient = 4,
  kColorThreeColor = 5,  // red, green, blue
  kColorNone = 6,
};

// The host's colour record: the kind, then the kind's data. Gray uses c[0], four-colour c[0..3],
// three-colour c[0..2]. Pattern, custom and gradient colours refer to a host object; record text
// carries only the kind and c[0..3] of them.
struct HostColor {
  int32_t kind;
  double c[4];
  void* object;  // the pattern, custom colour or gradient
  double tint;   // custom colour tint
};

// Preset indexes: which record of a preset file a load or save addresses.
using PresetIndex = int16_t;
constexpr PresetIndex kLiveObjectRecord = -3;  // a record read from a live object, not from a file
constexpr PresetIndex kDefaultSetting = -2;    // record 0, "Default Setting"
constexpr PresetIndex kLastSetting = -1;       // record 1, "Last Setting"; 0 and up: user presets

}  // namespace kaleidon
