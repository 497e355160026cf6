// The host's "AI Action Manager Suite", version 5: recordable actions. A plug-in registers each
// action with the description of its parameters; playing the action sends "Action Manager" /
// "Do Action" with the user data given at registration and the recorded parameter values.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

// Parameter types.
constexpr uint32_t kActionInteger = static_cast<uint32_t>(fourCC("long"));
constexpr uint32_t kActionReal = static_cast<uint32_t>(fourCC("real"));
constexpr uint32_t kActionBoolean = static_cast<uint32_t>(fourCC("bool"));
constexpr uint32_t kActionEnumerated = static_cast<uint32_t>(fourCC("enum"));
constexpr uint32_t kActionString = static_cast<uint32_t>(fourCC("strn"));

// Units of real parameters.
constexpr uint32_t kUnitPercent = static_cast<uint32_t>(fourCC("#Prc"));
constexpr uint32_t kUnitAngle = static_cast<uint32_t>(fourCC("#Ang"));
constexpr uint32_t kUnitPixels = static_cast<uint32_t>(fourCC("#Pxl"));

struct ActionManagerSuite {
  static constexpr char kName[] = "AI Action Manager Suite";
  static constexpr int32_t kVersion = 5;

  // A description of an action's parameters, in the order the keys are set.
  ErrorCode (*newActionParamType)(ActionParamTypeHandle* type);
  // `label` is shown with the parameter; a hidden parameter is not shown.
  ErrorCode (*actionParamTypeSetKey)(ActionParamTypeHandle type, uint32_t key, HostStringHandle label,
                                     uint32_t typeCode, bool shown);
  ErrorCode (*disposeActionParamType)(ActionParamTypeHandle type);
  // Registers the action; the host keeps a copy of the parameter description. kBadParameter for a
  // name registered before.
  ErrorCode (*registerActionEvent)(const char* name, const char* localizedName, int32_t version,
                                   int32_t callbackFlags, PluginRef self, void* userData,
                                   ActionParamTypeHandle type);
};

}  // namespace sdk
