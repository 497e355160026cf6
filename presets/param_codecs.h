// The codec registry: a parameter record's preset file name picks the writer and reader of its
// record text.
#pragma once

#include <string>
#include <string_view>

#include "presets/records/record_common.h"

namespace kaleidon {

struct ParamsCodec {
  const char* presetFileName;
  // `withName` puts the record's preset name on the header line (files); live-object data goes
  // without it.
  void (*write)(std::string& text, ParamsHeader& record, bool withName);
  void (*read)(std::string_view text, ParamsHeader& record, PresetIndex index);
};

// The codec of a feature by its preset file name (any 3D style's file gives the 3D path codec), or
// null. Live-object data are read and written with the codec of the filter being edited.
const ParamsCodec* FindParamsCodecOfFile(std::string_view presetFileName);

// The codec of the record, or null when its preset file name has none. A 3D path record has one
// only when the name is the preset file of its own style.
const ParamsCodec* FindParamsCodec(const ParamsHeader& record);

// Appends the record's text, named with its preset name. False, with `text` unchanged, when the
// record has no codec. (The fractalize writer first stores the last run's seed in the record.)
bool EncodeParams(std::string& text, ParamsHeader& record);
// Reads `text` into the record. False, with the record unchanged, when it has no codec.
bool DecodeParams(std::string_view text, ParamsHeader& record, PresetIndex index);

}  // namespace kaleidon
