#include "platform/host/blocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

// Fresh blocks hold this byte so that a reader that forgets to initialise sees garbage, not zeros.
constexpr unsigned char kFreshBlockByte = 0xA5;

}  // namespace

BlockStore::~BlockStore() { freeAll(); }

sdk::ErrorCode BlockStore::allocate(std::size_t size, const char* name, void** block) {
  if (block == nullptr) return sdk::kBadParameter;
  *block = std::malloc(size == 0 ? 1 : size);
  if (*block == nullptr) return sdk::kOutOfMemory;
  std::memset(*block, kFreshBlockByte, size);
  blocks_.emplace(*block, Block{name ? name : "", size, nextSerial_++});
  return sdk::kNoError;
}

sdk::ErrorCode BlockStore::free(void* block) {
  if (block == nullptr) return sdk::kNoError;
  auto it = blocks_.find(block);
  if (it == blocks_.end()) return sdk::kBadParameter;
  freed_.push_back(it->second.name);
  blocks_.erase(it);
  std::free(block);
  return sdk::kNoError;
}

std::vector<std::string> BlockStore::freeAll() {
  std::vector<std::string> names = allocatedNames();
  for (const auto& [pointer, block] : blocks_) std::free(const_cast<void*>(pointer));
  blocks_.clear();
  return names;
}

std::vector<std::string> BlockStore::allocatedNames() const {
  std::vector<const Block*> live;
  for (const auto& entry : blocks_) live.push_back(&entry.second);
  std::sort(live.begin(), live.end(), [](const Block* a, const Block* b) { return a->serial < b->serial; });
  std::vector<std::string> names;
  for (const Block* block : live) names.push_back(block->name);
  return names;
}

}  // namespace host
