// The host's "AI Plugin Suite", version 5.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct PluginSuite {
  static constexpr char kName[] = "AI Plugin Suite";
  static constexpr int32_t kVersion = 5;
};

}  // namespace sdk
