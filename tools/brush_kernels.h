// The kernels of the brush tools (craft, broom, rough): the falloff of the circular work area,
// the swept angle of a rotating drag, the craft point maps, the broom's move of one reference
// point, the rough tool's subdivision test and displacement, and the walk over a path's curves
// that the craft and rough drivers share.
#pragma once

#include <cstdint>

#include "geometry/drag_state.h"
#include "geometry/path_segment.h"
#include "geometry/segment_deformer.h"
#include "geometry/path_utilities.h"
#include "presets/records/tools.h"
#include "suites/host_suites.h"

namespace kaleidon {

// The drag modes of the craft and broom tools.
enum BrushMode : int16_t {
  kBrushMove = 0,
  kBrushSweep = 1,
  kBrushScale = 2,
  kBrushRotate = 3,
};

// The weight of a point at distance d from the area centre: |1 - d/r| to the power max(1,
// resistance), resistance 0..4 as stored. False (outside, weight untouched) when d >= r or the
// values are no numbers.
bool BrushWeight(double d, double r, int16_t resistance, double& weight);

// The signed angle swept about `centre` from `previous` to `current`, in (-pi, pi]; 0 when either
// point lies within 0.1 of the centre on both axes.
double BrushDragAngle(RealPoint centre, RealPoint previous, RealPoint current);

// What the craft point maps and the broom kernel read besides their arguments: the area centre,
// the resistance and the drag's rotation angle.
struct BrushMapParams {
  RealPoint centre;
  int16_t resistance = 2;
  double angle = 0;
};
extern BrushMapParams gBrushMapParams;

// The craft maps (point, area radius, drag vector): move by w times the vector; scale about the
// centre by max(0, 1 + w times the vector's x); rotate about the centre by w times the angle.
// kPointOutsideArea for a point outside the area.
sdk::ErrorCode CraftMovePoint(RealPoint& point, Real radius, RealPoint dragVector);
sdk::ErrorCode CraftScalePoint(RealPoint& point, Real radius, RealPoint dragVector);
sdk::ErrorCode CraftRotatePoint(RealPoint& point, Real radius, RealPoint dragVector);
CraftPointMapFn CraftMapOfMode(int16_t mode);
// The same map of a mode over many points at once (see CraftManyMapFn).
CraftManyMapFn CraftManyMapOfMode(int16_t mode);

// The broom's new place of reference point p for a mode: move by w times `moveVector`, scale by
// max(0, 1 + w times `scale`), rotate by w times the map's angle. False when p lies outside.
bool BroomMovePoint(RealPoint& p, Real radius, int16_t mode, RealPoint moveVector, Real scale);

// The rough kernels, with the press point P, size s and amount a of the drag.
struct RoughParams {
  RealPoint press;
  double size = 0;
  double amount = 0;
};
// A drag step's rough values with the bounds its tests compare squared distances against, worked
// out once: a correctly rounded square root never falls as its argument grows, so "distance <
// radius" holds exactly for the squares below the least square whose root reaches the radius, and
// "chord > length" for the squares from the least one whose root passes the length. Only squares
// the distance takes the plain root of (between 1e-300 and 1e300) are compared so.
struct RoughTests {
  RoughParams rough;
  Real radius = 0;
  double insideBelow = 0;
  double splitLength = 0;  // max(1, 72/|s|); not split at all where s is 0 or no number
  double splitFrom = 0;
  bool splits = false;
};
RoughTests RoughTestsOf(const RoughParams& rough, Real radius);

// A squared distance that PointDistance takes the plain square root of.
inline bool PlainRootSquare(double squared) { return squared < 1e300 && squared > 1e-300; }

// Whether `p` lies within the radius of the press point: PointDistance(p, P) < radius.
inline bool RoughInside(const RoughTests& tests, RealPoint p) {
  const double dx = tests.rough.press.h - p.h, dy = tests.rough.press.v - p.v, squared = dx * dx + dy * dy;
  if (PlainRootSquare(squared)) return squared < tests.insideBelow;
  return PointDistance(p, tests.rough.press) < tests.radius;
}

// Puts the handles of a straight piece at a third of its chord (of length `chord`).
void RoughStraightenHandles(PathSegment pair[2], double chord);

// kSegmentSplitWanted when the piece pair[0] -> pair[1] has an anchor within the radius of the
// press point and is longer than max(1, 72/|s|); a straight piece first gets its handles at a third
// of its chord. Inline: the walk asks it for every piece of every curve.
inline sdk::ErrorCode RoughNeedsSubdivision(const RoughTests& tests, PathSegment pair[2]) {
  if (!tests.splits) return sdk::kNoError;
  const RealPoint a = pair[0].p, b = pair[1].p;
  if (!RoughInside(tests, a) && !RoughInside(tests, b)) return sdk::kNoError;
  const bool straight = PointsEqual(pair[0].out, a) || PointsEqual(pair[1].in, b);
  const double dx = b.h - a.h, dy = b.v - a.v, squared = dx * dx + dy * dy;
  if (PlainRootSquare(squared) && !straight) return squared >= tests.splitFrom ? kSegmentSplitWanted : sdk::kNoError;
  const double chord = PointDistance(a, b);
  if (straight) RoughStraightenHandles(pair, chord);
  return chord > tests.splitLength ? kSegmentSplitWanted : sdk::kNoError;
}

// Moves the anchor and both handles across the path by a random distance of at most |a|/2;
// kPointOutsideArea (unchanged) for an anchor at radius or farther. Draws one random number.
sdk::ErrorCode RoughDisplacePoint(const RoughParams& rough, PathSegment& segment, Real radius);
// RoughDisplacePoint on segments[0, count) in order, with its draws and its bits; with `corners`
// each moved anchor takes its handles onto it and becomes a corner. Stops at the first point whose
// move overflows, answering kMapOverflow.
sdk::ErrorCode RoughDisplaceMany(const RoughTests& tests, PathSegment* segments, int32_t count, bool corners);

// The craft driver's work on the n segments of one path: each anchor and handle inside the area
// mapped by the mode's map with the drag state (area centre, vectors, amounts), curves split where
// the map bends them, into `buffer` (kSegmentBufferSlots slots). `count` receives the segments
// written, 0 when the path is to stay as it was (fewer than 2 segments, no room, or a point that
// left the range of reals).
sdk::ErrorCode CraftSegments(const ToolDragState& drag, int16_t mode, int16_t resistance, double radius,
                             const PathSegment* segments, int32_t n, bool closed, PathSegment* buffer, int32_t& count);

// What a craft step in `mode` may touch of the drawing: the area about its map's centre and the box
// about the tool centre in which the walk below splits the curves passing through.
sdk::RealRect CraftReach(const ToolDragState& drag, int16_t mode, double radius);
// The same of a rough step: the area about the press point and the box about the tool centre.
sdk::RealRect RoughReach(const RoughParams& rough, RealPoint toolCentre, double radius);

// The host's point-in-rectangle test, taken here: the walk below makes it twice for every curve.
inline bool InsideBox(RealPoint p, const sdk::RealRect& r) {
  return p.h >= r.left && p.h <= r.right && p.v >= r.bottom && p.v <= r.top;
}

// The walk of the craft and rough drivers over the n >= 2 segments of a path into `buffer`: a
// curve with both anchors outside `box` that passes through it is first split at the middle of its
// part inside; then each piece goes through DeformCurveInBuffer with `deform`. `count` receives the
// segments written, 0 when the path is to stay as it was (no room).
template <class Deform>
sdk::ErrorCode BrushPathInBuffer(const PathSegment* segments, int32_t n, bool closed, const sdk::RealRect& box,
                                 PathSegment* buffer, int32_t& count, Deform deform) {
  int32_t j = 0, i = 0;
  count = 0;
  buffer[0] = segments[0];
  // Maps the curve from `start` (the source segment; its in-handle already mapped in slot j
  // unless it is the first) to `end`.
  const auto curve = [&](PathSegment start, PathSegment end, bool first, bool& fits) -> sdk::ErrorCode {
    fits = j < kSubdivisionLimit;
    if (!fits) return sdk::kNoError;
    const RealPoint mappedIn = buffer[j].in;
    if (!InsideBox(start.p, box) && !InsideBox(end.p, box) && j + 1 < kLastBufferSlot) {
      const sdk::RealBezier bezier{start.p, start.out, end.in, end.p};
      Real t = 0;
      if (FindCurveParameterInRect(bezier, box, &t) && t > 0 && t < 1) {
        sdk::RealBezier left, right;
        sRealBezier->bezierDivide(bezier, t, &left, &right);
        start.out = left.p1;
        end.in = right.p2;
        const PathSegment middle{left.p3, left.p2, right.p1, false};
        buffer[j] = start;
        if (!first) buffer[j].in = mappedIn;
        if (const sdk::ErrorCode error = DeformCurveInBuffer(buffer, j, i, middle, deform)) return error;
        fits = j < kSubdivisionLimit;
        if (!fits) return sdk::kNoError;
        const RealPoint middleIn = buffer[j].in;
        buffer[j] = middle;
        buffer[j].in = middleIn;
        return DeformCurveInBuffer(buffer, j, i, end, deform);
      }
    }
    buffer[j] = start;
    if (!first) buffer[j].in = mappedIn;
    return DeformCurveInBuffer(buffer, j, i, end, deform);
  };
  bool fits = true;
  for (int32_t k = 0; k + 1 < n; ++k) {
    if (const sdk::ErrorCode error = curve(segments[k], segments[k + 1], k == 0, fits)) return error;
    if (!fits) return sdk::kNoError;
  }
  if (closed) {
    PathSegment first = segments[0];
    first.out = buffer[0].out;
    if (const sdk::ErrorCode error = curve(segments[n - 1], first, false, fits)) return error;
    if (!fits) return sdk::kNoError;
    buffer[0] = buffer[j];
    count = j;
  } else {
    buffer[0].in = buffer[0].p;
    buffer[j].out = buffer[j].p;
    count = j + 1;
  }
  return sdk::kNoError;
}

}  // namespace kaleidon
