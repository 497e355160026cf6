// What every feature parameter record shares: the header that names its preset file and preset,
// the host colour record some records embed, and the preset indexes used to load and save them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kaleidon {

constexpr int kPresetFileNameSize = 256;
constexpr int kPresetNameSize = 256;

// The first two fields of every parameter record. `presetFileName` also selects the record's codec.
struct ParamsHeader {
  char presetFileName[kPresetFileNameSize];  // NUL-terminated, e.g. "KALEIDON4_PST_Border.txt"
  char presetName[kPresetNameSize];          // NUL-terminated UTF-8; empty for live-object data
};
static_assert(sizeof(ParamsHeader) == 512);

// A feature's record reached from its header. Every record is a plain fixed layout that begins with
// its header, so the two share an address; this is the one place that relies on it.
template <class Record>
Record& RecordOf(std::conditional_t<std::is_const_v<Record>, const ParamsHeader&, ParamsHeader&> header) {
  using Plain = std::remove_const_t<Record>;
  static_assert(std::is_standard_layout_v<Plain> && std::is_trivially_copyable_v<Plain>,
                "records are plain fixed layouts");
  static_assert(offsetof(Plain, header) == 0, "a record begins with its header");
  return reinterpret_cast<Record&>(header);
}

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
