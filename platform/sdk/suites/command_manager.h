// The host's "AI Command Manager Suite", version 5.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct CommandManagerSuite {
  static constexpr char kName[] = "AI Command Manager Suite";
  static constexpr int32_t kVersion = 5;
};

}  // namespace sdk
