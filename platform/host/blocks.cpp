#include "platform/host/blocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// A fresh block is memory no one touched, as a real host's allocator gives it: a large one costs
// nothing until it is used, and the plug-in asks for its segment buffer, of which a path uses a
// few pages, on every Go Live. Under AddressSanitizer (the test build) it holds this byte, so that
// code that reads what it never wrote sees garbage rather than zeros.
constexpr unsigned char kFreshBlockByte = 0xA5;
// Under AddressSanitizer every block is returned to the system, so that a use after free is caught.
constexpr bool kKeepSpareBlocks = !kSanitized;
constexpr std::size_t kMaxSpareBlocks = 8;
constexpr std::size_t kMinSpareBlockSize = 4096;

}  // namespace

BlockStore::~BlockStore() { freeAll(); }

BlockStore::Name BlockStore::holdName(const char* name) {
  const std::string_view text = name ? name : "";
  if (lastName_ && lastName_->first == text) {
    ++lastName_->second;
    return lastName_;
  }
  auto it = names_.find(text);
  if (it == names_.end()) it = names_.emplace(text, 0).first;
  ++it->second;
  return lastName_ = &*it;
}

void BlockStore::dropName(Name name) {
  if (--name->second != 0) return;
  if (name == lastName_) lastName_ = nullptr;
  names_.erase(name->first);
}

sdk::ErrorCode BlockStore::allocate(std::size_t size, const char* name, void** block) {
  if (block == nullptr) return sdk::kBadParameter;
  auto spare = std::find_if(spare_.begin(), spare_.end(), [&](const auto& entry) { return entry.first == size; });
  if (spare != spare_.end()) {
    *block = spare->second;
    spare_.erase(spare);
  } else {
    *block = std::malloc(size == 0 ? 1 : size);
  }
  if (*block == nullptr) return sdk::kOutOfMemory;
  if (kSanitized) std::memset(*block, kFreshBlockByte, size);
  blocks_.emplace(*block, Block{holdName(name), size, nextSerial_++});
  return sdk::kNoError;
}

sdk::ErrorCode BlockStore::free(void* block) {
  if (block == nullptr) return sdk::kNoError;
  auto it = blocks_.find(block);
  if (it == blocks_.end()) return sdk::kBadParameter;
  ++freedCount_;
  if (recentlyFreed_.size() == kRecentlyFreedKept) {
    dropName(recentlyFreed_.front());
    recentlyFreed_.pop_front();
  }
  recentlyFreed_.push_back(it->second.name);
  const std::size_t size = it->second.size;
  blocks_.erase(it);
  if (kKeepSpareBlocks && size >= kMinSpareBlockSize && spare_.size() < kMaxSpareBlocks) spare_.emplace_back(size, block);
  else std::free(block);
  return sdk::kNoError;
}

std::vector<std::string> BlockStore::freeAll() {
  std::vector<std::string> names = allocatedNames();
  for (const auto& [pointer, block] : blocks_) {
    std::free(const_cast<void*>(pointer));
    dropName(block.name);
  }
  blocks_.clear();
  for (const auto& [size, pointer] : spare_) std::free(pointer);
  spare_.clear();
  return names;
}

std::vector<std::string> BlockStore::allocatedNames() const {
  std::vector<const Block*> live;
  for (const auto& entry : blocks_) live.push_back(&entry.second);
  std::sort(live.begin(), live.end(), [](const Block* a, const Block* b) { return a->serial < b->serial; });
  std::vector<std::string> names;
  for (const Block* block : live) names.push_back(block->name->first);
  return names;
}

std::vector<std::string> BlockStore::recentlyFreed() const {
  std::vector<std::string> names;
  for (const Name name : recentlyFreed_) names.push_back(name->first);
  return names;
}

}  // namespace host
