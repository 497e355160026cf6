// PresetManager: the one record through which the preset operations of whichever controller shows
// its panel or dialog (the owner) reach that controller's preset file. Created at start-up.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace kaleidon {

class KALEIDON4Ctrlr;

struct PresetManager {
  static constexpr int kImportPathSize = 302;

  win::Window editor = nullptr;     // the open preset editor
  KALEIDON4Ctrlr* owner = nullptr;  // whose presets are managed
  char importSource[kImportPathSize] = {};       // UTF-8 path of the preset file chosen for import
  char importDestination[kImportPathSize] = {};  // UTF-8 path of the owner's preset file
  int16_t importCapacity = 0;                    // how many presets the import may still add

  // Rebuilds the owner's preset menu from the user presets of the owner's preset file; a file
  // that cannot be read leaves the menu without presets. Nothing without an owner or its record.
  void RefreshPresetList();
};

}  // namespace kaleidon
