// The host's "AI Panel Suite", version 4.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct PanelSuite {
  static constexpr char kName[] = "AI Panel Suite";
  static constexpr int32_t kVersion = 4;
};

}  // namespace sdk
