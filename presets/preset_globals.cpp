/*
 * Keeps one process-wide set of PresetGlobals pointers. Until BindPresetGlobals replaces them,
 * they point at file-local storage: presets usable, no override, style -1 and an empty folder
 * path. Every later read goes through whichever set was bound last.
 */
#include "presets/preset_globals.h"

namespace kaleidon {
namespace {

struct OwnStorage {
  int32_t presetsUsable = 1;
  int32_t startupOverride = 0;
  int16_t current3DStyle = -1;
  int32_t fractalizeSeed = 0;
  char presetFolderPath[PresetGlobals::kFolderPathBytes] = {};
  sdk::FilePathHandle presetChooserFolder = nullptr;
  int32_t presetFileEncoding = 0;
};

OwnStorage gOwn;
PresetGlobals gGlobals = {&gOwn.presetsUsable,  &gOwn.startupOverride,     &gOwn.current3DStyle,
                          &gOwn.fractalizeSeed, gOwn.presetFolderPath,     &gOwn.presetChooserFolder,
                          &gOwn.presetFileEncoding};

}  // namespace

void BindPresetGlobals(const PresetGlobals& globals) { gGlobals = globals; }

const PresetGlobals& GetPresetGlobals() { return gGlobals; }

// Either flag is enough, so a start-up override enables presets even when the files were found
// unusable.
bool PresetsEnabled() { return *gGlobals.presetsUsable != 0 || *gGlobals.startupOverride != 0; }

}  // namespace kaleidon
