// Named memory blocks handed out to the plug-in, tracked so that what is still allocated can be
// listed at any time.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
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
  std::vector<std::string> recentlyFreed() const;

 private:
  // A block's name is kept once however many blocks bear it (the plug-in names every segment
  // buffer alike, and a document's 3D paths hold one each), counted by its holders: the blocks and
  // the entries of the recently freed. A name no one holds goes.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using Names = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;
  using Name = Names::value_type*;  // stays put while the name is held
  Name holdName(const char* name);
  void dropName(Name name);

  struct Block {
    Name name;
    std::size_t size;
    unsigned long long serial;  // allocation order
  };
  Names names_;
  Name lastName_ = nullptr;  // the name asked for last: the plug-in asks for the same one in runs
  // Looked up by address in constant time: a document may hold a block for each of its paths.
  std::unordered_map<const void*, Block> blocks_;
  unsigned long long nextSerial_ = 0;
  unsigned long long freedCount_ = 0;
  std::deque<Name> recentlyFreed_;
  // Freed blocks kept for the next request of the same size: the plug-in allocates and frees a
  // work block around every live-object read and write, and a fresh malloc of it each time lands
  // in a heap fragmented by the art made in between.
  std::vector<std::pair<std::size_t, void*>> spare_;
};

}  // namespace host
