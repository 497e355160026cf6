// The host's "AI Pathfinder Suite", version 7.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct PathfinderSuite {
  static constexpr char kName[] = "AI Pathfinder Suite";
  static constexpr int32_t kVersion = 7;
};

}  // namespace sdk
