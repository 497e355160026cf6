// Host memory for one path's segments while a map driver deforms it, freed when the path is done.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/path_segment.h"
#include "suites/host_suites.h"

namespace kaleidon {

class SegmentWorkBlock {
 public:
  // `name` is the block's name in the host's store.
  explicit SegmentWorkBlock(const char* name) : name_(name) {}
  ~SegmentWorkBlock() {
    if (block_ != nullptr) sBlocks->freeBlock(block_);
  }
  SegmentWorkBlock(const SegmentWorkBlock&) = delete;
  SegmentWorkBlock& operator=(const SegmentWorkBlock&) = delete;

  sdk::ErrorCode Allocate(int32_t count) {
    return sBlocks->allocateBlock(sizeof(PathSegment) * static_cast<std::size_t>(count), name_, &block_);
  }
  PathSegment* get() const { return static_cast<PathSegment*>(block_); }

 private:
  const char* name_;
  void* block_ = nullptr;
};

}  // namespace kaleidon
