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
constexpr uint32_t kUnitResolution = static_cast<uint32_t>(fourCC("#Rsl"));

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

  // Whether the user is recording an action now.
  ErrorCode (*inRecordMode)(bool* recording);
  // A parameter value to record: keys with their values, each set once more replaces the first.
  ErrorCode (*newActionParamValue)(ActionParamsHandle* value);
  ErrorCode (*disposeActionParamValue)(ActionParamsHandle value);
  ErrorCode (*setInteger)(ActionParamsHandle value, uint32_t key, int32_t number);
  ErrorCode (*setReal)(ActionParamsHandle value, uint32_t key, double number);
  // A real with its unit (kUnitPercent, kUnitAngle, kUnitPixels, kUnitResolution).
  ErrorCode (*setUnitReal)(ActionParamsHandle value, uint32_t key, uint32_t unit, double number);
  ErrorCode (*setBoolean)(ActionParamsHandle value, uint32_t key, bool flag);
  // An enumerated value: the name of the choice (UTF-8) and its number.
  ErrorCode (*setEnumerated)(ActionParamsHandle value, uint32_t key, const char* name, int32_t number);
  ErrorCode (*setString)(ActionParamsHandle value, uint32_t key, const char* text);
  // Adds an event of a registered action with the value to the action being recorded; 1 for
  // `dialogState` asks the replay to show the action's dialog.
  ErrorCode (*recordActionEvent)(const char* name, int32_t dialogState, ActionParamsHandle value);

  // The readers of a played value. kNotFound for a key the value does not hold, kBadParameter for
  // one of another type. A real is read with or without its unit.
  ErrorCode (*getInteger)(ActionParamsHandle value, uint32_t key, int32_t* number);
  ErrorCode (*getReal)(ActionParamsHandle value, uint32_t key, double* number);
  ErrorCode (*getUnitReal)(ActionParamsHandle value, uint32_t key, uint32_t* unit, double* number);
  ErrorCode (*getBoolean)(ActionParamsHandle value, uint32_t key, bool* flag);
  // The name comes as a new host string for the caller to dispose of (null to leave it).
  ErrorCode (*getEnumerated)(ActionParamsHandle value, uint32_t key, HostStringHandle* name, int32_t* number);
  ErrorCode (*getString)(ActionParamsHandle value, uint32_t key, HostStringHandle* text);
};

}  // namespace sdk
