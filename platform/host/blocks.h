// Named memory blocks handed out to the plug-in, tracked so that what is still allocated can be
// listed at any time.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/types.h"

namespace host {

class BlockStore {
 public:
  BlockStore() = default;
  BlockStore(const BlockStore&) = delete;
  BlockStore& operator=(const BlockStore&) = delete;
  ~BlockStore();

  // A block of `size` bytes, its content undefined (never cleared; a pattern in sanitized builds),
  // or kOutOfMemory. `size` 0 gives a valid block of its own.
  sdk::ErrorCode allocate(std::size_t size, const char* name, void** block);
  // Null is accepted; a pointer this store did not hand out is kBadParameter.
  sdk::ErrorCode free(void* block);
  // Frees every block; answers their names in allocation order.
  std::vector<std::string> freeAll();

  // Names of the blocks still allocated, in allocation order.
  std::vector<std::string> allocatedNames() const;
  // How many blocks the plug-in freed, and the names of the last of them (at most
  // kRecentlyFreedKept), in the order it freed them: a long session keeps no more than that.
  static constexpr std::size_t kRecentlyFreedKept = 256;
  unsigned long long freedCount() const { return freedCount_; }
  std::vector<std::string> recentlyFreed() const { return {recentlyFreed_.begin(), recentlyFreed_.end()}; }

 private:
  struct Block {
    std::string name;
    std::size_t size;
    unsigned long long serial;  // allocation order
  };
  std::map<const void*, Block> blocks_;
  unsigned long long nextSerial_ = 0;
  unsigned long long freedCount_ = 0;
  std::deque<std::string> recentlyFreed_;
  // Freed blocks kept for the next request of the same size: the plug-in allocates and frees a
  // work block around every live-object read and write, and a fresh malloc of it each time lands
  // in a heap fragmented by the art made in between.
  std::vector<std::pair<std::size_t, void*>> spare_;
};

}  // namespace host
