// The fields of the plug-in's global record that the preset code reads and writes. The core binds
// them to its global record when it allocates it; until then they refer to storage of their own.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace kaleidon {

struct PresetGlobals {
  static constexpr int kFolderPathBytes = 300;  // of `presetFolderPath`, with the terminator

  int32_t* presetsUsable;                    // the preset files can be used
  int32_t* startupOverride;                  // act as if they could
  int16_t* current3DStyle;                   // style of the open 3D path record, -1 for none
  int32_t* fractalizeSeed;                   // seed of the last fractalize run
  char* presetFolderPath;                    // kFolderPathBytes bytes of UTF-8, ending with '/'
  sdk::FilePathHandle* presetChooserFolder;  // the folder the preset folder chooser starts in
  int32_t* presetFileEncoding;               // encoding of the preset file validated last
};

void BindPresetGlobals(const PresetGlobals& globals);
const PresetGlobals& GetPresetGlobals();

// Presets are usable, or the user asked at start-up to act as if they were.
bool PresetsEnabled();

}  // namespace kaleidon
