// The host's "SP Blocks Suite", version 2: named memory blocks. The host keeps the name of every
// block until it is freed.
#pragma once

#include <cstddef>

#include "platform/sdk/types.h"

namespace sdk {

struct BlocksSuite {
  static constexpr char kName[] = "SP Blocks Suite";
  static constexpr int32_t kVersion = 2;

  // A block of `size` bytes (not cleared), or kOutOfMemory.
  ErrorCode (*allocateBlock)(size_t size, const char* name, void** block);
  // Freeing null does nothing; a pointer the host did not hand out is kBadParameter.
  ErrorCode (*freeBlock)(void* block);
};

}  // namespace sdk
