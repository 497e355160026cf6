#include "tools/brush_kernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "geometry/axis_maps.h"
#include "geometry/fast_trig.h"

namespace kaleidon {

BrushMapParams gBrushMapParams;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAngleDeadZone = 0.1;
constexpr double kRoughSubdivisionLength = 72;

// The craft maps' centre: the current point while sweeping, else the press point.
RealPoint CraftMapCentre(const ToolDragState& drag, int16_t mode) {
  return mode == kBrushSweep ? drag.currentPoint : drag.mouseDownPoint;
}

// The squares of half side `radius` about two points together.
sdk::RealRect SquaresAbout(RealPoint a, RealPoint b, double radius) {
  return {std::min(a.h, b.h) - radius, std::max(a.v, b.v) + radius, std::max(a.h, b.h) + radius,
          std::min(a.v, b.v) - radius};
}

// The unit vector at the host's angle from `from` to `to`: (1, 0) where they coincide.
RealPoint Direction(RealPoint from, RealPoint to) {
  const double dx = to.h - from.h, dy = to.v - from.v;
  if (dx == 0 && dy == 0) return {1, 0};
  const double r = PointDistance(from, to);
  return {dx / r, dy / r};
}

// A vector (not of unit length) at half the host's angle from `from` to `to`, which lies in
// (-pi, pi]: (r + x, y), or (y, r - x) for a negative x, where that sum would cancel; (1, 0) where
// the points coincide.
RealPoint HalfDirection(RealPoint from, RealPoint to) {
  const double x = to.h - from.h, y = to.v - from.v;
  if (x == 0 && y == 0) return {1, 0};
  const double r = PointDistance(from, to);
  if (x >= 0) return {r + x, y};
  return std::signbit(y) ? RealPoint{-y, x - r} : RealPoint{y, r - x};
}

// The host's scale and rotation about a centre, taken here as the maps run for every sample of
// every curve: a matrix built through the host per point was most of a scaling or turning step.
RealPoint ScaledAbout(RealPoint p, RealPoint centre, double factor) {
  return {centre.h + factor * (p.h - centre.h), centre.v + factor * (p.v - centre.v)};
}

RealPoint RotatedAbout(RealPoint p, RealPoint centre, double radians) {
  double s, c;
  SineCosine(radians, s, c);
  const double x = p.h - centre.h, y = p.v - centre.v;
  return {centre.h + c * x - s * y, centre.v + s * x + c * y};
}

// The weight of `point` in the area about the map's centre. The distance is taken here rather
// than through the host: the maps run for every sample of every curve.
bool WeightAt(RealPoint point, Real radius, double& w) {
  const BrushMapParams& params = gBrushMapParams;
  const double dx = point.h - params.centre.h, dy = point.v - params.centre.v;
  return BrushWeight(std::sqrt(dx * dx + dy * dy), radius, params.resistance, w);
}

}  // namespace

bool BrushWeight(double d, double r, int16_t resistance, double& weight) {
  if (!(d < r) || !std::isfinite(d) || !std::isfinite(r) || r <= 0) return false;
  const double t = std::fabs(1 - d / r);
  const int exponent = std::clamp<int>(resistance, 1, 4);
  double w = t;
  for (int e = 1; e < exponent; ++e) w *= t;
  weight = w;
  return true;
}

double BrushDragAngle(RealPoint centre, RealPoint previous, RealPoint current) {
  const auto near = [&](RealPoint p) {
    return std::fabs(p.h - centre.h) <= kAngleDeadZone && std::fabs(p.v - centre.v) <= kAngleDeadZone;
  };
  if (near(current) || near(previous) || !Finite(current) || !Finite(previous)) return 0;
  double a = sRealMath->pointAngle(centre, current) - sRealMath->pointAngle(centre, previous);
  if (a > kPi) a -= 2 * kPi;
  if (a < -kPi) a += 2 * kPi;
  return std::isfinite(a) ? a : 0;
}

sdk::ErrorCode CraftMovePoint(RealPoint& point, Real radius, RealPoint dragVector) {
  double w = 0;
  if (!WeightAt(point, radius, w)) return kPointOutsideArea;
  point = {point.h + w * dragVector.h, point.v + w * dragVector.v};
  return sdk::kNoError;
}

sdk::ErrorCode CraftScalePoint(RealPoint& point, Real radius, RealPoint dragVector) {
  double w = 0;
  if (!WeightAt(point, radius, w)) return kPointOutsideArea;
  point = ScaledAbout(point, gBrushMapParams.centre, std::max(0.0, 1 + w * dragVector.h));
  return sdk::kNoError;
}

sdk::ErrorCode CraftRotatePoint(RealPoint& point, Real radius, RealPoint) {
  double w = 0;
  if (!WeightAt(point, radius, w)) return kPointOutsideArea;
  point = RotatedAbout(point, gBrushMapParams.centre, w * gBrushMapParams.angle);
  return sdk::kNoError;
}

CraftPointMapFn CraftMapOfMode(int16_t mode) {
  switch (mode) {
    case kBrushScale: return CraftScalePoint;
    case kBrushRotate: return CraftRotatePoint;
    default: return CraftMovePoint;
  }
}

namespace {

// Below this magnitude the sine's argument reduction leaves an angle as it is, in the first quadrant
// (|a| 2 / pi rounds to 0): the kernels alone then give the very bits of the full sine and cosine.
constexpr double kUnreducedAngle = 0.78;

// The sine and cosine of the rotation's angles, which a drag mostly keeps within that range: the
// reduction and the choice of kernels by quadrant were most of what turning cost beyond moving.
template <class P>
KALEIDON_PACK_INLINE void TurnSineCosine(const P& angle, P& sine, P& cosine) {
  if (All(Abs(angle) < kUnreducedAngle)) {
    for (int k = 0; k < P::kHalves; ++k) {
      sine.h[k] = fast_trig_detail::SinKernel(angle.h[k]);
      cosine.h[k] = fast_trig_detail::CosKernel(angle.h[k]);
    }
    return;
  }
  SineCosine(angle, sine, cosine);
}

// A mode's map a pack of type P at a time, each lane given the one-point map's bits: the weights,
// and the rotation's sines and cosines, of eight points at once, everything inlined so that the
// packs stay in registers.
template <class P, int16_t kMode, CraftPointMapFn kMap>
KALEIDON_PACK_INLINE void CraftPacks(RealPoint* points, int32_t count, sdk::ErrorCode* results, Real radius,
                                     RealPoint dragVector) {
  const BrushMapParams& params = gBrushMapParams;
  const RealPoint centre = params.centre;
  const int exponent = std::clamp<int>(params.resistance, 1, 4);
  int32_t i = 0;
  // An area that is no number or not positive takes no point: the one-point maps say so.
  for (; std::isfinite(radius) && radius > 0 && i + kPackLanes <= count; i += kPackLanes) {
    RealPoint* p = points + i;
    P x, y;
    LoadPoints(p, x, y);
    const P dx = x - centre.h, dy = y - centre.v;
    const P squared = dx * dx + dy * dy;
    // The processor's square root, correctly rounded as std::sqrt's.
    const P d = Sqrt(squared);
    const auto inside = d < radius;
    const P t = Abs(1.0 - d / radius);
    P w = t;
    for (int e = 1; e < exponent; ++e) w = w * t;
    P h, v;
    if constexpr (kMode == kBrushScale) {
      const P f = 1.0 + w * dragVector.h;
      const P factor = Select(0.0 < f, f, P{});
      h = centre.h + factor * dx;
      v = centre.v + factor * dy;
    } else if constexpr (kMode == kBrushRotate) {
      // Lanes outside turn by nothing, far from the sine's slow path.
      P sine, cosine;
      TurnSineCosine(Select(inside, w * params.angle, P{}), sine, cosine);
      h = centre.h + cosine * dx - sine * dy;
      v = centre.v + sine * dx + cosine * dy;
    } else {
      h = x + w * dragVector.h;
      v = y + w * dragVector.v;
    }
    // A point outside keeps its bits.
    StorePoints(p, Select(inside, h, x), Select(inside, v, y));
    for (int l = 0; l < kPackLanes; ++l)
      results[i + l] = inside.h[l / P::kHalfLanes][l % P::kHalfLanes] != 0 ? sdk::kNoError : kPointOutsideArea;
  }
  for (; i < count; ++i) results[i] = kMap(points[i], radius, dragVector);
}

// In packs of two-lane halves, in wide packs on processors with AVX2 and in full packs on processors
// with AVX-512 (without FMA, whose single rounding would not give the one-point maps' bits).
template <int16_t kMode, CraftPointMapFn kMap>
[[gnu::flatten]] void CraftMany(RealPoint* points, int32_t count, sdk::ErrorCode* results, Real radius,
                                RealPoint dragVector) {
  CraftPacks<Pack, kMode, kMap>(points, count, results, radius, dragVector);
}
template <int16_t kMode, CraftPointMapFn kMap>
[[KALEIDON_WIDE_PACK_CODE]] void CraftManyWide(RealPoint* points, int32_t count, sdk::ErrorCode* results,
                                              Real radius, RealPoint dragVector) {
  CraftPacks<WidePack, kMode, kMap>(points, count, results, radius, dragVector);
}
template <int16_t kMode, CraftPointMapFn kMap>
[[KALEIDON_FULL_PACK_CODE]] void CraftManyFull(
    RealPoint* points, int32_t count, sdk::ErrorCode* results, Real radius, RealPoint dragVector) {
  CraftPacks<FullPack, kMode, kMap>(points, count, results, radius, dragVector);
}

}  // namespace

CraftManyMapFn CraftManyMapOfMode(int16_t mode) {
  switch (mode) {
    case kBrushScale:
      return ManyMapForm(CraftMany<kBrushScale, CraftScalePoint>, CraftManyWide<kBrushScale, CraftScalePoint>,
                         CraftManyFull<kBrushScale, CraftScalePoint>);
    case kBrushRotate:
      return ManyMapForm(CraftMany<kBrushRotate, CraftRotatePoint>, CraftManyWide<kBrushRotate, CraftRotatePoint>,
                         CraftManyFull<kBrushRotate, CraftRotatePoint>);
    default:
      return ManyMapForm(CraftMany<kBrushMove, CraftMovePoint>, CraftManyWide<kBrushMove, CraftMovePoint>,
                         CraftManyFull<kBrushMove, CraftMovePoint>);
  }
}

bool BroomMovePoint(RealPoint& p, Real radius, int16_t mode, RealPoint moveVector, Real scale) {
  double w = 0;
  if (!WeightAt(p, radius, w)) return false;
  switch (mode) {
    case kBrushScale: p = ScaledAbout(p, gBrushMapParams.centre, std::max(0.0, 1 + w * scale)); break;
    case kBrushRotate: p = RotatedAbout(p, gBrushMapParams.centre, w * gBrushMapParams.angle); break;
    default: p = {p.h + w * moveVector.h, p.v + w * moveVector.v}; break;
  }
  return Finite(p);
}

namespace {

// A bound on the coordinates and amount of a rough step below which no move can overflow.
constexpr double kRoughBound = 1e300;

// The least square q whose correctly rounded root reaches r (0 where no root falls short of r, an
// infinity where no finite square's root reaches it): the roots of the squares below it are
// exactly those below r, as the root never falls while its argument grows.
double LeastSquareReaching(double r) {
  if (!(r > 0)) return 0;
  double q = r * r;
  if (!std::isfinite(q)) return std::numeric_limits<double>::infinity();
  // r * r is within an ulp or two of the answer: a few steps either way find it. The neighbours of
  // a positive finite real are its bits minus and plus one.
  const auto below = [](double x) { return std::bit_cast<double>(std::bit_cast<uint64_t>(x) - 1); };
  const auto above = [](double x) { return std::bit_cast<double>(std::bit_cast<uint64_t>(x) + 1); };
  while (q > 0 && std::sqrt(below(q)) >= r) q = below(q);
  while (!(std::sqrt(q) >= r)) q = above(q);
  return q;
}

// The unit vector across the path at a segment's anchor: a quarter turn from the one handle off
// the anchor, else halfway between the angles of the two handles. Taken as unit vectors rather
// than angles: the arc tangents and the sine and cosine were most of a step.
RealPoint RoughAcross(const PathSegment& segment) {
  const RealPoint a = segment.p;
  if (PointsEqual(segment.in, a)) {
    const RealPoint out = Direction(a, segment.out);
    return {-out.v, out.h};
  }
  if (PointsEqual(segment.out, a)) {
    const RealPoint in = Direction(a, segment.in);
    return {in.v, -in.h};
  }
  // The product of the half-angle vectors as complex numbers points at the sum of the halves.
  const RealPoint out = HalfDirection(a, segment.out), in = HalfDirection(a, segment.in);
  const RealPoint sum{out.h * in.h - out.v * in.v, out.v * in.h + out.h * in.v};
  const double length = PointDistance({0, 0}, sum);
  return {sum.h / length, sum.v / length};
}

// The move of a draw u along `across`: a negative (u - 0.5) pushes the other way.
RealPoint RoughMove(RealPoint across, double u, double amount) {
  const double v = (u - 0.5) * std::fabs(amount);
  return {v * across.h, v * across.v};
}

PathSegment Moved(const PathSegment& segment, RealPoint d) {
  const auto moved = [&](RealPoint p) { return RealPoint{p.h + d.h, p.v + d.v}; };
  return {moved(segment.p), moved(segment.in), moved(segment.out), segment.corner};
}

// Moves the segment by the draw u along `across`; kMapOverflow (unchanged) where a point would
// leave the range of reals.
sdk::ErrorCode RoughPush(PathSegment& segment, RealPoint across, double u, double amount) {
  const RealPoint d = RoughMove(across, u, amount);
  if (!Finite(d)) return kMapOverflow;
  const PathSegment result = Moved(segment, d);
  if (!Finite(result.p) || !Finite(result.in) || !Finite(result.out)) return kMapOverflow;
  segment = result;
  return sdk::kNoError;
}

// Whether each lane's square is one PointDistance takes the plain root of.
template <class P>
KALEIDON_PACK_INLINE BasicPackBits<typename P::Half> PlainRootSquares(const P& squared) {
  return Both(squared < 1e300, squared > 1e-300);
}

// HalfDirection of (x, y) with its length r, a pack at a time: (r + x, y), or (|y|, r - x with the
// sign of y) for a negative x. The scalar form's (-y, x - r) for a y with its sign bit set is that:
// r - x is then positive, and a difference negated is the difference the other way round. A lane
// that is no number goes point by point, so whether x < 0 says as much as whether x >= 0.
template <class P>
KALEIDON_PACK_INLINE void HalfDirections(const P& x, const P& y, const P& r, P& hx, P& hy) {
  using V = typename P::Half;
  using Bits = typename P::HalfBits;
  const auto right = Not(x < 0.0);
  const auto sign =
      EachHalfBits<P>([&](int k) KALEIDON_PACK_LAMBDA { return reinterpret_cast<Bits>(y.h[k]) & INT64_MIN; });
  const P left = r - x;
  const P signedLeft = EachHalf<P>(
      [&](int k) KALEIDON_PACK_LAMBDA { return reinterpret_cast<V>(reinterpret_cast<Bits>(left.h[k]) | sign.h[k]); });
  hx = Select(right, r + x, Abs(y));
  hy = Select(right, y, signedLeft);
}

// For up to eight segments at once (lanes past n repeat the last), in packs of type P: whether each
// anchor lies inside (bit l of the answer) and, where it does, RoughAcross. Each lane takes the very
// steps of the one-point form for an anchor with both handles off it, HalfDirection's branches made
// masks; a pack with a handle on its anchor, a square PointDistance would not take the plain root
// of, or anything that is no number goes point by point. The masks only ever meet in All: combined
// masks in a choice lane by lane are split into scalars by the compiler.
template <class P>
KALEIDON_PACK_INLINE unsigned RoughAcrossPacks(const RoughTests& tests, const PathSegment* segments, int32_t n,
                                               double* acrossH, double* acrossV, bool& bounded) {
  // A coordinate of every lane's segment: `member` is the point, `axis` h or v.
  const auto lanes = [&](RealPoint PathSegment::*member, double RealPoint::*axis) KALEIDON_PACK_LAMBDA {
    return EachLane<P>([&](int l) KALEIDON_PACK_LAMBDA { return segments[std::min<int32_t>(l, n - 1)].*member.*axis; });
  };
  const P ah = lanes(&PathSegment::p, &RealPoint::h), av = lanes(&PathSegment::p, &RealPoint::v);
  const P ih = lanes(&PathSegment::in, &RealPoint::h), iv = lanes(&PathSegment::in, &RealPoint::v);
  const P oh = lanes(&PathSegment::out, &RealPoint::h), ov = lanes(&PathSegment::out, &RealPoint::v);
  const auto small = [](const P& a, const P& b) KALEIDON_PACK_LAMBDA {
    return Both(Abs(a) < kRoughBound, Abs(b) < kRoughBound);
  };
  bounded = All(Both(Both(small(ah, av), small(ih, iv)), small(oh, ov)));
  const P dxi = ih - ah, dyi = iv - av, dxo = oh - ah, dyo = ov - av;
  const P ph = tests.rough.press.h - ah, pv = tests.rough.press.v - av;
  const P fromPress = ph * ph + pv * pv;
  const auto in = fromPress < tests.insideBelow;
  // Not PointsEqual(handle, anchor), for both handles; a difference that is no number goes point by
  // point.
  const double tolerance = sdk::kRealPointTolerance;
  const auto offAnchor = Both(Either(Abs(dxi) > tolerance, Abs(dyi) > tolerance),
                              Either(Abs(dxo) > tolerance, Abs(dyo) > tolerance));
  const P squaredOut = dxo * dxo + dyo * dyo, squaredIn = dxi * dxi + dyi * dyi;
  P outH, outV, inH, inV;
  HalfDirections(dxo, dyo, Sqrt(squaredOut), outH, outV);
  HalfDirections(dxi, dyi, Sqrt(squaredIn), inH, inV);
  const P sumH = outH * inH - outV * inV, sumV = outV * inH + outH * inV;
  const P squaredSum = sumH * sumH + sumV * sumV;
  const auto plain = Both(Both(offAnchor, PlainRootSquares(squaredSum)),
                          Both(PlainRootSquares(squaredOut), PlainRootSquares(squaredIn)));
  unsigned inside = 0;
  if (!All(Both(PlainRootSquares(fromPress), Either(Not(in), plain)))) {
    bounded = false;
    for (int32_t l = 0; l < n; ++l) {
      if (!RoughInside(tests, segments[l].p)) continue;
      inside |= 1u << l;
      const RealPoint across = RoughAcross(segments[l]);
      acrossH[l] = across.h;
      acrossV[l] = across.v;
    }
    return inside;
  }
  const P length = Sqrt(squaredSum);
  StorePack(sumH / length, acrossH);
  StorePack(sumV / length, acrossV);
  return LaneBits(in) & ((1u << n) - 1);
}

using RoughAcrossManyFn = unsigned (*)(const RoughTests& tests, const PathSegment* segments, int32_t n,
                                       double* acrossH, double* acrossV, bool& bounded);
[[gnu::flatten]] unsigned RoughAcrossNarrow(const RoughTests& tests, const PathSegment* segments, int32_t n,
                                            double* acrossH, double* acrossV, bool& bounded) {
  return RoughAcrossPacks<Pack>(tests, segments, n, acrossH, acrossV, bounded);
}
[[KALEIDON_WIDE_PACK_CODE]] unsigned RoughAcrossWide(const RoughTests& tests, const PathSegment* segments,
                                                     int32_t n, double* acrossH, double* acrossV,
                                                     bool& bounded) {
  return RoughAcrossPacks<WidePack>(tests, segments, n, acrossH, acrossV, bounded);
}
[[KALEIDON_FULL_PACK_CODE]] unsigned RoughAcrossFull(
    const RoughTests& tests, const PathSegment* segments, int32_t n, double* acrossH, double* acrossV, bool& bounded) {
  return RoughAcrossPacks<FullPack>(tests, segments, n, acrossH, acrossV, bounded);
}

}  // namespace

RoughTests RoughTestsOf(const RoughParams& rough, Real radius) {
  RoughTests tests{rough, radius};
  tests.insideBelow = LeastSquareReaching(radius);
  const double s = std::fabs(rough.size);
  tests.splits = s != 0 && std::isfinite(s);
  if (tests.splits) {
    tests.splitLength = std::max(1.0, kRoughSubdivisionLength / s);
    // A root passes the length where it reaches the next value up.
    tests.splitFrom = LeastSquareReaching(std::nextafter(tests.splitLength, std::numeric_limits<double>::infinity()));
  }
  return tests;
}

void RoughStraightenHandles(PathSegment pair[2], double chord) {
  const RealPoint a = pair[0].p, b = pair[1].p;
  const double third = chord / 3;
  const RealPoint out = pair[0].out;
  const auto towards = [&](RealPoint from, RealPoint to) {
    const double norm = PointDistance(from, to);
    if (norm == 0) return RealPoint{from.h + third, from.v};
    return RealPoint{from.h + third * (to.h - from.h) / norm, from.v + third * (to.v - from.v) / norm};
  };
  if (PointsEqual(pair[0].out, a)) pair[0].out = towards(a, pair[1].in);
  if (PointsEqual(pair[1].in, b)) pair[1].in = towards(b, out);
}

sdk::ErrorCode RoughDisplacePoint(const RoughParams& rough, PathSegment& segment, Real radius) {
  if (!(PointDistance(segment.p, rough.press) < radius)) return kPointOutsideArea;
  const double u = sRandom->randomReal();
  return RoughPush(segment, RoughAcross(segment), u, rough.amount);
}

sdk::ErrorCode RoughDisplaceMany(const RoughTests& tests, PathSegment* segments, int32_t count, bool corners) {
  const double amount = tests.rough.amount;
  const RoughAcrossManyFn acrossMany = ManyMapForm(RoughAcrossNarrow, RoughAcrossWide, RoughAcrossFull);
  for (int32_t k = 0; k < count; k += kPackLanes) {
    const int32_t n = std::min<int32_t>(kPackLanes, count - k);
    double acrossH[kPackLanes], acrossV[kPackLanes];
    bool bounded = false;
    const unsigned inside = acrossMany(tests, segments + k, n, acrossH, acrossV, bounded);
    // The draws one by one in the segments' order, as many as the one-point form takes: they
    // decide the pattern, and a move that overflows ends the run with the draws up to it taken.
    // Points and an amount below kRoughBound, with a unit vector across and a draw in [0, 1), move
    // less than 2 kRoughBound from the origin: no check is needed.
    const bool unchecked = bounded && std::fabs(amount) < kRoughBound;
    for (int32_t l = 0; l < n; ++l) {
      if ((inside >> l & 1) == 0) continue;
      PathSegment& segment = segments[k + l];
      const double u = sRandom->randomReal();
      const RealPoint across{acrossH[l], acrossV[l]};
      if (unchecked && u >= 0 && u < 1)
        segment = Moved(segment, RoughMove(across, u, amount));
      else if (const sdk::ErrorCode error = RoughPush(segment, across, u, amount))
        return error;
      if (corners) segment = {segment.p, segment.p, segment.p, true};
    }
  }
  return sdk::kNoError;
}

sdk::RealRect CraftReach(const ToolDragState& drag, int16_t mode, double radius) {
  return SquaresAbout(CraftMapCentre(drag, mode), drag.toolCentre, radius);
}

sdk::RealRect RoughReach(const RoughParams& rough, RealPoint toolCentre, double radius) {
  return SquaresAbout(rough.press, toolCentre, radius);
}

sdk::ErrorCode CraftSegments(const ToolDragState& drag, int16_t mode, int16_t resistance, double radius,
                             const PathSegment* segments, int32_t n, bool closed, PathSegment* buffer, int32_t& count) {
  count = 0;
  if (n < 2) return sdk::kNoError;
  RealPoint vector;
  switch (mode) {
    case kBrushSweep:
      vector = {drag.currentPoint.h - drag.previousPoint.h, drag.currentPoint.v - drag.previousPoint.v};
      break;
    case kBrushScale: vector = {drag.scaleAccumulator, 0}; break;
    case kBrushRotate: vector = {drag.angleAccumulator, 0}; break;
    default: vector = {drag.currentPoint.h - drag.mouseDownPoint.h, drag.currentPoint.v - drag.mouseDownPoint.v}; break;
  }
  if (!Finite(vector)) return sdk::kNoError;
  gBrushMapParams = {CraftMapCentre(drag, mode), resistance, drag.angleAccumulator};
  const CraftPointMapFn map = CraftMapOfMode(mode);
  const CraftManyMapFn mapMany = CraftManyMapOfMode(mode);
  const RealPoint c = drag.toolCentre;
  const sdk::RealRect box{c.h - radius, c.v + radius, c.h + radius, c.v - radius};
  MappedAnchors anchors;
  CurvesAnswered answered(segments, n, closed);
  const sdk::ErrorCode result =
      BrushPathInBuffer(segments, n, closed, box, buffer, count, [&](PathSegment pair[2], bool subdivide) {
        const sdk::ErrorCode mapped =
            DeformSegmentCraft(drag, map, pair, subdivide, radius, vector, &anchors, mapMany, &answered);
        // Points outside the area are no failure.
        return mapped == kPointOutsideArea ? sdk::kNoError : mapped;
      });
  if (result == kMapOverflow || count > kSubdivisionLimit) {
    count = 0;
    return sdk::kNoError;
  }
  return result;
}

}  // namespace kaleidon
