/*
 * Builds the rotation matrices and bound-derived values the 3D point maps read, then maps every
 * path's segments through the point map a type's set-up installs. Setup3DTransform has to run
 * before any mapping: it fills the input and output matrices, the bounds figures and the origin
 * offset, in that order. Transform3DByType runs the set-up, allocates one work buffer and passes
 * each path to Transform3DSegments. That function deforms the path into the buffer and copies the
 * result into the path's own block, reusing the block while its capacity suffices. Free3DPathsInfo
 * releases every block and clears the record.
 */
#include "geometry/path_engine_3d.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "suites/host_suites.h"
#include "geometry/path_segment.h"
#include "geometry/segment_deformer.h"

namespace kaleidon {

using sdk::ErrorCode;
using sdk::kNoError;

// Uses the host's sine and cosine; the memcpy overwrites all nine entries of m.
void RotationAboutX(double m[3][3], double angle) {
  const double c = sRealMath->realCosine(angle), s = sRealMath->realSine(angle);
  const double r[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
  std::memcpy(m, r, sizeof r);
}

// Computes m := m * t. The product is built in a temporary because writing into m while its rows
// are still being read would corrupt the later columns.
void MultiplyRowsByMatrix3(double m[3][3], const double t[3][3]) {
  double product[3][3];
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      product[row][col] = m[row][0] * t[0][col] + m[row][1] * t[1][col] + m[row][2] * t[2][col];
  std::memcpy(m, product, sizeof product);
}

// Gives m = Rx(a) * Ry(b) * Rz(c), so a column point is turned about z first, then y, then x.
void BuildRotationXYZ(double m[3][3], double a, double b, double c) {
  const sdk::RealMathSuite& math = *sRealMath;
  RotationAboutX(m, a);
  const double cb = math.realCosine(b), sb = math.realSine(b);
  const double ry[3][3] = {{cb, 0, sb}, {0, 1, 0}, {-sb, 0, cb}};
  MultiplyRowsByMatrix3(m, ry);
  const double cc = math.realCosine(c), sc = math.realSine(c);
  const double rz[3][3] = {{cc, -sc, 0}, {sc, cc, 0}, {0, 0, 1}};
  MultiplyRowsByMatrix3(m, rz);
}

void Set3DBounds(_3DTFilterParams& params, const sdk::RealRect& bounds) {
  const sdk::RealMathSuite& math = *sRealMath;
  params.bounds = bounds;
  params.boundsCentre = {(bounds.left + bounds.right) * 0.5, (bounds.top + bounds.bottom) * 0.5};
  params.boundsWidth = bounds.right - bounds.left;
  // Top minus bottom: this is positive only where top has the larger y, that is, with y pointing
  // up.
  params.boundsHeight = bounds.top - bounds.bottom;
  const sdk::RealPoint topLeft{bounds.left, bounds.top};
  // The distance from the top-left corner to the centre, which is half the diagonal whatever the
  // corner's sign.
  params.halfDiagonal = math.pointDistance(topLeft, params.boundsCentre);
  // A perspective of 0 divides by zero: an unbounded distance, no perspective.
  params.viewerDistance =
      math.realDivide(math.pointDistance(topLeft, {bounds.right, bounds.bottom}) * 0.5,
                      params.perspective * 0.01);
}

// Each side is raised to at least 5 % of the other. For example, w = 200 and h = 4 give h =
// max(10, 4) = 10, and w stays 200. Equal sides, zero sides included, come back unchanged.
sdk::RealPoint OriginSpan(const _3DTFilterParams& params) {
  double w = params.boundsWidth, h = params.boundsHeight;
  if (w > h) h = std::max(0.05 * w, h);
  if (h > w) w = std::max(0.05 * h, w);
  return {w, h};
}

void Update3DOriginOffset(_3DTFilterParams& params) {
  const sdk::RealPoint span = OriginSpan(params);
  // centreOffset is a fraction of that span: (0.5, 0) over (200, 10) gives an offset of (100, 0).
  params.originOffset = {span.h * params.centreOffset.h, span.v * params.centreOffset.v};
}

void Setup3DTransform(_3DTFilterParams& params, const PathsInfo3D& paths) {
  const sdk::RealMathSuite& math = *sRealMath;
  for (int axis = 0; axis < 3; ++axis) {
    params.inputAnglesRad[axis] = math.degreesToRadians(params.inputAngles[axis]);
    params.outputAnglesRad[axis] = math.degreesToRadians(params.outputAngles[axis]);
  }
  BuildRotationXYZ(params.inputMatrix, params.inputAnglesRad[0], params.inputAnglesRad[1],
                   params.inputAnglesRad[2]);
  BuildRotationXYZ(params.outputMatrix, params.outputAnglesRad[0], params.outputAnglesRad[1],
                   params.outputAnglesRad[2]);
  Set3DBounds(params, paths.bounds);
  // This comes last because the span reads the width and height that Set3DBounds has just stored.
  Update3DOriginOffset(params);
}

ErrorCode AllocateNamedBlock(size_t bytes, const char* name, void** block) {
  void* memory = nullptr;
  if (const ErrorCode result = sBlocks->allocateBlock(bytes, name, &memory)) return result;
  // A success code with no block still counts as a failure; *block is written only on success.
  if (!memory) return kNoMemoryBlock;
  *block = memory;
  return kNoError;
}

ErrorCode AllocateSegmentBlock(int32_t count, const char* name, sdk::PathSegment** block) {
  void* memory = nullptr;
  if (const ErrorCode result =
          AllocateNamedBlock(sizeof(sdk::PathSegment) * static_cast<size_t>(count), name, &memory))
    return result;
  *block = static_cast<sdk::PathSegment*>(memory);
  return kNoError;
}

namespace {

// A host block freed at the end of the scope.
class ScopedSegmentBlock {
 public:
  ScopedSegmentBlock() = default;
  ~ScopedSegmentBlock() { sBlocks->freeBlock(block_); }
  ScopedSegmentBlock(const ScopedSegmentBlock&) = delete;
  ScopedSegmentBlock& operator=(const ScopedSegmentBlock&) = delete;
  ErrorCode Allocate(int32_t count, const char* name) {
    return AllocateSegmentBlock(count, name, &block_);
  }
  sdk::PathSegment* get() const { return block_; }
  // Hands the block to the caller; the destructor then passes a null block.
  sdk::PathSegment* release() { return std::exchange(block_, nullptr); }

 private:
  sdk::PathSegment* block_ = nullptr;
};

// result := a copy of `source`, in result's block where it has the room, else in a block of its
// own ("transform segs").
ErrorCode CopyPathInfo(const PathInfo3D& source, PathInfo3D& result) {
  // A new block is needed where result has none, or where neither its capacity nor its segment
  // count covers the source. The new block is allocated before the old one is freed, so a failed
  // allocation leaves result as it was.
  if (!result.segments || std::max(result.capacity, result.segmentCount) < source.segmentCount) {
    ScopedSegmentBlock fresh;
    if (const ErrorCode error = fresh.Allocate(source.segmentCount, "transform segs")) return error;
    sBlocks->freeBlock(result.segments);
    result.segments = fresh.release();
    // A capacity of 0 marks the block as a copy and not a mapping, which keeps mappedBefore false
    // on the next call.
    result.capacity = 0;
  }
  if (source.segmentCount > 0)
    std::memcpy(result.segments, source.segments,
                sizeof(sdk::PathSegment) * static_cast<size_t>(source.segmentCount));
  result.segmentCount = source.segmentCount;
  result.closed = source.closed;
  result.largestDepth = source.largestDepth;
  return kNoError;
}

}  // namespace

ErrorCode Transform3DSegments(_3DTFilterParams& params, const PathInfo3D& source, PathInfo3D& result,
                              sdk::PathSegment* workBuffer) {
  ScopedSegmentBlock ownWork;
  if (workBuffer == nullptr) {
    if (const ErrorCode error = ownWork.Allocate(kSegmentBufferSlots, "transform sgs")) return error;
    workBuffer = ownWork.get();
  }
  // The block a mapping made at the step before takes the source only where the path does not map
  // this time; any other result takes it at once.
  const bool mappedBefore = result.capacity > 0;
  if (!mappedBefore) {
    if (const ErrorCode error = CopyPathInfo(source, result)) return error;
  }
  const int32_t n = source.segmentCount;
  // DeformPath3D raises this above -kRealMax and sets count; with fewer than two segments both
  // keep their starting values.
  double largest = -sdk::kRealMax;
  int32_t count = 0;
  if (n >= 2)
    DeformPath3D(params, Many3DMapOf(params.pointMap), source.segments, n, source.closed != 0, workBuffer, count,
                 largest);
  // A path that does not fit keeps its source segments.
  if (count == 0 || count >= kLastBufferSlot) {
    // Here result still holds the last mapped segments, so the source replaces them. The block is
    // reused because its capacity covers the source.
    if (mappedBefore) {
      if (const ErrorCode error = CopyPathInfo(source, result)) return error;
    }
    // An oversized mapping keeps the source segments but still records its depth.
    if (count > 0) result.largestDepth = largest;
    return kNoError;
  }
  // A drag maps every path again at each step: the block made for the last mapped segments takes
  // the next ones where they fit (a block per path and step was a tenth of the step).
  if (result.capacity < count) {
    ScopedSegmentBlock mapped;
    if (const ErrorCode error = mapped.Allocate(count, "transform segs")) return error;
    sBlocks->freeBlock(result.segments);
    result.segments = mapped.release();
    result.capacity = count;
  }
  std::memcpy(result.segments, workBuffer, sizeof(sdk::PathSegment) * static_cast<size_t>(count));
  result.segmentCount = count;
  result.closed = source.closed;
  result.largestDepth = largest;
  return kNoError;
}

ErrorCode Transform3DByType(_3DTFilterParams& params, PathsInfo3D& paths, int16_t type) {
  const ErrorCode setup = Mapping3DSetupOf(type)(params);
  // A zero radius still installs its map, so paths are mapped anyway and kNoError comes back.
  if (setup != kNoError && setup != kSetupZeroRadius) return setup;
  // With no paths the set-up alone runs; its params stay installed.
  if (!paths.sourcePaths || !paths.resultPaths || paths.pathCount <= 0) return kNoError;
  // One work buffer for every path: a fresh host block is filled as it is handed out.
  ScopedSegmentBlock work;
  if (const ErrorCode error = work.Allocate(kSegmentBufferSlots, "transform sgs")) return error;
  int64_t output = 0;
  for (int32_t p = 0; p < paths.pathCount; ++p) {
    // Prefetches the next path's records so that they load while the current one maps.
    if (p + 1 < paths.pathCount) {
      PrefetchSegments(paths.sourcePaths[p + 1]);
      PrefetchSegments(paths.resultPaths[p + 1]);
    }
    if (const ErrorCode error = Transform3DSegments(params, paths.sourcePaths[p], paths.resultPaths[p], work.get()))
      return error;
    output += paths.resultPaths[p].segmentCount;
    // The running total spans all paths. Once it passes kMax3DOutputSegments the call stops, and
    // earlier paths stay mapped.
    if (output > kMax3DOutputSegments) return kMapOverflow;
  }
  return kNoError;
}

void Free3DPathsInfo(PathsInfo3D& paths) {
  for (PathInfo3D* list : {paths.resultPaths, paths.sourcePaths}) {
    if (!list) continue;
    for (int32_t p = 0; p < paths.pathCount; ++p) sBlocks->freeBlock(list[p].segments);
    sBlocks->freeBlock(list);
  }
  // The reset nulls both lists, so a second call frees nothing.
  paths = PathsInfo3D{};
}

}  // namespace kaleidon
