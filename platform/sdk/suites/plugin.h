// The host's "AI Plugin Suite", version 5: the plug-in's option word.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct PluginSuite {
  static constexpr char kName[] = "AI Plugin Suite";
  static constexpr int32_t kVersion = 5;

  ErrorCode (*getPluginOptions)(PluginRef self, int32_t* options);
  ErrorCode (*setPluginOptions)(PluginRef self, int32_t options);
};

}  // namespace sdk
