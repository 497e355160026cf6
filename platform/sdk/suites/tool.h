// The host's "AI Tool Suite", version 19.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct ToolSuite {
  static constexpr char kName[] = "AI Tool Suite";
  static constexpr int32_t kVersion = 19;
};

}  // namespace sdk
