// The seven tools of the host's tool palette and their registration at start-up.
#pragma once

#include <array>
#include <cstdint>

#include "platform/sdk/types.h"

namespace kaleidon {

// A tool; also the slot of its handle in `toolHandles` of the global record. 3 and 7 are unused.
enum ToolIndex : int16_t {
  kNoTool = -1,
  kToolWarp = 0,
  kToolWave = 1,
  kToolLens = 2,
  kToolCraft = 4,
  kToolRough = 5,
  kToolBroom = 6,
  kTool3DRotate = 8,
};

struct ToolDescription {
  ToolIndex index;
  const char* title;  // also the tooltip, the panel title and the undo text
  int32_t lightIconId;
  int32_t darkIconId;
};

// In the order of registration.
extern const std::array<ToolDescription, 7> kTools;

// Gives the tools' icons and cursors to the window layer, as resources of the plug-in's module, and
// registers the seven tools in one palette group, in the toolsets {warp, wave, lens},
// {craft, rough, broom} and {live 3D rotate}, each handle into its slot of `toolHandles`. The first
// failing host call ends it with its code.
sdk::ErrorCode AddTools(sdk::PluginRef self);

}  // namespace kaleidon
