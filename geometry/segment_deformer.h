// The segment deformers: map one cubic through a point map and either write the mapped curve back
// or ask the caller to split it first; and the two split helpers.
//
// A deformer works on a segment pair: it reads the anchor and out-handle of pair[0] and the
// in-handle and anchor of pair[1]; pair[0].in and pair[1].out pass through untouched. The pair is
// written only when the curve is accepted. Results: kSegmentAccepted, kSegmentSplitWanted (only
// while `subdivide` is set), or the map's failure code with the pair unchanged. A mapped point that
// is not a finite number fails with kMapOverflow, so nothing that is not finite is ever written.
#pragma once

#include <cstdint>

#include "geometry/drag_state.h"
#include "geometry/path_segment.h"
#include "platform/sdk/suites/real_bezier.h"
#include "presets/records/path3d.h"

namespace kaleidon {

// 3D: maps through the record's point map about its mapping centre, with its perspective.
// `largestDepth` receives the larger mapped z of the two anchors.
sdk::ErrorCode DeformSegment3D(_3DTFilterParams& params, PathSegment pair[2], double& largestDepth,
                               bool subdivide);

// Craft and lens also read the drag state: the craft reference point (current or mouse-down point
// by `incrementalMove`) and the lens box's right-bottom corner (`currentPoint`).
sdk::ErrorCode DeformSegmentCraft(const ToolDragState& drag, CraftPointMapFn map,
                                  PathSegment pair[2], bool subdivide, Real amount,
                                  RealPoint dragVector);
sdk::ErrorCode DeformSegmentLens(const ToolDragState& drag, int16_t lensKind, LensPointMapFn map,
                                 PathSegment pair[2], bool subdivide, RealPoint size, Real amount,
                                 int16_t option);
sdk::ErrorCode DeformSegmentWarp(int16_t style, WarpPointMapFn map, PathSegment pair[2],
                                 bool subdivide, Real amount, RealPoint dragVector, int32_t option);
sdk::ErrorCode DeformSegmentWave(int16_t style, WavePointMapFn map, PathSegment pair[2],
                                 bool subdivide, Real amount, RealPoint dragVector, Real cycles);

// Splits the curve between slots i and i+1 at its middle (de Casteljau); slots i+1 .. last-1 move
// up by one and the new smooth anchor goes into slot i+1. `last` is the index of the last used slot
// after the insertion; the buffer must hold it.
void SplitSegmentAtMidpoint(PathSegment* buffer, int32_t i, int32_t last);

// The same at parameter t of `curve` (the curve of slots i and i+1) through the host's divide;
// nothing happens for t outside 0..1.
void SplitSegmentAt(const sdk::RealBezier& curve, PathSegment* buffer, int32_t i, int32_t last,
                    Real t);

}  // namespace kaleidon
