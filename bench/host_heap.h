// What the heap of a benchmark that drives the host holds for live objects.
#pragma once

#include <malloc.h>

#include <cstddef>

#include "platform/host/doc/id_map.h"

namespace kaleidon::bench {

// Bytes the heap holds for live objects: not those the document's pools keep for reuse.
inline std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd - host::doc::BlockPool::idleBytes();
}

}  // namespace kaleidon::bench
