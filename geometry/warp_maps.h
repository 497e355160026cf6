// The perspective warp's point maps and its two path drivers. The warp bends paths inside their
// joint bounding box like an envelope: the coordinate across the profile moves in proportion to a
// profile taken along the other coordinate, scaled by the drag. Twenty-two styles combine ten
// profile shapes with a profile centre, a reference line and a strength.
#pragma once

#include <cstdint>

#include "geometry/drag_state.h"
#include "geometry/path_segment.h"
#include "geometry/segment_deformer.h"

namespace kaleidon {

constexpr int16_t kWarpStyleCount = 22;

// The map parameters the drivers set before they map a path; one set, shared by the horizontal
// maps and their vertical twins (which read them with x and y exchanged).
struct WarpMapParams {
  Real profileCentre = 0;  // the profile is measured along x (vertical: y) from here
  Real referenceLine = 0;  // y (vertical: x) moves in proportion to the distance from this line
  Real bend = 0;           // K
  Real perspective = 0;    // Kp
};
extern WarpMapParams gWarpMapParams;

// The horizontal maps (point, amount W, drag vector (0, dy), perspective flag) and their vertical
// twins; each moves the point in place and answers 0.
sdk::ErrorCode WarpMapArcEdges(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapArcCentre(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapArcShift(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapCosEdges(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapCosCentre(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapCosShift(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapSkew(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapLinearEdges(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapLinearCentre(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapLinearShift(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapArcEdgesV(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapArcCentreV(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapArcShiftV(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapCosEdgesV(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapCosCentreV(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapCosShiftV(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapSkewV(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapLinearEdgesV(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapLinearCentreV(RealPoint& p, Real w, RealPoint drag, int32_t persp);
sdk::ErrorCode WarpMapLinearShiftV(RealPoint& p, Real w, RealPoint drag, int32_t persp);

// What a driver works out from the drag state for one style: whether paths are left alone, and
// else the map, its amount W, the drag vector and the map parameters.
struct WarpSetup {
  bool leaveAlone = true;
  WarpPointMapFn map = nullptr;
  WarpManyMapFn mapMany = nullptr;
  Real amount = 0;
  RealPoint dragVector;
  int32_t perspectiveFlag = 0;
  WarpMapParams params;
};
WarpSetup SetUpWarp(const ToolDragState& drag, int16_t style, Real marginRatio, bool perspective,
                    bool vertical);

// Maps the n >= 2 segments of one path with a set-up into `buffer` (kSegmentBufferSlots slots);
// `count` receives the number of mapped segments, 0 when the path is to stay as it was (too many
// segments, or a point that left the range of reals).
sdk::ErrorCode WarpSegments(const WarpSetup& setup, int16_t style, const PathSegment* segments,
                            int32_t n, bool closed, PathSegment* buffer, int32_t& count);

// Deform one host path with the drag state's bounds, points and output buffer. A path that is
// left alone, has fewer than 2 segments, would pass the buffer or leave the range of reals stays
// as it was with 0; a style outside 0..21 leaves it alone too. Host errors are answered.
sdk::ErrorCode WarpPathHorizontal(const ToolDragState& drag, sdk::ArtHandle path, int16_t style, Real marginRatio,
                                  int32_t perspective);
sdk::ErrorCode WarpPathVertical(const ToolDragState& drag, sdk::ArtHandle path, int16_t style, Real marginRatio,
                                int32_t perspective);

}  // namespace kaleidon
