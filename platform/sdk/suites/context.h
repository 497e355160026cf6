// The host's "AI Context Suite", version 10.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct ContextSuite {
  static constexpr char kName[] = "AI Context Suite";
  static constexpr int32_t kVersion = 10;
};

}  // namespace sdk
