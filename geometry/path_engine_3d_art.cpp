// The 3D path engine's document side: the paths of an art are collected, read into a working set,
// transformed, written back and restacked by depth.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "suites/host_suites.h"
#include "geometry/art_utilities.h"
#include "geometry/path_engine_3d.h"

namespace kaleidon {

using sdk::ArtHandle;
using sdk::ErrorCode;
using sdk::kNoError;

// The list owns its block; copying is deleted so each block is freed by exactly one list.
ArtHandleList::~ArtHandleList() { sBlocks->freeBlock(handles_); }

// The first append makes a one-slot block. When a stored handle fills the last slot, the block is
// doubled at once, so a spare slot is always ready: capacity 1 grows to 2 after the first handle,
// then to 4 after the second.
ErrorCode ArtHandleList::Append(ArtHandle art) {
  if (!handles_) {
    void* block = nullptr;
    if (const ErrorCode error = AllocateNamedBlock(sizeof(ArtHandle), "AIArtHandle", &block)) return error;
    handles_ = static_cast<ArtHandle*>(block);
    capacity_ = 1;
  }
  handles_[count_++] = art;
  if (count_ < capacity_) return kNoError;
  // Doubling keeps the copies linear in the number of paths.
  void* block = nullptr;
  const int32_t capacity = capacity_ * 2;
  if (const ErrorCode error =
          AllocateNamedBlock(sizeof(ArtHandle) * static_cast<size_t>(capacity), "+AIArtHandle", &block)) {
    --count_;  // the spare slot is gone: the handle is not kept
    return error;
  }
  // count_ already includes the handle just stored, so the new block receives every kept handle.
  std::memcpy(block, handles_, sizeof(ArtHandle) * static_cast<size_t>(count_));
  sBlocks->freeBlock(handles_);
  handles_ = static_cast<ArtHandle*>(block);
  capacity_ = capacity;
  return kNoError;
}

// A path is appended itself; any other art has its children walked in sibling order, paths
// appended and containers entered. Children of other kinds are skipped, and the first failure
// stops the walk.
ErrorCode CollectArtRecursive(ArtHandle art, ArtHandleList& list) {
  int16_t type = 0;
  if (const ErrorCode error = sArt->getArtType(art, &type)) return error;
  if (type == sdk::kArtPath) return list.Append(art);
  ArtHandle child = nullptr;
  ErrorCode error = sArt->getArtFirstChild(art, &child);
  while (error == kNoError && child) {
    error = sArt->getArtType(child, &type);
    if (error == kNoError) {
      if (type == sdk::kArtPath)
        error = list.Append(child);
      else if (IsContainerType(type))
        error = CollectArtRecursive(child, list);
    }
    if (error == kNoError) error = sArt->getArtSibling(child, &child);
  }
  return error;
}

// The list is appended to, not cleared. The first path with bounds seeds the union. When no listed
// path has bounds, the result stays the empty rectangle, which Render3DPaths treats as no extent.
ErrorCode CollectPathsAndBounds(ArtHandle art, ArtHandleList& list, sdk::RealRect& bounds) {
  if (const ErrorCode error = CollectArtRecursive(art, list)) return error;
  if (list.count() == 0) return kNoPathSelected;
  bool haveBounds = false;
  bounds = {};
  for (int32_t k = 0; k < list.count(); ++k) {
    sdk::RealRect pathBounds;
    const ErrorCode error = sArt->getArtTransformBounds(list[k], nullptr, sdk::kBoundsWithoutStroke, &pathBounds);
    if (error == sdk::kNotFound) continue;  // a path without segments
    if (error) return error;
    bounds = haveBounds ? sRealMath->rectUnion(bounds, pathBounds) : pathBounds;
    haveBounds = true;
  }
  return kNoError;
}

namespace {

// Reads one path into `info` (a "segs buffer" of its own).
ErrorCode ReadPathInfo(ArtHandle path, PathInfo3D& info) {
  // The block is stored in info before it is filled, so a failed read still leaves it where the
  // working set's freeing finds it. The count is set only after every read succeeds.
  int32_t count = 0;
  if (const ErrorCode error = sPath->getPathSegmentCount(path, &count)) return error;
  if (const ErrorCode error = AllocateSegmentBlock(count, "segs buffer", &info.segments)) return error;
  if (const ErrorCode error = sPath->getPathSegments(path, 0, count, info.segments)) return error;
  bool closed = false;
  if (const ErrorCode error = sPath->getPathClosed(path, &closed)) return error;
  info.segmentCount = count;
  info.closed = closed;
  // Starts below any depth a transform can give, so the first transformed point raises it.
  info.largestDepth = -sdk::kRealMax;
  return kNoError;
}

ErrorCode AllocatePathInfos(int32_t count, PathInfo3D** infos) {
  void* block = nullptr;
  if (const ErrorCode error =
          AllocateNamedBlock(sizeof(PathInfo3D) * static_cast<size_t>(count), "paths info buffer", &block))
    return error;
  *infos = static_cast<PathInfo3D*>(block);
  // Zero-initialised entries hold null segments until read, so a set freed after a partial fill
  // meets no stale pointers.
  std::fill_n(*infos, count, PathInfo3D{});
  return kNoError;
}

// Each result path is read from the host and its source is a bitwise copy of it, keeping the
// untouched geometry that every later transform starts from. pathCount is set before the loop so a
// failure partway still covers the arrays when they are freed.
ErrorCode FillPathsInfo(const ArtHandleList& list, PathsInfo3D& paths) {
  const int32_t count = list.count();
  if (const ErrorCode error = AllocatePathInfos(count, &paths.resultPaths)) return error;
  if (const ErrorCode error = AllocatePathInfos(count, &paths.sourcePaths)) return error;
  paths.pathCount = count;
  for (int32_t k = 0; k < count; ++k) {
    PathInfo3D& result = paths.resultPaths[k];
    if (const ErrorCode error = ReadPathInfo(list[k], result)) return error;
    PathInfo3D& source = paths.sourcePaths[k];
    if (const ErrorCode error = AllocateSegmentBlock(result.segmentCount, "segs buffer", &source.segments))
      return error;
    std::memcpy(source.segments, result.segments, sizeof(sdk::PathSegment) * static_cast<size_t>(result.segmentCount));
    source.segmentCount = result.segmentCount;
    source.closed = result.closed;
    source.largestDepth = result.largestDepth;
  }
  return kNoError;
}

// Frees the working set's blocks but keeps its bounds.
void FreePathArrays(PathsInfo3D& paths) {
  // Render3DPaths stores the bounds before building the set, and Set3DBounds reads them
  // afterwards, so freeing must not reset them.
  const sdk::RealRect bounds = paths.bounds;
  Free3DPathsInfo(paths);
  paths.bounds = bounds;
}

}  // namespace

ErrorCode Build3DPathsInfo(const ArtHandleList& list, PathsInfo3D& paths) {
  // Freeing first keeps a reused working set from leaking its earlier blocks.
  FreePathArrays(paths);
  const ErrorCode error = FillPathsInfo(list, paths);
  if (error) FreePathArrays(paths);
  return error;
}

int CompareDepth(const DepthEntry& a, const DepthEntry& b) {
  // NaN becomes negative infinity and sorts as the farthest: NaN against -5 gives -1.
  auto key = [](double depth) { return std::isnan(depth) ? -HUGE_VAL : depth; };
  const double da = key(a.depth), db = key(b.depth);
  return da > db ? 1 : da < db ? -1 : 0;
}

namespace {

// On a failed type query, error carries the failure and the answer is false.
bool IsContainer(ArtHandle art, ErrorCode& error) {
  int16_t type = 0;
  error = sArt->getArtType(art, &type);
  return error == kNoError && IsContainerType(type);
}

// One entry per direct child path of `art` and per container of listed paths, in list order.
ErrorCode CollectDepthEntries(ArtHandle art, const ArtHandleList& list, const PathsInfo3D& paths,
                              DepthEntry* entries, int32_t& count) {
  // Every listed path must share the layer group of art, or kPathInOtherLayer. A path directly in
  // art is its own entry. Consecutive paths with the same container parent merge into one pending
  // entry with their largest depth, flushed when the parent changes. A container whose paths are
  // not consecutive in list order gets one entry per run. Each path adds at most one entry, within
  // the 2 × pathCount slots.
  ArtHandle layer = nullptr;
  if (const ErrorCode error = sArt->getArtLayerGroup(art, &layer)) return error;
  DepthEntry pending;  // the container whose paths are being walked
  for (int32_t k = 0; k < list.count(); ++k) {
    const ArtHandle path = list[k];
    const double depth = paths.resultPaths[k].largestDepth;
    ArtHandle pathLayer = nullptr, parent = nullptr;
    if (const ErrorCode error = sArt->getArtLayerGroup(path, &pathLayer)) return error;
    if (pathLayer != layer) return kPathInOtherLayer;
    if (const ErrorCode error = sArt->getArtParent(path, &parent)) return error;
    if (parent == art) {
      entries[count++] = {path, depth};
      continue;
    }
    // A cleared pending entry has depth -kRealMax, so the first max sets it to that path's depth.
    if (pending.art && pending.art != parent) {
      entries[count++] = pending;
      pending = {};
    }
    ErrorCode error = kNoError;
    if (IsContainer(parent, error)) {
      pending.art = parent;
      pending.depth = std::max(pending.depth, depth);
    }
    if (error) return error;
  }
  if (pending.art) entries[count++] = pending;
  return kNoError;
}

// Moves the entries that are direct children of `art` to its top in the entries' order.
ErrorCode Restack(ArtHandle art, const DepthEntry* entries, int32_t count) {
  // Entries arrive sorted from farthest to deepest. Placing each on top in turn leaves the deepest
  // topmost. Entries whose parent is not art are left where they are.
  for (int32_t k = 0; k < count; ++k) {
    ArtHandle parent = nullptr;
    if (const ErrorCode error = sArt->getArtParent(entries[k].art, &parent)) return error;
    if (parent != art) continue;
    if (const ErrorCode error = sArt->reorderArt(entries[k].art, sdk::kPlaceInsideOnTop, art)) return error;
  }
  return kNoError;
}

}  // namespace

ErrorCode ReorderByDepth(ArtHandle art, const ArtHandleList& list, const PathsInfo3D& paths) {
  // With no working set there are no depths to order by.
  if (!paths.resultPaths) return kNoError;
  void* block = nullptr;
  const size_t slots = 2 * static_cast<size_t>(paths.pathCount);
  const ErrorCode allocated = AllocateNamedBlock(sizeof(DepthEntry) * slots, "reorder buffer", &block);
  // Running out of memory skips the restacking and still counts as success; other allocation
  // failures are passed on.
  if (allocated == kNoMemoryBlock) return kNoError;
  if (allocated) return allocated;
  auto* entries = static_cast<DepthEntry*>(block);
  std::fill_n(entries, slots, DepthEntry{});
  int32_t count = 0;
  ErrorCode error = CollectDepthEntries(art, list, paths, entries, count);
  if (error == kNoError) {
    std::sort(entries, entries + count,
              [](const DepthEntry& a, const DepthEntry& b) { return CompareDepth(a, b) < 0; });
    error = Restack(art, entries, count);
  }
  sBlocks->freeBlock(block);
  return error;
}

namespace {

// Mapping types outside 0..11 act as the rotation.
bool Deforms(int16_t type) { return type > kRotate3D && type <= kCylinder3D; }

// The order matters. The bounds kept by Build3DPathsInfo feed Set3DBounds, and the origin offset
// is measured over those bounds, before the transform runs. Result path k is written to list entry
// k. Restacking runs only for several paths, a deforming type and a nonzero stage.
ErrorCode TransformAndWrite(ArtHandle art, _3DTFilterParams& params, const ArtHandleList& list,
                            PathsInfo3D& paths) {
  if (const ErrorCode error = Build3DPathsInfo(list, paths)) return error;
  Set3DBounds(params, paths.bounds);
  Update3DOriginOffset(params);
  if (const ErrorCode error = Transform3DByType(params, paths, params.style)) return error;
  for (int32_t k = 0; k < paths.pathCount; ++k) {
    const PathInfo3D& result = paths.resultPaths[k];
    if (const ErrorCode error = WritePathSegments(list[k], result.segments, result.segmentCount)) return error;
  }
  if (paths.pathCount > 1 && Deforms(params.style) && params.stage != 0) return ReorderByDepth(art, list, paths);
  return kNoError;
}

}  // namespace

ErrorCode Render3DPaths(ArtHandle art, _3DTFilterParams& params) {
  ArtHandleList list;
  sdk::RealRect bounds;
  if (const ErrorCode error = CollectPathsAndBounds(art, list, bounds)) return error;
  // Both sides must be empty: a horizontal line has width and is still transformed. The empty
  // rectangle left when no path had bounds also stops here.
  if (bounds.left == bounds.right && bounds.top == bounds.bottom) return kNoError;
  PathsInfo3D paths;
  paths.bounds = bounds;
  const ErrorCode error = TransformAndWrite(art, params, list, paths);
  // Runs on success and failure alike, because a failed build or transform can still leave blocks
  // allocated.
  Free3DPathsInfo(paths);
  return error;
}

}  // namespace kaleidon
