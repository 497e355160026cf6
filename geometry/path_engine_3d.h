// The 3D path engine: rotates paths about three axes, bends them by a Mapping3DType, rotates the
// bent shape again and projects it with a perspective, one curve at a time with adaptive
// subdivision in a kSegmentBufferSlots-slot work buffer.
//
// The engine's settings and working values are the 3D path record `_3DTFilterParams`; its paths
// are a PathsInfo3D working set. Segment blocks and the work buffer are host memory blocks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/paths_info_3d.h"
#include "geometry/segment_deformer.h"
#include "platform/sdk/suites/real_math.h"
#include "presets/records/path3d.h"

namespace kaleidon {

// The result of a set-up for a zero radius (sphere, torus, spiral): not a failure, the transform
// goes on with the constants as computed.
constexpr sdk::ErrorCode kSetupZeroRadius = 2;
// The host answered an allocation with no block.
constexpr sdk::ErrorCode kNoMemoryBlock = -108;

// A type's set-up: derives its constants from the amounts and the bounds and installs its point
// map and mapping centre. 0 or kSetupZeroRadius.
using Mapping3DSetupFn = sdk::ErrorCode (*)(_3DTFilterParams& params);

// The set-up of `type`; types outside 0..11 use the rotate set-up.
Mapping3DSetupFn Mapping3DSetupOf(int16_t type);
// The many-point form of a point map a set-up installed (in wide packs where PackWidthInUse() allows),
// or null where it has none.
Many3DMapFn Many3DMapOf(PointMap3DFn map);

// M := Rx(a) * Ry(b) * Rz(c), angles in radians; a point maps as the column vector M * p.
void BuildRotationXYZ(double m[3][3], double a, double b, double c);
void RotationAboutX(double m[3][3], double angle);
// M := M * T.
void MultiplyRowsByMatrix3(double m[3][3], const double t[3][3]);

// Angles in radians, both rotation matrices, the bounds of `paths` and the origin offset.
void Setup3DTransform(_3DTFilterParams& params, const PathsInfo3D& paths);
// Bounds, their centre, width, height, half diagonal and the viewer distance of the perspective.
void Set3DBounds(_3DTFilterParams& params, const sdk::RealRect& bounds);
// The width and height that the centre offset ratios measure: those of the bounds, each side
// counted as at least 5 % of the other.
sdk::RealPoint OriginSpan(const _3DTFilterParams& params);
// The deformation origin in points from the centre offset ratios over the OriginSpan.
void Update3DOriginOffset(_3DTFilterParams& params);

// The most segments one transform of a working set may make: every path stays within the work
// buffer, but many paths subdivided to it would make a document too large to work with.
constexpr int64_t kMax3DOutputSegments = 2'000'000;
// Runs the set-up of `type`, then transforms every source path into its result path; past
// kMax3DOutputSegments it stops with kMapOverflow.
sdk::ErrorCode Transform3DByType(_3DTFilterParams& params, PathsInfo3D& paths, int16_t type);
// Transforms one path, in `workBuffer` (kSegmentBufferSlots segments; null: a block of its own).
// A path that would need more than the work buffer keeps its source segments. 0 or an
// allocation failure.
sdk::ErrorCode Transform3DSegments(_3DTFilterParams& params, const PathInfo3D& source, PathInfo3D& result,
                                   sdk::PathSegment* workBuffer = nullptr);
// Frees every block of the working set and clears it.
void Free3DPathsInfo(PathsInfo3D& paths);

// Asks the processor for a path's segments ahead of their use: each path of a working set is a
// block of its own, whose first reads would otherwise wait for memory.
inline void PrefetchSegments(const PathInfo3D& path) {
  const auto* at = reinterpret_cast<const char*>(path.segments);
  const auto* const end = at + sizeof(sdk::PathSegment) * static_cast<size_t>(path.segmentCount > 0 ? path.segmentCount : 0);
  for (; at < end; at += 64) __builtin_prefetch(at);
}

// Allocates a named host block of `bytes` (kNoMemoryBlock when the host gives none).
sdk::ErrorCode AllocateNamedBlock(size_t bytes, const char* name, void** block);
// Allocates `count` segments as a named host block.
sdk::ErrorCode AllocateSegmentBlock(int32_t count, const char* name, sdk::PathSegment** block);

// ---- The document side: collecting an art's paths, rendering them and restacking them by depth.

// No path in the art.
constexpr sdk::ErrorCode kNoPathSelected = sdk::fourCC("!sel");
// A path of the art lies in another layer than the art.
constexpr sdk::ErrorCode kPathInOtherLayer = sdk::fourCC("sPsL");

// The paths of an art in a host memory block ("AIArtHandle", regrown as "+AIArtHandle"), which
// always has one spare slot. Freed with the list.
class ArtHandleList {
 public:
  ArtHandleList() = default;
  ~ArtHandleList();
  ArtHandleList(const ArtHandleList&) = delete;
  ArtHandleList& operator=(const ArtHandleList&) = delete;

  sdk::ErrorCode Append(sdk::ArtHandle art);
  int32_t count() const { return count_; }
  sdk::ArtHandle operator[](int32_t index) const { return handles_[index]; }

 private:
  sdk::ArtHandle* handles_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

// Renders the paths of `art` (a group or a path) through the record's transform in place: bounds
// and origin from the paths, the mapping type's deformation, the result written into each path,
// then, for a deforming full transform of several paths, the restacking by depth. The record's
// angles and matrices come from Setup3DTransform. 0 also when the paths' bounds have no extent;
// kNoPathSelected, kPathInOtherLayer (after the paths were written) or a host error.
sdk::ErrorCode Render3DPaths(sdk::ArtHandle art, _3DTFilterParams& params);

// Lists the paths of `art` (the art itself when it is a path; else the paths among its children,
// groups and compound paths entered) and unites their bounds (the geometry alone). Paths without
// extent are listed but add no bounds. kNoPathSelected when there is no path, or a host error.
sdk::ErrorCode CollectPathsAndBounds(sdk::ArtHandle art, ArtHandleList& list, sdk::RealRect& bounds);
// Appends the paths of `art` to the list as CollectPathsAndBounds does.
sdk::ErrorCode CollectArtRecursive(sdk::ArtHandle art, ArtHandleList& list);

// Reads every listed path into the working set, twice: as the result paths and as the untouched
// source paths ("paths info buffer" arrays, one "segs buffer" per path and side); sets the path
// count and leaves the bounds alone. A working set already there is freed first. On a failure
// nothing stays allocated, the arrays are null and the count 0.
sdk::ErrorCode Build3DPathsInfo(const ArtHandleList& list, PathsInfo3D& paths);

// An art to restack and the largest depth of its paths.
struct DepthEntry {
  sdk::ArtHandle art = nullptr;
  double depth = -sdk::kRealMax;
};
// 1 when a lies deeper in front than b, -1 when behind, 0 at equal depth; a depth that is not a
// number counts as the farthest.
int CompareDepth(const DepthEntry& a, const DepthEntry& b);
// Restacks the paths of `art` (listed as the working set's paths) back to front: each direct
// child path of `art`, and each group or compound path holding listed paths, by the largest depth
// of its transformed paths; the deepest in front. Only direct children of `art` move.
sdk::ErrorCode ReorderByDepth(sdk::ArtHandle art, const ArtHandleList& list, const PathsInfo3D& paths);

}  // namespace kaleidon
