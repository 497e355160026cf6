// The host's "AI MdMemory Suite", version 3.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct MemorySuite {
  static constexpr char kName[] = "AI MdMemory Suite";
  static constexpr int32_t kVersion = 3;
};

}  // namespace sdk
