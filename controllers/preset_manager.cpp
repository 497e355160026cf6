#include "controllers/preset_manager.h"

#include <string>
#include <vector>

#include "controllers/controllers.h"
#include "presets/preset_files.h"

namespace kaleidon {

void PresetManager::RefreshPresetList() {
  if (owner == nullptr || owner->currentRecord == nullptr) return;
  std::vector<std::string> names;
  if (ReadPresetNames(*owner->currentRecord, names) != sdk::kNoError) names.clear();
  owner->RebuildPresetMenu(names);
}

}  // namespace kaleidon
