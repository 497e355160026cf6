#include "geometry/warp_maps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/fast_trig.h"
#include "geometry/segment_deformer.h"
#include "geometry/segment_work_block.h"
#include "suites/host_suites.h"

namespace kaleidon {

WarpMapParams gWarpMapParams;

namespace {

constexpr Real kPi = std::numbers::pi;
constexpr Real kHalfPi = std::numbers::pi / 2;

// The profile coordinate of a point: min(|x - X0|, W) / W.
Real Profile(Real x, Real w) { return std::min(std::fabs(x - gWarpMapParams.profileCentre), w) / w; }

// The perspective push: c = Kp * dy' held to 0..1.
Real PerspectivePush(Real dy) { return std::clamp(gWarpMapParams.perspective * dy, 0.0, 1.0); }

// x moves to distance s from the profile centre, keeping its side.
void MoveTo(Real& x, Real s) {
  const Real x0 = gWarpMapParams.profileCentre;
  x = x > x0 ? x0 + s : x0 - s;
}

// The three "edges" maps share their steps; `shape` is the profile at u' and `push` the
// perspective move of u.
template <class Move, class Shape>
sdk::ErrorCode EdgesMap(RealPoint& p, Real w, Real dy, int32_t persp, Move push, Shape shape) {
  Real f = 1;
  if (persp != 0) {
    const Real u = Profile(p.h, w);
    const Real c = PerspectivePush(dy);
    MoveTo(p.h, w * push(u, c));
    if (c > 0) {
      w *= 1 + c;
      f = 1 + c;
    } else {
      f = 0;
    }
  }
  const Real u = Profile(p.h, w);
  p.v += gWarpMapParams.bend * dy * (p.v - gWarpMapParams.referenceLine) * shape(u) * f;
  return sdk::kNoError;
}

template <class Move, class Shape>
sdk::ErrorCode CentreMap(RealPoint& p, Real w, Real dy, int32_t persp, Move push, Shape shape) {
  if (persp != 0) MoveTo(p.h, w * push(Profile(p.h, w), PerspectivePush(dy)));
  p.v += gWarpMapParams.bend * dy * (p.v - gWarpMapParams.referenceLine) * shape(Profile(p.h, w));
  return sdk::kNoError;
}

// A vertical map is its horizontal twin with x and y exchanged (the drag vector too).
template <sdk::ErrorCode (*Horizontal)(RealPoint&, Real, RealPoint, int32_t)>
sdk::ErrorCode Vertical(RealPoint& p, Real w, RealPoint drag, int32_t persp) {
  RealPoint q{p.v, p.h};
  const sdk::ErrorCode result = Horizontal(q, w, RealPoint{drag.v, drag.h}, persp);
  p = {q.v, q.h};
  return result;
}

}  // namespace

sdk::ErrorCode WarpMapArcEdges(RealPoint& p, Real w, RealPoint drag, int32_t persp) {
  return EdgesMap(
      p, w, drag.v, persp, [](Real u, Real c) { return u + c * (1 - Cosine(kPi * u)) / 2; },
      [](Real u) { return 1 - std::sqrt(std::fabs(1 - u * u)); });
}

sdk::ErrorCode WarpMapArcCentre(RealPoint& p, Real w, RealPoint drag, int32_t persp) {
  return CentreMap(
      p, w, drag.v, persp, [](Real u, Real c) { return u + c * (Sine(kHalfPi * u) - u); },
      [](Real u) { return std::sqrt(1 - u * u); });
}

sdk::ErrorCode WarpMapArcShift(RealPoint& p, Real w, RealPoint drag, int32_t persp) {
  if (persp != 0) MoveTo(p.h, w * Sine(kHalfPi * Profile(p.h, w)));
  const Real u = Profile(p.h, w);
  p.v += gWarpMapParams.bend * drag.v * std::sqrt(1 - u * u);
  return sdk::kNoError;
}

sdk::ErrorCode WarpMapCosEdges(RealPoint& p, Real w, RealPoint drag, int32_t persp) {
  return EdgesMap(
      p, w, drag.v, persp, [](Real u, Real c) { return u + c * std::asin(u) / kHalfPi; },
      [](Real u) { return 1 - Cosine(kPi * u); });
}

sdk::ErrorCode WarpMapCosCentre(RealPoint& p, Real w, RealPoint drag, int32_t persp) {
  return CentreMap(
      p, w, drag.v, persp, [](Real u, Real c) { return u + c * (std::acos(1 - u) / kHalfPi - u); },
      [](Real u) { return Cosine(kPi * u) + 1; });
}

sdk::ErrorCode WarpMapCosShift(RealPoint& p, Real w, RealPoint drag, int32_t) {
  p.v += gWarpMapParams.bend * drag.v * (Cosine(kPi * Profile(p.h, w)) + 1);
  return sdk::kNoError;
}

sdk::ErrorCode WarpMapSkew(RealPoint& p, Real w, RealPoint drag, int32_t persp) {
  const Real x0 = gWarpMapParams.profileCentre;
  const auto signedProfile = [&](Real x) { return std::clamp(x - x0, -w, w) / w; };
  if (persp != 0) p.h = x0 + w * Sine(signedProfile(p.h) * kHalfPi);
  p.v += std::asin(signedProfile(p.h)) * gWarpMapParams.bend * drag.v;
  return sdk::kNoError;
}

sdk::ErrorCode WarpMapLinearEdges(RealPoint& p, Real w, RealPoint drag, int32_t persp) {
  return EdgesMap(
      p, w, drag.v, persp, [](Real u, Real c) { return u + c * u * u; },
      [](Real u) { return 1 - std::fabs(1 - u); });
}

sdk::ErrorCode WarpMapLinearCentre(RealPoint& p, Real w, RealPoint drag, int32_t persp) {
  return CentreMap(
      p, w, drag.v, persp, [](Real u, Real c) { return u + c * (1 - (u - 1) * (u - 1) - u); },
      [](Real u) { return std::fabs(1 - u); });
}

sdk::ErrorCode WarpMapLinearShift(RealPoint& p, Real w, RealPoint drag, int32_t) {
  p.v += gWarpMapParams.bend * drag.v * std::fabs(1 - Profile(p.h, w));
  return sdk::kNoError;
}

sdk::ErrorCode WarpMapArcEdgesV(RealPoint& p, Real w, RealPoint d, int32_t s) { return Vertical<WarpMapArcEdges>(p, w, d, s); }
sdk::ErrorCode WarpMapArcCentreV(RealPoint& p, Real w, RealPoint d, int32_t s) { return Vertical<WarpMapArcCentre>(p, w, d, s); }
sdk::ErrorCode WarpMapArcShiftV(RealPoint& p, Real w, RealPoint d, int32_t s) { return Vertical<WarpMapArcShift>(p, w, d, s); }
sdk::ErrorCode WarpMapCosEdgesV(RealPoint& p, Real w, RealPoint d, int32_t s) { return Vertical<WarpMapCosEdges>(p, w, d, s); }
sdk::ErrorCode WarpMapCosCentreV(RealPoint& p, Real w, RealPoint d, int32_t s) { return Vertical<WarpMapCosCentre>(p, w, d, s); }
sdk::ErrorCode WarpMapCosShiftV(RealPoint& p, Real w, RealPoint d, int32_t s) { return Vertical<WarpMapCosShift>(p, w, d, s); }
sdk::ErrorCode WarpMapSkewV(RealPoint& p, Real w, RealPoint d, int32_t s) { return Vertical<WarpMapSkew>(p, w, d, s); }
sdk::ErrorCode WarpMapLinearEdgesV(RealPoint& p, Real w, RealPoint d, int32_t s) { return Vertical<WarpMapLinearEdges>(p, w, d, s); }
sdk::ErrorCode WarpMapLinearCentreV(RealPoint& p, Real w, RealPoint d, int32_t s) { return Vertical<WarpMapLinearCentre>(p, w, d, s); }
sdk::ErrorCode WarpMapLinearShiftV(RealPoint& p, Real w, RealPoint d, int32_t s) { return Vertical<WarpMapLinearShift>(p, w, d, s); }

namespace {

enum class Centre { kMirror, kCursor };
enum class Line { kMid, kBottom, kTop };
enum class Strength { kTwoK, kK, kHalfK, kOne, kHalf, kTwoOverPi };
// When perspective is on, a drag in the wrong direction leaves the paths alone; the shift styles
// 13 and 21 are left alone by a zero drag only, also with perspective off.
enum class Guard { kPositive, kNegative, kNever, kNonZero };

struct WarpStyle {
  WarpPointMapFn horizontal;
  WarpPointMapFn vertical;
  Centre centre;
  Line line;
  Strength strength;
  int sign;  // of the drag component passed to the map
  Guard guard;
};

#define KALEIDON_WARP_MAP(name) WarpMap##name, WarpMap##name##V
constexpr WarpStyle kWarpStyles[kWarpStyleCount] = {
    {KALEIDON_WARP_MAP(ArcEdges), Centre::kMirror, Line::kMid, Strength::kTwoK, 1, Guard::kPositive},
    {KALEIDON_WARP_MAP(ArcEdges), Centre::kMirror, Line::kBottom, Strength::kK, 1, Guard::kPositive},
    {KALEIDON_WARP_MAP(ArcEdges), Centre::kMirror, Line::kTop, Strength::kK, -1, Guard::kNegative},
    {KALEIDON_WARP_MAP(ArcCentre), Centre::kCursor, Line::kMid, Strength::kTwoK, 1, Guard::kPositive},
    {KALEIDON_WARP_MAP(ArcCentre), Centre::kCursor, Line::kBottom, Strength::kK, 1, Guard::kPositive},
    {KALEIDON_WARP_MAP(ArcCentre), Centre::kCursor, Line::kTop, Strength::kK, -1, Guard::kNegative},
    {KALEIDON_WARP_MAP(ArcShift), Centre::kCursor, Line::kMid, Strength::kOne, 1, Guard::kNever},
    {KALEIDON_WARP_MAP(CosEdges), Centre::kMirror, Line::kMid, Strength::kK, 1, Guard::kPositive},
    {KALEIDON_WARP_MAP(CosEdges), Centre::kMirror, Line::kBottom, Strength::kHalfK, 1, Guard::kPositive},
    {KALEIDON_WARP_MAP(CosEdges), Centre::kMirror, Line::kTop, Strength::kHalfK, -1, Guard::kNegative},
    {KALEIDON_WARP_MAP(CosCentre), Centre::kCursor, Line::kMid, Strength::kK, 1, Guard::kPositive},
    {KALEIDON_WARP_MAP(CosCentre), Centre::kCursor, Line::kBottom, Strength::kHalfK, 1, Guard::kPositive},
    {KALEIDON_WARP_MAP(CosCentre), Centre::kCursor, Line::kTop, Strength::kHalfK, -1, Guard::kNegative},
    {KALEIDON_WARP_MAP(CosShift), Centre::kCursor, Line::kMid, Strength::kHalf, 1, Guard::kNonZero},
    {KALEIDON_WARP_MAP(Skew), Centre::kMirror, Line::kMid, Strength::kTwoOverPi, 1, Guard::kNever},
    {KALEIDON_WARP_MAP(LinearEdges), Centre::kMirror, Line::kMid, Strength::kTwoK, 1, Guard::kPositive},
    {KALEIDON_WARP_MAP(LinearEdges), Centre::kMirror, Line::kBottom, Strength::kK, 1, Guard::kPositive},
    {KALEIDON_WARP_MAP(LinearEdges), Centre::kMirror, Line::kTop, Strength::kK, -1, Guard::kNegative},
    {KALEIDON_WARP_MAP(LinearCentre), Centre::kCursor, Line::kMid, Strength::kTwoK, 1, Guard::kPositive},
    {KALEIDON_WARP_MAP(LinearCentre), Centre::kCursor, Line::kBottom, Strength::kK, 1, Guard::kPositive},
    {KALEIDON_WARP_MAP(LinearCentre), Centre::kCursor, Line::kTop, Strength::kK, -1, Guard::kNegative},
    {KALEIDON_WARP_MAP(LinearShift), Centre::kCursor, Line::kMid, Strength::kOne, 1, Guard::kNonZero},
};
#undef KALEIDON_WARP_MAP

constexpr Real kMinBoxFactor = 0.001;
constexpr Real kMaxBoxFactor = 10;

bool LeftAlone(Guard guard, Real d, bool perspective) {
  // Styles whose maps do nothing for a zero drag without the early exit of the deformer.
  if (guard == Guard::kNonZero || guard == Guard::kNever) {
    if (d == 0) return true;
    if (guard == Guard::kNonZero || !perspective) return false;
  }
  if (!perspective) return false;
  switch (guard) {
    case Guard::kPositive: return d <= 0;
    case Guard::kNegative: return d >= 0;
    default: return false;
  }
}

bool Finite(RealPoint p) { return std::isfinite(p.h) && std::isfinite(p.v); }

}  // namespace

WarpSetup SetUpWarp(const ToolDragState& drag, int16_t style, Real marginRatio, bool perspective,
                    bool vertical) {
  WarpSetup setup;
  if (style < 0 || style >= kWarpStyleCount) return setup;
  const sdk::RealRect& box = drag.selectionBounds;
  if (box.top == box.bottom && box.left == box.right) return setup;
  if (!std::isfinite(box.left) || !std::isfinite(box.right) || !std::isfinite(box.top) ||
      !std::isfinite(box.bottom) || !Finite(drag.currentPoint) || !Finite(drag.mouseDownPoint))
    return setup;
  // The profile runs along `along`; the moving coordinate lies across it, between `low` (the
  // bottom line; vertical: the left edge) and `high`.
  const Real alongLow = vertical ? box.bottom : box.left, alongHigh = vertical ? box.top : box.right;
  const Real low = vertical ? box.left : box.bottom, high = vertical ? box.right : box.top;
  const Real cursor = vertical ? drag.currentPoint.v : drag.currentPoint.h;
  const Real d = vertical ? drag.currentPoint.h - drag.mouseDownPoint.h : drag.currentPoint.v - drag.mouseDownPoint.v;
  const WarpStyle& row = kWarpStyles[style];
  if (!std::isfinite(d) || LeftAlone(row.guard, d, perspective)) return setup;

  const Real extent = high - low;
  const Real k = extent == 0 ? kMaxBoxFactor : std::clamp(1 / extent, kMinBoxFactor, kMaxBoxFactor);
  const Real mid = low / 2 + high / 2;
  const Real alongMid = alongLow / 2 + alongHigh / 2;
  const Real mirror = alongLow + alongHigh - cursor;
  const Real w0 = cursor < alongMid ? alongHigh - cursor : cursor - alongLow;
  const Real w = w0 * (1 + std::clamp(marginRatio, 0.0, 40.0));
  if (!std::isfinite(w) || !std::isfinite(mirror)) return setup;

  WarpMapParams& params = setup.params;
  params.profileCentre = row.centre == Centre::kMirror ? mirror : cursor;
  params.referenceLine = row.line == Line::kMid ? mid : row.line == Line::kBottom ? low : high;
  switch (row.strength) {
    case Strength::kTwoK: params.bend = 2 * k; break;
    case Strength::kK: params.bend = k; break;
    case Strength::kHalfK: params.bend = k / 2; break;
    case Strength::kOne: params.bend = 1; break;
    case Strength::kHalf: params.bend = 0.5; break;
    case Strength::kTwoOverPi: params.bend = 2 / kPi; break;
  }
  params.perspective = k / 2;
  const Real component = row.sign * d;
  setup.dragVector = vertical ? RealPoint{component, 0} : RealPoint{0, component};
  setup.amount = w;
  setup.map = vertical ? row.vertical : row.horizontal;
  setup.perspectiveFlag = perspective ? 1 : 0;
  setup.leaveAlone = false;
  return setup;
}

sdk::ErrorCode WarpSegments(const WarpSetup& setup, int16_t style, const PathSegment* segments,
                            int32_t n, bool closed, PathSegment* buffer, int32_t& count) {
  count = 0;
  if (setup.leaveAlone || n < 2) return sdk::kNoError;
  gWarpMapParams = setup.params;
  MappedAnchors anchors;
  const sdk::ErrorCode result =
      DeformPathInBuffer(segments, n, closed, buffer, count, [&](PathSegment pair[2], bool subdivide) {
        return DeformSegmentWarp(style, setup.map, pair, subdivide, setup.amount, setup.dragVector,
                                 setup.perspectiveFlag, &anchors);
      });
  // A drag so large that a point leaves the range of reals leaves the path as it was.
  if (result == kMapOverflow) {
    count = 0;
    return sdk::kNoError;
  }
  return result;
}

namespace {

sdk::ErrorCode WarpPath(const ToolDragState& drag, sdk::ArtHandle path, int16_t style, Real marginRatio,
                        int32_t perspective, bool vertical) {
  const WarpSetup setup = SetUpWarp(drag, style, marginRatio, perspective != 0, vertical);
  if (setup.leaveAlone || drag.segmentBuffer == nullptr) return sdk::kNoError;
  SegmentWorkBlock input("buffer 2 for segments");
  int32_t n = 0;
  bool closed = false;
  if (const sdk::ErrorCode error = ReadPath(path, input, n, closed)) return error;
  if (n < 2) return sdk::kNoError;
  int32_t count = 0;
  if (const sdk::ErrorCode error = WarpSegments(setup, style, input.get(), n, closed, drag.segmentBuffer, count))
    return error;
  if (count == 0 || count > kSubdivisionLimit) return sdk::kNoError;
  return WritePath(path, drag.segmentBuffer, count, n);
}

}  // namespace

sdk::ErrorCode WarpPathHorizontal(const ToolDragState& drag, sdk::ArtHandle path, int16_t style, Real marginRatio,
                                  int32_t perspective) {
  return WarpPath(drag, path, style, marginRatio, perspective, false);
}

sdk::ErrorCode WarpPathVertical(const ToolDragState& drag, sdk::ArtHandle path, int16_t style, Real marginRatio,
                                int32_t perspective) {
  return WarpPath(drag, path, style, marginRatio, perspective, true);
}

}  // namespace kaleidon
