// The 3D path engine: rotates paths about three axes, bends them by a Mapping3DType, rotates the
// bent shape again and projects it with a perspective, one curve at a time with adaptive
// subdivision in a kSegmentBufferSlots-slot work buffer.
//
// The engine's settings and working values are the 3D path record `_3DTFilterParams`; its paths
// are a PathsInfo3D working set. Segment blocks and the work buffer are host memory blocks.
#pragma once

#include <cstdint>

#include "geometry/paths_info_3d.h"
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

// M := Rx(a) * Ry(b) * Rz(c), angles in radians; a point maps as the column vector M * p.
void BuildRotationXYZ(double m[3][3], double a, double b, double c);
void RotationAboutX(double m[3][3], double angle);
// M := M * T.
void MultiplyRowsByMatrix3(double m[3][3], const double t[3][3]);

// Angles in radians, both rotation matrices, the bounds of `paths` and the origin offset.
void Setup3DTransform(_3DTFilterParams& params, const PathsInfo3D& paths);
// Bounds, their centre, width, height, half diagonal and the viewer distance of the perspective.
void Set3DBounds(_3DTFilterParams& params, const sdk::RealRect& bounds);
// The deformation origin in points from the centre offset ratios; each side of the bounds counts
// as at least 5 % of the other.
void Update3DOriginOffset(_3DTFilterParams& params);

// Runs the set-up of `type`, then transforms every source path into its result path.
sdk::ErrorCode Transform3DByType(_3DTFilterParams& params, PathsInfo3D& paths, int16_t type);
// Transforms one path. A path that would need more than the work buffer keeps its source
// segments. 0 or an allocation failure.
sdk::ErrorCode Transform3DSegments(_3DTFilterParams& params, const PathInfo3D& source,
                                   PathInfo3D& result);
// Frees every block of the working set and clears it.
void Free3DPathsInfo(PathsInfo3D& paths);

// Allocates `count` segments as a named host block (kNoMemoryBlock when the host gives none).
sdk::ErrorCode AllocateSegmentBlock(int32_t count, const char* name, sdk::PathSegment** block);

}  // namespace kaleidon
