// The host's "AI Plugin Group Suite", version 7.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct PluginGroupSuite {
  static constexpr char kName[] = "AI Plugin Group Suite";
  static constexpr int32_t kVersion = 7;
};

}  // namespace sdk
