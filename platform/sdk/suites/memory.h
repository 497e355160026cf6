// The host's "AI MdMemory Suite", version 3: memory the host handed out (matching-art lists).
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct MemorySuite {
  static constexpr char kName[] = "AI MdMemory Suite";
  static constexpr int32_t kVersion = 3;

  // Gives memory back; null is accepted, memory the host did not hand out is kBadParameter.
  ErrorCode (*disposeMemory)(void* memory);
};

}  // namespace sdk
