// The host's "AI Live Effect Suite", version 8.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct LiveEffectSuite {
  static constexpr char kName[] = "AI Live Effect Suite";
  static constexpr int32_t kVersion = 8;
};

}  // namespace sdk
