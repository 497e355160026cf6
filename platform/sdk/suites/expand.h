// The host's "AI Expand Suite", version 4.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct ExpandSuite {
  static constexpr char kName[] = "AI Expand Suite";
  static constexpr int32_t kVersion = 4;
};

}  // namespace sdk
