// Host memory for one path's segments while a map driver deforms it, freed when the path is done,
// and the reading of a path into it and the writing of the deformed segments back.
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

// Reads a path's n >= 2 segments and closed flag into `block`; n < 2 answers 0 with n set.
inline sdk::ErrorCode ReadPath(sdk::ArtHandle path, SegmentWorkBlock& block, int32_t& n, bool& closed) {
  if (const sdk::ErrorCode error = sPath->getPathSegmentCount(path, &n)) return error;
  if (n < 2) return sdk::kNoError;
  if (const sdk::ErrorCode error = block.Allocate(n)) return error;
  if (const sdk::ErrorCode error = sPath->getPathSegments(path, 0, n, block.get())) return error;
  return sPath->getPathClosed(path, &closed);
}

// Writes `count` segments over the path's `n`; the path stays selected whole, as the user selected
// it.
inline sdk::ErrorCode WritePath(sdk::ArtHandle path, const PathSegment* segments, int32_t count, int32_t n) {
  if (count != n)
    if (const sdk::ErrorCode error = sPath->setPathSegmentCount(path, count)) return error;
  if (const sdk::ErrorCode error = sPath->setPathSegments(path, 0, count, segments)) return error;
  return sArt->setArtUserAttributes(path, sdk::kArtSelected, sdk::kArtSelected);
}

// What a deform does with a path it leaves as it was: writes it again anyway, or only selects it
// whole (as a written one is), sparing the document a change the next step would take back.
enum class UnchangedPath { kWrite, kSelect };

// Reads a path into `block`, lets `deform(input, n, closed, output, count)` put its new segments in
// `output`, and writes them over the path. A path of fewer than two segments, or one the deform
// leaves with none or with more than the subdivision limit, stays as it was.
template <typename Deform>
sdk::ErrorCode DeformPathSegments(sdk::ArtHandle path, SegmentWorkBlock& block, PathSegment* output,
                                  UnchangedPath unchanged, const Deform& deform) {
  int32_t n = 0;
  bool closed = false;
  if (const sdk::ErrorCode error = ReadPath(path, block, n, closed)) return error;
  if (n < 2) return sdk::kNoError;
  int32_t count = 0;
  if (const sdk::ErrorCode error = deform(block.get(), n, closed, output, count)) return error;
  if (count == 0 || count > kSubdivisionLimit) return sdk::kNoError;
  if (unchanged == UnchangedPath::kSelect && count == n && SameBits(block.get(), output, n))
    return sArt->setArtUserAttributes(path, sdk::kArtSelected, sdk::kArtSelected);
  return WritePath(path, output, count, n);
}

}  // namespace kaleidon
