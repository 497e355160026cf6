// The host's "SP Access Suite", version 3: an access lock keeps the plug-in's library loaded while
// the plug-in holds it.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct AccessSuite {
  static constexpr char kName[] = "SP Access Suite";
  static constexpr int32_t kVersion = 3;

  ErrorCode (*acquireAccess)(PluginRef self, AccessRef* access);
  ErrorCode (*releaseAccess)(AccessRef access);
};

}  // namespace sdk
