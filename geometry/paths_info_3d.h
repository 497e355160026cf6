// The 3D path engine's working set: the paths of one render or of one drag of the live 3D rotate
// tool. The engine's settings and working values live in the 3D path record `_3DTFilterParams`
// (presets/records/path3d.h).
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace kaleidon {

// How the engine bends the art between its two rotations. Values of 12 and more, and negative
// values, act as kRotate3D (k3DStyleCount in presets/records/path3d.h counts them).
enum Mapping3DType : int16_t {
  kRotate3D = 0,
  kTwist3D = 1,
  kArc3D = 2,
  kScrew3D = 3,
  kTwirl3D = 4,
  kWaveHV3D = 5,
  kWaveZ3D = 6,
  kWaveR3D = 7,
  kSphere3D = 8,
  kTorus3D = 9,
  kSpiral3D = 10,
  kCylinder3D = 11,
};

// One path of the working set.
struct PathInfo3D {
  int32_t segmentCount = 0;                // below kSegmentBufferSlots
  int32_t closed = 0;
  double largestDepth = 0;                 // largest mapped z of the path's anchors
  sdk::PathSegment* segments = nullptr;    // host memory block
  // The segments of the block where the transform made it for mapped segments, which its next
  // mapping of the path may reuse; else 0 (the block holds segmentCount).
  int32_t capacity = 0;
};

// The working set: exists from Build3DPathsInfo until Free3DPathsInfo. Both arrays are null, the
// count 0 and the bounds zero when no working set exists.
struct PathsInfo3D {
  sdk::RealRect bounds;                 // union of the collected paths' bounds
  int32_t pathCount = 0;
  PathInfo3D* resultPaths = nullptr;    // the transformed paths
  PathInfo3D* sourcePaths = nullptr;    // the paths as read from the document; never transformed
};

}  // namespace kaleidon
