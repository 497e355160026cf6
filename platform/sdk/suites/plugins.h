// The host's "SP Plug-ins Suite", version 6.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct PluginsSuite {
  static constexpr char kName[] = "SP Plug-ins Suite";
  static constexpr int32_t kVersion = 6;
};

}  // namespace sdk
