// The host's "AI Live Effect Suite", version 8: effects kept live in an art's appearance.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct LiveEffectData {
  PluginRef self = nullptr;
  const char* name = nullptr;   // the effect's own name
  const char* title = nullptr;  // platform encoding
  int32_t major = 1;
  int32_t minor = 0;
  int32_t preferredInput = 0;
  int32_t styleFilterFlags = 0;
};

struct LiveEffectMenuData {
  const char* category = nullptr;  // platform encoding
  const char* title = nullptr;     // platform encoding
};

struct LiveEffectSuite {
  static constexpr char kName[] = "AI Live Effect Suite";
  static constexpr int32_t kVersion = 8;

  ErrorCode (*addLiveEffect)(const LiveEffectData* data, LiveEffectHandle* effect);
  // Adds an item of the host's effect menu for the effect; `name` names the item.
  ErrorCode (*addLiveEffectMenuItem)(LiveEffectHandle effect, const char* name, const LiveEffectMenuData* data,
                                     int32_t options);
  // From inside "AI Live Effect Edit Parameters": the message's dictionary becomes the
  // parameters of the instance being edited, and the host makes its live result again ("AI Live
  // Effect Go Live") before this returns. `context` is the edit message's.
  ErrorCode (*updateParameters)(void* context);
};

}  // namespace sdk
