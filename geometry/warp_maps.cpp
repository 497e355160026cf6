/*
 * Defines the warp tool's ten profile maps, each written once over a number type, and wraps each
 * as a horizontal and a vertical one-point map. A style table pairs every warp style with its
 * maps, profile centre, reference line, bend strength, drag sign and guard. SetUpWarp turns a drag
 * along one axis into a WarpSetup. WarpSegments then copies that setup's parameters into the
 * global gWarpMapParams, which every map reads, and deforms one path's segments through
 * DeformPathWarp. WarpPath reads a host path and writes it back around that, so SetUpWarp must run
 * before WarpSegments for each path.
 */
#include "geometry/warp_maps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/axis_maps.h"
#include "geometry/fast_trig.h"
#include "geometry/segment_deformer.h"
#include "geometry/segment_work_block.h"
#include "suites/host_suites.h"

namespace kaleidon {

// Shared by all maps: WarpSegments overwrites it from the setup before mapping, so a map called
// outside WarpSegments reads whatever the last path left here.
WarpMapParams gWarpMapParams;

namespace {

constexpr Real kPi = std::numbers::pi;
constexpr Real kHalfPi = std::numbers::pi / 2;

// Every map is written once over a number type, a double for one point or a Pack for several (see
// fast_trig.h), as Map(x, y, w, dy, persp): x runs along the profile, y across it (a vertical map
// passes y and x), dy is the drag component across.

// The profile coordinate of a point: min(|x - X0| / W, 1). Each point multiplies by 1 / W, which a
// pack divides for once: divisions were most of a simple map's work.
template <class T>
KALEIDON_PACK_INLINE T Profile(const T& x, Real w) { return Min(Abs(x - gWarpMapParams.profileCentre) * (1.0 / w), 1.0); }

// The perspective push: c = Kp * dy' held to 0..1.
Real PerspectivePush(Real dy) { return std::clamp(gWarpMapParams.perspective * dy, 0.0, 1.0); }

// x moves to distance s from the profile centre, keeping its side.
template <class T>
KALEIDON_PACK_INLINE void MoveTo(T& x, const T& s) {
  // A point exactly on the centre is not above it, so it goes to x0 - s. With x0 = 10 and s = 3, x
  // = 12 goes to 13 and x = 8 goes to 7.
  const Real x0 = gWarpMapParams.profileCentre;
  x = Select(x > x0, x0 + s, x0 - s);
}

// The three "edges" maps share their steps; `shape` is the profile at u' and `push` the
// perspective move of u.
template <class T, class Move, class Shape>
KALEIDON_PACK_INLINE void EdgesMap(T& x, T& y, Real w, Real dy, int32_t persp, Move push, Shape shape) {
  // f scales the bend. It is 1 without perspective. With perspective it is 1 + c, and both the
  // width and the bend grow by that factor; c = 0 gives no bend at all. For example, perspective
  // 0.5 and dy 0.4 give c = 0.2, so w and the bend grow by 1.2.
  Real f = 1;
  if (persp != 0) {
    // The push is measured at the point's unmoved profile; the bend below uses the moved x and the
    // widened w.
    const T u = Profile(x, w);
    const Real c = PerspectivePush(dy);
    MoveTo(x, w * push(u, c));
    if (c > 0) {
      w *= 1 + c;
      f = 1 + c;
    } else {
      f = 0;
    }
  }
  const T u = Profile(x, w);
  // The move is proportional to the distance from the reference line, so points on that line stay
  // put and points on opposite sides move oppositely.
  y += gWarpMapParams.bend * dy * (y - gWarpMapParams.referenceLine) * shape(u) * f;
}

template <class T, class Move, class Shape>
KALEIDON_PACK_INLINE void CentreMap(T& x, T& y, Real w, Real dy, int32_t persp, Move push, Shape shape) {
  // Unlike EdgesMap, the perspective only moves x here; the width and the bend keep their values.
  if (persp != 0) MoveTo(x, w * push(Profile(x, w), PerspectivePush(dy)));
  y += gWarpMapParams.bend * dy * (y - gWarpMapParams.referenceLine) * shape(Profile(x, w));
}

// The push leaves u = 0 in place and takes u = 1 to 1 + c. The shape is 0 at the profile centre
// and 1 at its end.
struct ArcEdges {
  template <class T>
  KALEIDON_PACK_INLINE static void Map(T& x, T& y, Real w, Real dy, int32_t persp) {
    EdgesMap(
        x, y, w, dy, persp, [](const auto& u, Real c) KALEIDON_PACK_LAMBDA { return u + c * (1.0 - Cosine(kPi * u)) / 2.0; },
        [](const auto& u) KALEIDON_PACK_LAMBDA { return 1.0 - Sqrt(Abs(1.0 - u * u)); });
  }
};

// The shape sqrt(1 - u²) is 1 at the centre and 0 at the profile's end. The push adds c·(sin(πu/2)
// - u), which is 0 at both u = 0 and u = 1.
struct ArcCentre {
  template <class T>
  KALEIDON_PACK_INLINE static void Map(T& x, T& y, Real w, Real dy, int32_t persp) {
    CentreMap(
        x, y, w, dy, persp, [](const auto& u, Real c) KALEIDON_PACK_LAMBDA { return u + c * (Sine(kHalfPi * u) - u); },
        [](const auto& u) KALEIDON_PACK_LAMBDA { return Sqrt(1.0 - u * u); });
  }
};

// The shift does not depend on the reference line, so the whole cross-section moves together. With
// perspective the full sine move applies, whatever the drag.
struct ArcShift {
  template <class T>
  KALEIDON_PACK_INLINE static void Map(T& x, T& y, Real w, Real dy, int32_t persp) {
    if (persp != 0) MoveTo(x, w * Sine(kHalfPi * Profile(x, w)));
    const T u = Profile(x, w);
    y += gWarpMapParams.bend * dy * Sqrt(1.0 - u * u);
  }
};

// asin(u)/(π/2) runs from 0 to 1, so the push takes u = 1 to 1 + c. The shape rises from 0 at the
// centre to 2 at u = 1.
struct CosEdges {
  template <class T>
  KALEIDON_PACK_INLINE static void Map(T& x, T& y, Real w, Real dy, int32_t persp) {
    EdgesMap(
        x, y, w, dy, persp, [](const auto& u, Real c) KALEIDON_PACK_LAMBDA { return u + c * Asin(u) / kHalfPi; },
        [](const auto& u) KALEIDON_PACK_LAMBDA { return 1.0 - Cosine(kPi * u); });
  }
};

// The shape cos(πu) + 1 is 2 at the centre and 0 at u = 1. acos(1 - u)/(π/2) runs from 0 at u = 0
// to 1 at u = 1.
struct CosCentre {
  template <class T>
  KALEIDON_PACK_INLINE static void Map(T& x, T& y, Real w, Real dy, int32_t persp) {
    CentreMap(
        x, y, w, dy, persp, [](const auto& u, Real c) KALEIDON_PACK_LAMBDA { return u + c * (Acos(1.0 - u) / kHalfPi - u); },
        [](const auto& u) KALEIDON_PACK_LAMBDA { return Cosine(kPi * u) + 1.0; });
  }
};

// Ignores the perspective flag: the shift is bend·dy·2 at the centre and falls to 0 at the
// profile's end.
struct CosShift {
  template <class T>
  KALEIDON_PACK_INLINE static void Map(T& x, T& y, Real w, Real dy, int32_t) {
    y += gWarpMapParams.bend * dy * (Cosine(kPi * Profile(x, w)) + 1.0);
  }
};

// Uses a signed profile clamped to -1..1, so the two sides shift in opposite directions. With bend
// 2/π, a point at s = 1 moves by asin(1)·2/π·dy = dy.
struct Skew {
  template <class T>
  KALEIDON_PACK_INLINE static void Map(T& x, T& y, Real w, Real dy, int32_t persp) {
    const Real x0 = gWarpMapParams.profileCentre;
    const auto signedProfile = [&](const T& at) KALEIDON_PACK_LAMBDA { return Clamp((at - x0) * (1.0 / w), -1.0, 1.0); };
    if (persp != 0) x = x0 + w * Sine(signedProfile(x) * kHalfPi);
    y += Asin(signedProfile(x)) * gWarpMapParams.bend * dy;
  }
};

// For u in 0..1 the shape equals u, a straight ramp from 0 at the centre to 1 at the end.
struct LinearEdges {
  template <class T>
  KALEIDON_PACK_INLINE static void Map(T& x, T& y, Real w, Real dy, int32_t persp) {
    EdgesMap(
        x, y, w, dy, persp, [](const auto& u, Real c) KALEIDON_PACK_LAMBDA { return u + c * u * u; },
        [](const auto& u) KALEIDON_PACK_LAMBDA { return 1.0 - Abs(1.0 - u); });
  }
};

// The push adds c·(u - u²), which is 0 at both u = 0 and u = 1.
struct LinearCentre {
  template <class T>
  KALEIDON_PACK_INLINE static void Map(T& x, T& y, Real w, Real dy, int32_t persp) {
    CentreMap(
        x, y, w, dy, persp, [](const auto& u, Real c) KALEIDON_PACK_LAMBDA { return u + c * (1.0 - (u - 1.0) * (u - 1.0) - u); },
        [](const auto& u) KALEIDON_PACK_LAMBDA { return Abs(1.0 - u); });
  }
};

// The shift is bend·dy at the centre, falls linearly to 0 at u = 1, and stays 0 beyond.
struct LinearShift {
  template <class T>
  KALEIDON_PACK_INLINE static void Map(T& x, T& y, Real w, Real dy, int32_t) {
    y += gWarpMapParams.bend * dy * Abs(1.0 - Profile(x, w));
  }
};

}  // namespace

// Each map gets two exported one-point forms: WarpMapX along the horizontal axis and WarpMapXV
// along the vertical one, which swaps the roles of x and y.
#define KALEIDON_WARP_MAP(name)                                                                          \
  sdk::ErrorCode WarpMap##name(RealPoint& p, Real w, RealPoint d, int32_t s) { return MapOneAlongAxis<name, false>(p, w, d, s); } \
  sdk::ErrorCode WarpMap##name##V(RealPoint& p, Real w, RealPoint d, int32_t s) { return MapOneAlongAxis<name, true>(p, w, d, s); }
KALEIDON_WARP_MAP(ArcEdges)
KALEIDON_WARP_MAP(ArcCentre)
KALEIDON_WARP_MAP(ArcShift)
KALEIDON_WARP_MAP(CosEdges)
KALEIDON_WARP_MAP(CosCentre)
KALEIDON_WARP_MAP(CosShift)
KALEIDON_WARP_MAP(Skew)
KALEIDON_WARP_MAP(LinearEdges)
KALEIDON_WARP_MAP(LinearCentre)
KALEIDON_WARP_MAP(LinearShift)
#undef KALEIDON_WARP_MAP

namespace {

enum class Centre { kMirror, kCursor };
enum class Line { kMid, kBottom, kTop };
// The bend factor SetUpWarp chooses: 2k, k, k/2, 1, 1/2 or 2/π, where k is the axis drag's box
// factor.
enum class Strength { kTwoK, kK, kHalfK, kOne, kHalf, kTwoOverPi };
// When perspective is on, a drag in the wrong direction leaves the paths alone; the shift styles
// 13 and 21 are left alone by a zero drag only, also with perspective off.
enum class Guard { kPositive, kNegative, kNever, kNonZero };

// One row per style. It holds the one-point and many-point maps for both axes, and sign, which
// flips the drag component for styles bent against the top line.
struct WarpStyle {
  WarpPointMapFn horizontal;
  ManyAlongAxis<WarpManyMapFn> horizontalMany;
  WarpPointMapFn vertical;
  ManyAlongAxis<WarpManyMapFn> verticalMany;
  Centre centre;
  Line line;
  Strength strength;
  int sign;  // of the drag component passed to the map
  Guard guard;
};

// Gives the three many-point forms a ManyAlongAxis holds; SetUpWarp takes the one its inUse()
// answers.
#define KALEIDON_WARP_MANY(name, vertical) \
  {MapManyAlongAxis<name, vertical>, MapManyAlongAxisWide<name, vertical>, MapManyAlongAxisFull<name, vertical>}
#define KALEIDON_WARP_MAP(name) \
  WarpMap##name, KALEIDON_WARP_MANY(name, false), WarpMap##name##V, KALEIDON_WARP_MANY(name, true)
// Indexed by style. The top-line rows pair sign -1 with Guard::kNegative. For style 2, for
// example, a drag of d = -5 reaches the map as 5, and with perspective on any d >= 0 leaves the
// paths alone.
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
#undef KALEIDON_WARP_MANY

// Tracing each guard: kNonZero and kNever answer true only for d == 0. kPositive and kNegative
// answer false without perspective; with it, they answer true for d <= 0 and d >= 0 respectively.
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

}  // namespace

// On an unknown style, an unreadable axis drag or a guarded drag, the setup is returned as
// constructed, without leaveAlone being cleared or any map set.
WarpSetup SetUpWarp(const ToolDragState& drag, int16_t style, Real marginRatio, bool perspective,
                    bool vertical) {
  WarpSetup setup;
  if (style < 0 || style >= kWarpStyleCount) return setup;
  AxisDrag axis;
  if (!ReadAxisDrag(drag, vertical, axis)) return setup;
  const WarpStyle& row = kWarpStyles[style];
  if (LeftAlone(row.guard, axis.d, perspective)) return setup;

  const auto [alongLow, alongHigh, low, high, cursor, d] = axis;
  const Real k = axis.boxFactor();
  const Real mid = axis.mid();
  const Real alongMid = axis.alongMid();
  const Real mirror = alongLow + alongHigh - cursor;
  // The profile reaches from the cursor to the farther box edge. For example, with edges 0 and 100
  // and the cursor at 30, the midpoint is 50, so w0 = 70 and the mirror is 70; a marginRatio of
  // 0.5 then makes w = 105.
  const Real w0 = cursor < alongMid ? alongHigh - cursor : cursor - alongLow;
  // The clamp keeps w between w0 and 41·w0.
  const Real w = w0 * (1 + std::clamp(marginRatio, 0.0, 40.0));
  // A box without width, the cursor on it, has no profile.
  if (!(w > 0) || !std::isfinite(w) || !std::isfinite(mirror)) return setup;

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
  // This is the Kp that PerspectivePush multiplies the drag component by.
  params.perspective = k / 2;
  const Real component = row.sign * d;
  // The drag component goes across the profile: the x slot for a vertical warp, the y slot for a
  // horizontal one.
  setup.dragVector = vertical ? RealPoint{component, 0} : RealPoint{0, component};
  setup.amount = w;
  setup.map = vertical ? row.vertical : row.horizontal;
  setup.mapMany = vertical ? row.verticalMany.inUse() : row.horizontalMany.inUse();
  setup.perspectiveFlag = perspective ? 1 : 0;
  setup.leaveAlone = false;
  return setup;
}

sdk::ErrorCode WarpSegments(const WarpSetup& setup, int16_t style, const PathSegment* segments,
                            int32_t n, bool closed, PathSegment* buffer, int32_t& count) {
  count = 0;
  if (setup.leaveAlone || n < 2) return sdk::kNoError;
  // Must be set before DeformPathWarp, since every map reads the global rather than the setup.
  gWarpMapParams = setup.params;
  const sdk::ErrorCode result = DeformPathWarp(style, setup.map, setup.mapMany, setup.amount, setup.dragVector,
                                                setup.perspectiveFlag, segments, n, closed, buffer, count);
  // A drag so large that a point leaves the range of reals leaves the path as it was.
  if (result == kMapOverflow) {
    count = 0;
    return sdk::kNoError;
  }
  return result;
}

namespace {

// Builds a fresh setup for each path. With no segment buffer in the drag state nothing is mapped.
// The input block is freed when it goes out of scope. Because of UnchangedPath::kWrite, an
// unchanged path is still written and selected.
sdk::ErrorCode WarpPath(const ToolDragState& drag, sdk::ArtHandle path, int16_t style, Real marginRatio,
                        int32_t perspective, bool vertical) {
  const WarpSetup setup = SetUpWarp(drag, style, marginRatio, perspective != 0, vertical);
  if (setup.leaveAlone || drag.segmentBuffer == nullptr) return sdk::kNoError;
  SegmentWorkBlock input("buffer 2 for segments");
  return DeformPathSegments(path, input, drag.segmentBuffer, UnchangedPath::kWrite,
                            [&](const PathSegment* in, int32_t n, bool closed, PathSegment* out, int32_t& count) {
                              return WarpSegments(setup, style, in, n, closed, out, count);
                            });
}

}  // namespace

// WarpPathHorizontal and WarpPathVertical differ only in the axis passed to WarpPath, which
// selects the map column and the drag component SetUpWarp uses.
sdk::ErrorCode WarpPathHorizontal(const ToolDragState& drag, sdk::ArtHandle path, int16_t style, Real marginRatio,
                                  int32_t perspective) {
  return WarpPath(drag, path, style, marginRatio, perspective, false);
}

sdk::ErrorCode WarpPathVertical(const ToolDragState& drag, sdk::ArtHandle path, int16_t style, Real marginRatio,
                                int32_t perspective) {
  return WarpPath(drag, path, style, marginRatio, perspective, true);
}

}  // namespace kaleidon
