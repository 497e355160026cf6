// The recordable actions of the path-generator filters: each action's name, title, ActionId and
// parameter keys, and their registration with the host's action manager.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/globals.h"

namespace kaleidon {

struct ActionKey {
  uint32_t key;    // four characters
  uint32_t type;   // sdk::kActionInteger, ...
  const char* label;
  bool shown;
};

struct ActionDescription {
  const char* name;
  const char* localizedName;
  ActionId id;
  std::span<const ActionKey> keys;
};

// The actions in the order the start-up registers them: border, circle, cut-out, emboss,
// explosion, frame, galaxy, generation, neon, reflections, shadow.
extern const std::array<const ActionDescription*, 11> kPGActions;

// Registers the action when the host has an action manager: its keys in order, each with its label
// as a host string, the ActionId written into its slot of `actionIds` and that slot's address as
// the action's user data. The first error is returned, also that of a label the host cannot take.
sdk::ErrorCode RegisterAction(const ActionDescription& action, sdk::PluginRef self);

}  // namespace kaleidon
