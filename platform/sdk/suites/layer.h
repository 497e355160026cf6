// The host's "AI Layer Suite", version 13.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct LayerSuite {
  static constexpr char kName[] = "AI Layer Suite";
  static constexpr int32_t kVersion = 13;
};

}  // namespace sdk
