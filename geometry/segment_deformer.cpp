#include "geometry/segment_deformer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <type_traits>

#include "suites/host_suites.h"
#include "geometry/axis_maps.h"
#include "geometry/fast_trig.h"
#include "geometry/paths_info_3d.h"

namespace kaleidon {
namespace {

using sdk::ErrorCode;

// Cubic Bernstein weights of the samples every deformer takes (P0, P1, P2, P3).
constexpr double kNearStart[4] = {0.997002999, 0.002994003, 2.997e-6, 1e-9};        // t = 0.001
constexpr double kNearEnd[4] = {1e-9, 2.997e-6, 0.002994003, 0.997002999};          // t = 0.999
constexpr double kFirstThird[4] = {0.29629629674074076, 0.4444444444444445,          // t = 1/3
                                   0.2222222218888889, 0.03703703692592593};
constexpr double kSecondThird[4] = {0.03703703692592593, 0.2222222218888889,         // t = 2/3
                                    0.4444444444444445, 0.29629629674074076};

// A sample this close to its mapped anchor gives the 3D engine no direction: the handle collapses.
constexpr double kTangentSampleEpsilon = 1e-4;

// A point's two coordinates as the lanes of a vector, and back, each moved whole.
PackHalf Lanes(const RealPoint& p) {
  PackHalf v;
  std::memcpy(&v, &p, sizeof v);
  return v;
}
RealPoint Point(PackHalf v) {
  RealPoint p;
  std::memcpy(static_cast<void*>(&p), &v, sizeof p);
  return p;
}

// Both coordinates at once, each summed in the order w0 P0 + w1 P1 + w2 P2 + w3 P3.
RealPoint Weighted(const RealPoint& p0, const RealPoint& p1, const RealPoint& p2, const RealPoint& p3,
                   const double w[4]) {
  return Point(w[0] * Lanes(p0) + w[1] * Lanes(p1) + w[2] * Lanes(p2) + w[3] * Lanes(p3));
}

bool IsFinite(RealPoint p) { return std::isfinite(p.h) && std::isfinite(p.v); }

// Whether every coordinate of the points is finite, two at a time and with one branch: a multiple
// of 0 is 0 only for a finite number, and a sum of them NaN once one is NaN.
bool AllFinite(const RealPoint* points, int32_t count) {
  PackHalf sum{};
  for (int32_t i = 0; i < count; ++i) {
    PackHalf p;
    std::memcpy(&p, &points[i], sizeof p);
    sum += p * 0.0;
  }
  return sum[0] == 0 && sum[1] == 0;
}

Real Clamp(Real v, Real lo, Real hi) { return v < lo ? lo : std::min(hi, v); }


// The point `length` from `from` in the direction of `towards` (along the x axis when the two
// coincide, as the angle of a zero vector is 0): the host's point angle and point from length and
// angle in one step, without their trigonometry.
RealPoint Along(RealPoint from, RealPoint towards, Real length) {
  const Real dx = towards.h - from.h, dy = towards.v - from.v;
  const Real norm = PointDistance(from, towards);
  if (norm == 0) return {from.h + length, from.v};
  return {from.h + length * (dx / norm), from.v + length * (dy / norm)};
}

// Both handles of a curve rebuilt at once as Along(anchor, sample, PointDistance(anchor, handle))
// does each, lane 0 the start's and lane 1 the end's: the same correctly rounded steps, so the same
// bits, with the two square roots and divisions of each kind in one instruction. Answers false,
// changing nothing, where a squared distance lies outside the range its plain square root serves.
bool RestoreBothTangents(RealPoint a0, RealPoint s0, RealPoint& h0, RealPoint a3, RealPoint s3, RealPoint& h3,
                         Real& d01, Real& d32) {
  using V = PackHalf;
  const V ah{a0.h, a3.h}, av{a0.v, a3.v};
  const V hx = V{h0.h, h3.h} - ah, hy = V{h0.v, h3.v} - av;
  const V sx = V{s0.h, s3.h} - ah, sy = V{s0.v, s3.v} - av;
  const V handleSquared = hx * hx + hy * hy, sampleSquared = sx * sx + sy * sy;
  const auto inRange = (handleSquared < 1e300) & (handleSquared > 1e-300) & (sampleSquared < 1e300) &
                       (sampleSquared > 1e-300);
  if (!(inRange[0] & inRange[1])) return false;
  const V length = Sqrt(handleSquared), norm = Sqrt(sampleSquared);
  const V h = ah + length * (sx / norm), v = av + length * (sy / norm);
  h0 = {h[0], v[0]};
  h3 = {h[1], v[1]};
  d01 = length[0];
  d32 = length[1];
  return true;
}

// The step tolerance s: clamp(base, lo, hi) with base either perLength * len / 100 or
// 1 / divisor (a divisor of 0 counting as 1).
struct StepRule {
  bool byLength;
  Real factor;  // perLength or divisor
  Real lo, hi;

  Real At(Real len) const {
    const Real base = byLength ? factor * len / 100 : 1 / (factor == 0 ? 1 : factor);
    return Clamp(base, lo, hi);
  }
};

// Which anchors of a straight curve get a handle at a third of the chord.
struct StraightRule {
  enum Kind { kAlways, kWithinRadius, kInsideBox } kind = kAlways;
  RealPoint reference;  // kWithinRadius
  Real radius = 0;      // kWithinRadius
  sdk::RealRect box;    // kInsideBox

  bool Allows(RealPoint anchor) const {
    switch (kind) {
      case kWithinRadius: return PointDistance(anchor, reference) < radius;
      case kInsideBox:
        return anchor.h >= box.left && anchor.h <= box.right && anchor.v >= box.bottom && anchor.v <= box.top;
      case kAlways: break;
    }
    return true;
  }
};

// What tells the deformer variants apart (besides the map they call).
struct VariantRules {
  bool nothingToDo = false;  // early exit: zero drag, amount or cycles
  StepRule step;
  StraightRule straight;
  // Craft and lens mark an anchor as a corner only when some of its three samples were inside
  // the area; the others always mark both.
  bool cornersFollowArea = false;
};

// A 2D kernel's map bound to the values the deformer passes after the point. A point answered
// as outside is put back where it was. `Many` is the map's many-point form: one that answers 0
// for every point, or one that writes each point's answer.
template <class Many, class... Values>
struct PointMapper2D {
  static constexpr bool k3D = false;
  static constexpr bool kManyAnswers = std::is_invocable_v<Many, RealPoint*, int32_t, ErrorCode*, Values...>;
  PointMapFn<Values...> fn;
  std::tuple<Values...> values;
  Many many = nullptr;

  // Every point through `many`, seen as the one-point maps are in their order: `outside` counts
  // the points answered as outside (by threes: start, end, test points).
  ErrorCode MapAll(RealPoint* points, int32_t count, double* /*largestDepth*/, int* outside) const {
    if constexpr (!kManyAnswers) {
      // Such a map fails only where a point left the range of reals.
      MapAhead(points, count);
      return AllFinite(points, count) ? sdk::kNoError : kMapOverflow;
    } else {
      ErrorCode results[kPackLanes] = {};
      RealPoint original[kPackLanes];
      std::copy(points, points + count, original);
      std::apply([&](Values... v) { many(points, count, results, v...); }, values);
      for (int32_t i = 0; i < count; ++i) {
        if (results[i] == kPointOutsideArea) {
          points[i] = original[i];
          ++outside[i / 3];
        } else if (results[i] != sdk::kNoError) {
          return results[i];
        } else if (!IsFinite(points[i])) {
          return kMapOverflow;
        }
      }
      return sdk::kNoError;
    }
  }

  // The points through `many` alone, for a map that answers nothing.
  void MapAhead(RealPoint* points, int32_t count) const
    requires(!kManyAnswers)
  {
    std::apply([&](Values... v) { many(points, count, v...); }, values);
  }

  ErrorCode operator()(RealPoint& p, double& /*z*/) const {
    const RealPoint original = p;
    const ErrorCode result = std::apply([&](Values... v) { return fn(p, v...); }, values);
    if (result == kPointOutsideArea) p = original;
    else if (result == sdk::kNoError && !IsFinite(p)) return kMapOverflow;
    return result;
  }
};

// The 3D engine's map: the point enters as (x, y, 0) relative to the mapping centre and leaves
// projected with the viewer distance.
struct PointMapper3D {
  static constexpr bool k3D = true;
  _3DTFilterParams& params;
  Many3DMapFn many = nullptr;

  ErrorCode operator()(RealPoint& p, double& z) const {
    double q[3] = {p.h, p.v, 0};
    if (const ErrorCode result = params.pointMap(params, q)) return result;
    return Project(q, p, z);
  }

  // Every point through `many`, then seen as the one-point maps are, in their order: they stop at
  // the first failure, and the depths of the anchors (points 0 and 3) mapped before it count.
  ErrorCode MapAll(RealPoint* points, int32_t count, double* largestDepth, int* /*outside*/) const {
    alignas(16) double x[kPackLanes], y[kPackLanes], z[kPackLanes];
    for (int32_t i = 0; i < count; ++i) {
      x[i] = points[i].h;
      y[i] = points[i].v;
    }
    many(params, x, y, z, count);
    if (count == kPackLanes && ProjectPack(x, y, z, points)) {
      *largestDepth = std::max(std::max(*largestDepth, z[0]), z[3]);
      return sdk::kNoError;
    }
    for (int32_t i = 0; i < count; ++i) {
      const double q[3] = {x[i], y[i], z[i]};
      double depth;
      if (const ErrorCode result = Project(q, points[i], depth)) return result;
      if (i == 0 || i == 3) *largestDepth = std::max(*largestDepth, depth);
    }
    return sdk::kNoError;
  }

  // Project over eight points at once, each lane the same steps: false, writing nothing, where a
  // point is not finite (the caller then goes point by point to the first one).
  bool ProjectPack(const double* qx, const double* qy, const double* qz, RealPoint* points) const {
    const Pack x = LoadPack<Pack>(qx), y = LoadPack<Pack>(qy), z = LoadPack<Pack>(qz);
    // A multiple of 0 is 0 only for a finite number, and a sum of them NaN once one is NaN.
    PackHalf zeros{};
    for (int k = 0; k < kPackHalves; ++k) zeros += x.h[k] * 0.0 + y.h[k] * 0.0 + z.h[k] * 0.0;
    if (!(zeros[0] == 0 && zeros[1] == 0)) return false;
    Pack px = x, py = y;
    const Real distance = params.viewerDistance;
    if (std::fabs(distance) < sdk::kRealMax) {
      const Pack w = distance / (distance - z);
      const Pack wx = w * x, wy = w * y;
      const PackBits wIn = Abs(w) < sdk::kRealMax, xIn = Abs(wx) < sdk::kRealMax, yIn = Abs(wy) < sdk::kRealMax;
      const PackBits keep = Both(Both(wIn, xIn), yIn);
      px = Select(keep, wx, x);
      py = Select(keep, wy, y);
    }
    for (int k = 0; k < kPackHalves; ++k) {
      const PackHalf first = __builtin_shufflevector(px.h[k], py.h[k], 0, 2);
      const PackHalf second = __builtin_shufflevector(px.h[k], py.h[k], 1, 3);
      std::memcpy(static_cast<void*>(&points[2 * k]), &first, sizeof first);
      std::memcpy(static_cast<void*>(&points[2 * k + 1]), &second, sizeof second);
    }
    return true;
  }

  // The mapped point (x, y, z) seen from the viewer distance.
  ErrorCode Project(const double q[3], RealPoint& p, double& z) const {
    if (!std::isfinite(q[0]) || !std::isfinite(q[1]) || !std::isfinite(q[2])) return kMapOverflow;
    z = q[2];
    p = {q[0], q[1]};
    const Real distance = params.viewerDistance;
    if (std::fabs(distance) < sdk::kRealMax) {
      // A projection that would leave the range of reals (a zero divisor included) counts as no
      // perspective.
      const Real w = distance / (distance - z);
      const RealPoint projected{w * q[0], w * q[1]};
      if (std::fabs(w) < sdk::kRealMax && std::fabs(projected.h) < sdk::kRealMax &&
          std::fabs(projected.v) < sdk::kRealMax)
        p = projected;
    }
    return sdk::kNoError;
  }
};

// The points the deformer maps for a curve, in this order; the first three belong to the start,
// the last three to the end. Built whole, as a local array of points would first be cleared.
enum { kP0, kS0, kP1, kP3, kS1, kP2, kT1, kT2, kPointCount };
struct CurvePoints {
  RealPoint at[kPointCount];
};

// The points of the curve p0 .. p3 (relative to the mapping centre). A straight curve takes its
// handles at a third of the chord where the rules allow. Each point is read whole where the caller
// holds it and worked on as one vector, both coordinates in the steps Weighted takes: a point put
// together from its coordinates would wait for them to reach memory.
CurvePoints CurveSamples(const VariantRules& rules, const RealPoint& a0, const RealPoint& h0, const RealPoint& h3,
                         const RealPoint& a3) {
  const PackHalf p0 = Lanes(a0), p3 = Lanes(a3);
  PackHalf p1 = Lanes(h0), p2 = Lanes(h3);
  if (PointsEqual(h0, a0) && PointsEqual(h3, a3)) {
    const PackHalf third = (p3 - p0) / 3.0;
    if (rules.straight.Allows(a0)) p1 = p0 + third;
    if (rules.straight.Allows(a3)) p2 = p3 - third;
  }
  const auto weighted = [&](const double w[4]) { return Point(w[0] * p0 + w[1] * p1 + w[2] * p2 + w[3] * p3); };
  return {{a0, weighted(kNearStart), Point(p1), a3, weighted(kNearEnd), Point(p2), weighted(kFirstThird),
           weighted(kSecondThird)}};
}

// The one deformer algorithm; `rules` and `mapper` carry the variant.
template <class Mapper>
ErrorCode DeformCurve(const VariantRules& rules, const Mapper& mapper, PathSegment pair[2],
                      bool subdivide, double* largestDepth, MappedAnchors* anchors) {
  if (rules.nothingToDo) return kSegmentAccepted;
  if (anchors == nullptr) {
    // Entries for this call alone, set up only where a caller keeps none.
    MappedAnchors scratch;
    return DeformCurve(rules, mapper, pair, subdivide, largestDepth, &scratch);
  }
  RealPoint c[4] = {pair[0].p, pair[0].out, pair[1].in, pair[1].p};
  RealPoint centre{};
  if constexpr (Mapper::k3D) {
    centre = mapper.params.mappingCentre;
    for (RealPoint& q : c) q = {q.h - centre.h, q.v - centre.v};
    *largestDepth = -sdk::kRealMax;
  }

  const Real len = PointDistance(c[0], c[3]);
  const Real tinyLimit = std::min(1.0, len / 100);
  const Real tolerance = rules.step.At(len);

  bool mapped = false;
  CurvePoints points = CurveSamples(rules, c[0], c[1], c[2], c[3]);
  RealPoint* const m = points.at;
  int outside[3] = {0, 0, 0};  // start, end, test points
  // The anchors go through the caller's kept entries: P0 into `start`, P3 into `end`, each taken
  // from either entry where its source was mapped before. Every entry, also one left by a failure,
  // holds what the map answers for its source.
  MappedAnchors& kept = *anchors;
  // All at once: the anchors are mapped again rather than taken from the kept entries, at no cost
  // where the eight points fill the map's packs.
  if (!mapped && mapper.many != nullptr) {
    static_assert(kP0 == 0 && kP3 == 3 && kPointCount == kPackLanes);
    if (const ErrorCode result = mapper.MapAll(m, kPointCount, largestDepth, outside)) return result;
    mapped = true;
  }
  auto mapAnchor = [&](RealPoint& p, double& z, MappedAnchors::Entry& slot, const MappedAnchors::Entry& other) {
    if (other.held && SameBits(other.source, p)) {
      slot = other;
    } else if (!slot.held || !SameBits(slot.source, p)) {
      slot.source = p;
      slot.result = mapper(p, slot.z);
      slot.mapped = p;
      slot.held = true;
    }
    p = slot.mapped;
    z = slot.z;
    return slot.result;
  };
  auto mapPoint = [&](int k) -> ErrorCode {
    double z = 0;
    const ErrorCode result = k == kP0   ? mapAnchor(m[k], z, kept.start, kept.end)
                             : k == kP3 ? mapAnchor(m[k], z, kept.end, kept.start)
                                        : mapper(m[k], z);
    if (!Mapper::k3D && result == kPointOutsideArea) {
      ++outside[k / 3];
      return sdk::kNoError;
    }
    if (result == sdk::kNoError && Mapper::k3D && (k == kP0 || k == kP3))
      *largestDepth = std::max(*largestDepth, z);
    return result;
  };
  // All eight maps go first, one after another: they are independent, so their work overlaps.
  for (int k = kP0; k < kPointCount && !mapped; ++k)
    if (const ErrorCode result = mapPoint(k)) return result;
  const bool startOutside = outside[0] == 3, endOutside = outside[1] == 3;

  // The mapped chord only decides whether a tiny curve goes untested (and stands in for the handles
  // of an end outside the area): most curves are settled by their handles before it is needed.
  Real d03 = -1;
  const auto chord = [&] {
    if (d03 < 0) d03 = PointDistance(m[kP0], m[kP3]);
    return d03;
  };
  // Rebuild each handle along the mapped tangent sample, keeping its mapped length.
  auto restoreTangent = [&](RealPoint anchor, RealPoint sample, RealPoint& handle,
                            bool allOutside) -> Real {
    if (!Mapper::k3D && allOutside) return chord();
    const Real length = PointDistance(anchor, handle);
    if (Mapper::k3D && !(std::fabs(sample.h - anchor.h) > kTangentSampleEpsilon ||
                         std::fabs(sample.v - anchor.v) > kTangentSampleEpsilon)) {
      handle = anchor;
      return length;
    }
    handle = Along(anchor, sample, length);
    return length;
  };
  Real d01, d32;
  if (Mapper::k3D || startOutside || endOutside ||
      !RestoreBothTangents(m[kP0], m[kS0], m[kP1], m[kP3], m[kS1], m[kP2], d01, d32)) {
    d01 = restoreTangent(m[kP0], m[kS0], m[kP1], startOutside);
    d32 = restoreTangent(m[kP3], m[kS1], m[kP2], endOutside);
  }

  bool testAccuracy = subdivide && !(d01 < tinyLimit && d32 < tinyLimit && chord() < tinyLimit);
  if (!Mapper::k3D && startOutside && endOutside) {
    // A test point inside the area although both ends lie outside: split towards it.
    if (outside[2] < 2 && subdivide) return kSegmentSplitWanted;
    testAccuracy = false;
  }
  if (testAccuracy) {
    const RealPoint curve1 = Weighted(m[kP0], m[kP1], m[kP2], m[kP3], kFirstThird);
    const RealPoint curve2 = Weighted(m[kP0], m[kP1], m[kP2], m[kP3], kSecondThird);
    if (std::fabs(curve1.h - m[kT1].h) > tolerance || std::fabs(curve1.v - m[kT1].v) > tolerance ||
        std::fabs(curve2.h - m[kT2].h) > tolerance || std::fabs(curve2.v - m[kT2].v) > tolerance)
      return kSegmentSplitWanted;
  }

  const RealPoint out[4] = {{m[kP0].h + centre.h, m[kP0].v + centre.v},
                            {m[kP1].h + centre.h, m[kP1].v + centre.v},
                            {m[kP2].h + centre.h, m[kP2].v + centre.v},
                            {m[kP3].h + centre.h, m[kP3].v + centre.v}};
  for (const RealPoint& q : out)
    if (!IsFinite(q)) return kMapOverflow;
  pair[0].p = out[0];
  pair[0].out = out[1];
  pair[1].in = out[2];
  pair[1].p = out[3];
  if (!rules.cornersFollowArea || !startOutside) pair[0].corner = true;
  if (!rules.cornersFollowArea || !endOutside) pair[1].corner = true;
  return kSegmentAccepted;
}

bool IsZero(RealPoint v) { return v.h == 0 && v.v == 0; }

// Step rules of the 3D mapping types.
StepRule StepRule3D(const _3DTFilterParams& params) {
  const double* a = params.styleParams;
  auto inverse = [](Real c) { return StepRule{false, c, 0.05, 0.5}; };
  switch (params.style) {
    case kTwist3D: case kArc3D: case kScrew3D: case kTwirl3D: case kSpiral3D:
      return {true, 1, 0.1, 1};
    case kWaveHV3D: case kWaveZ3D: return inverse(std::max(std::fabs(a[1]), std::fabs(a[3])));
    case kWaveR3D: return inverse(std::fabs(a[1]));
    default: return {true, 1, 0.1, 2};  // rotate, sphere, torus, cylinder and any other value
  }
}

// Where a squared distance lies in the range PointDistance takes its plain square root for.
template <class V>
KALEIDON_PACK_INLINE BasicPackBits<V> RootRange(const BasicPack<V>& squared) {
  return Both(squared < 1e300, 1e-300 < squared);
}

// DeformCurve's accuracy test on packs of eight curves, a curve a lane, from their source chords'
// lengths, their mapped points with the handles rebuilt and the handles' lengths: the lanes that
// want a split. A lane whose chord DeformCurve would measure outside the plain square root's range
// leaves `settled`.
template <class P>
KALEIDON_PACK_INLINE BasicPackBits<typename P::Half> SplitWanted(const StepRule& step, const P& len, const P* x,
                                                                const P* y, const P& d01, const P& d32,
                                                                BasicPackBits<typename P::Half>& settled) {
  using Bits = BasicPackBits<typename P::Half>;
  const P lenPart = len / 100.0;
  const P tinyLimit = Select(lenPart < 1.0, lenPart, P{} + 1.0);
  const P base = step.byLength ? step.factor * len / 100.0 : P{} + 1 / (step.factor == 0 ? 1 : step.factor);
  const P tolerance = Select(base < step.lo, step.lo, Select(base < step.hi, base, P{} + step.hi));
  const P cx = x[kP3] - x[kP0], cy = y[kP3] - y[kP0];
  const P chordSquared = cx * cx + cy * cy;
  const Bits bothTiny = Both(d01 < tinyLimit, d32 < tinyLimit);
  // The chord decides only for a curve whose handles are both tiny.
  settled = Both(settled, Either(Not(bothTiny), RootRange(chordSquared)));
  // Its square root only where some lane reads it.
  const Bits untested = All(Not(bothTiny)) ? Bits{} : Both(bothTiny, Sqrt(chordSquared) < tinyLimit);
  const auto weighted = [&](const P* v, const double w[4]) KALEIDON_PACK_LAMBDA {
    return w[0] * v[kP0] + w[1] * v[kP1] + w[2] * v[kP2] + w[3] * v[kP3];
  };
  const Bits off = Either(Either(Abs(weighted(x, kFirstThird) - x[kT1]) > tolerance,
                                 Abs(weighted(y, kFirstThird) - y[kT1]) > tolerance),
                          Either(Abs(weighted(x, kSecondThird) - x[kT2]) > tolerance,
                                 Abs(weighted(y, kSecondThird) - y[kT2]) > tolerance));
  return Both(Not(untested), off);
}

// Eight source curves' points as the map answered them, in three arrays of coordinates, with the
// anchors shared: each lane's end anchor is the next lane's start anchor. The start anchors lie at
// 0 .. 7 with the last lane's end anchor after them, so that the end anchors are 1 .. 8; point k of
// lane l, for the other points, at 1 + 8 r + l with r its row among them (1 .. 6). The map's packs
// from 1 on are then the rows, whose stores the steps after it read back whole.
enum { kSettleP3 = kPackLanes, kSettlePoints = kPointCount * kPackLanes - kPackLanes + 1 };
constexpr int SettleIndex(int point, int lane) {
  if (point == kP0) return lane;
  if (point == kP3) return lane + 1;
  return 1 + kPackLanes * (point < kP3 ? point : point - 1) + lane;
}
static_assert(SettleIndex(kP3, kPackLanes - 1) == kSettleP3 && SettleIndex(kT2, kPackLanes - 1) + 1 == kSettlePoints);

// What DeformCurve answers for each of eight source curves at its first try (see CurvesSettled3D),
// lane by lane: whether the lane is answered here, whether it wants a split, its depth and, where
// accepted, its four mapped points.
struct SettledLanes {
  int64_t settled[kPackLanes], split[kPackLanes];
  double depth[kPackLanes], outX[4][kPackLanes], outY[4][kPackLanes];
};

// The steps for eight curves at once on packs of type P; `lenSquared` holds each curve's squared chord.
template <class P>
KALEIDON_PACK_INLINE void SettleCurves(const StepRule& step, Real distance, RealPoint centre, const double* const q[3],
                                      const double* lenSquared, SettledLanes& out) {
  using V = typename P::Half;
  using Bits = BasicPackBits<V>;
  constexpr int n = P::kHalfLanes;
  // Values stored one by one just before are read one by one.
  const auto load = [&](const double* from) KALEIDON_PACK_LAMBDA {
    return EachHalf<P>([&](int k) KALEIDON_PACK_LAMBDA {
      const double* at = from + n * k;
      if constexpr (n == 2) return V{at[0], at[1]};
      else if constexpr (n == 4) return V{at[0], at[1], at[2], at[3]};
      else return V{at[0], at[1], at[2], at[3], at[4], at[5], at[6], at[7]};
    });
  };
  const auto store = [&](const auto& from, auto* to) KALEIDON_PACK_LAMBDA {
    for (int k = 0; k < P::kHalves; ++k) std::memcpy(to + n * k, &from.h[k], sizeof from.h[k]);
  };
  // Every point but the start anchors is a row the map stored whole; the start anchors are the end
  // anchors one lane back, the first lane's read alone.
  const auto axisOf = [&](int point, int axis) KALEIDON_PACK_LAMBDA {
    if (point != kP0) return LoadPack<P>(q[axis] + SettleIndex(point, 0));
    const P ends = LoadPack<P>(q[axis] + SettleIndex(kP3, 0));
    return EachHalf<P>([&](int k) KALEIDON_PACK_LAMBDA {
      const V before = k == 0 ? Broadcast<V>(q[axis][0]) : ends.h[k - 1];
      if constexpr (n == 2) return __builtin_shufflevector(before, ends.h[k], 1, 2);
      else if constexpr (n == 4) return __builtin_shufflevector(before, ends.h[k], 3, 4, 5, 6);
      else return __builtin_shufflevector(before, ends.h[k], 7, 8, 9, 10, 11, 12, 13, 14);
    });
  };
  P x[kPointCount], y[kPointCount], z[kPointCount];
  V zeros{};
  for (int point = 0; point < kPointCount; ++point) {
    x[point] = axisOf(point, 0);
    y[point] = axisOf(point, 1);
    z[point] = axisOf(point, 2);
    for (int k = 0; k < P::kHalves; ++k) zeros += x[point].h[k] * 0.0 + y[point].h[k] * 0.0 + z[point].h[k] * 0.0;
  }
  // A point that is not finite stops a curve in DeformCurve's own order: every lane goes there.
  bool finitePoints = true;
  for (int j = 0; j < n; ++j) finitePoints = finitePoints && zeros[j] == 0;
  if (!finitePoints) {
    std::fill(std::begin(out.settled), std::end(out.settled), 0);
    return;
  }
  const P len2 = load(lenSquared);
  Bits settled = RootRange(len2);
  const P len = Sqrt(len2);
  // PointMapper3D::ProjectPack on each point.
  if (std::fabs(distance) < sdk::kRealMax) {
    for (int point = 0; point < kPointCount; ++point) {
      const P w = distance / (distance - z[point]);
      const P wx = w * x[point], wy = w * y[point];
      const Bits keep = Both(Both(Abs(w) < sdk::kRealMax, Abs(wx) < sdk::kRealMax), Abs(wy) < sdk::kRealMax);
      x[point] = Select(keep, wx, x[point]);
      y[point] = Select(keep, wy, y[point]);
    }
  }
  P depth = Select(z[kP0] > -sdk::kRealMax, z[kP0], P{} - sdk::kRealMax);
  depth = Select(depth < z[kP3], z[kP3], depth);
  store(depth, out.depth);

  // DeformCurve's restoreTangent: the handle along its sample at its mapped length, or on its
  // anchor where the sample lies within kTangentSampleEpsilon of the anchor.
  const auto restore = [&](int anchor, int sample, int handle, P& length) KALEIDON_PACK_LAMBDA {
    const P hx = x[handle] - x[anchor], hy = y[handle] - y[anchor];
    const P handleSquared = hx * hx + hy * hy;
    const P sx = x[sample] - x[anchor], sy = y[sample] - y[anchor];
    const Bits collapse = Neither(Abs(sx) > kTangentSampleEpsilon, Abs(sy) > kTangentSampleEpsilon);
    const P sampleSquared = sx * sx + sy * sy;
    settled = Both(settled, Both(RootRange(handleSquared), Either(collapse, RootRange(sampleSquared))));
    length = Sqrt(handleSquared);
    const P norm = Sqrt(sampleSquared);
    x[handle] = Select(collapse, x[anchor], x[anchor] + length * (sx / norm));
    y[handle] = Select(collapse, y[anchor], y[anchor] + length * (sy / norm));
  };
  P d01, d32;
  restore(kP0, kS0, kP1, d01);
  restore(kP3, kS1, kP2, d32);

  const Bits split = SplitWanted(step, len, x, y, d01, d32, settled);

  // An accepted curve whose points leave the range of reals goes to DeformCurve for its failure.
  const int kOut[4] = {kP0, kP1, kP2, kP3};
  Bits finite = Not(Bits{});
  for (int i = 0; i < 4; ++i) {
    const P outX = x[kOut[i]] + centre.h, outY = y[kOut[i]] + centre.v;
    store(outX, out.outX[i]);
    store(outY, out.outY[i]);
    finite = Both(finite, Both(Abs(outX) < std::numeric_limits<double>::infinity(),
                               Abs(outY) < std::numeric_limits<double>::infinity()));
  }
  store(split, out.split);
  store(Both(settled, Either(split, finite)), out.settled);
}

using SettleCurvesFn = void (*)(const StepRule& step, Real distance, RealPoint centre, const double* const q[3],
                                const double* lenSquared, SettledLanes& out);
// In packs of two-lane halves, in wide packs on processors with AVX2 and in full packs on processors
// with AVX-512 (without FMA, as the maps).
[[gnu::flatten]] void SettleCurvesNarrow(const StepRule& step, Real distance, RealPoint centre,
                                         const double* const q[3], const double* lenSquared, SettledLanes& out) {
  SettleCurves<Pack>(step, distance, centre, q, lenSquared, out);
}
[[KALEIDON_WIDE_PACK_CODE]] void SettleCurvesWide(const StepRule& step, Real distance, RealPoint centre,
                                                  const double* const q[3], const double* lenSquared,
                                                  SettledLanes& out) {
  SettleCurves<WidePack>(step, distance, centre, q, lenSquared, out);
}
[[KALEIDON_FULL_PACK_CODE]] void SettleCurvesFull(
    const StepRule& step, Real distance, RealPoint centre, const double* const q[3], const double* lenSquared,
    SettledLanes& out) {
  SettleCurves<FullPack>(step, distance, centre, q, lenSquared, out);
}

// A 3D path's source curves answered ahead, eight at a time, each curve a lane of the packs: their
// points mapped together by the map's many-point form, then DeformCurve's projection, handles and
// accuracy test taken on the packs, each lane the very steps DeformCurve takes for its curve at its
// first try, so the very answer. The lanes do not wait for each other as curve after curve would.
// A call for the next source curve at its first try takes its answer from here; a piece split off
// a curve, and a curve whose lane went where DeformCurve takes other steps (a point not finite, a
// distance outside the plain square root's range), go through DeformCurve.
class CurvesSettled3D {
 public:
  CurvesSettled3D(const VariantRules& rules, const PointMapper3D& mapper, const PathSegment* segments, int32_t n,
                  bool closed)
      : rules_(rules),
        mapper_(mapper),
        settle_(ManyMapForm<SettleCurvesFn>(SettleCurvesNarrow, SettleCurvesWide, SettleCurvesFull)),
        segments_(segments),
        n_(n),
        curves_(closed ? n : n - 1) {}

  // Whether the call for `pair` has its answer here: `result` and `depth` as DeformCurve gives
  // them, the pair written where the curve is accepted.
  bool Take(PathSegment pair[2], bool subdivide, ErrorCode& result, double& depth) {
    if (!subdivide || next_ == curves_) return false;
    const RealPoint c[4] = {pair[0].p, pair[0].out, pair[1].in, pair[1].p};
    if (!IsSource(next_, c)) return false;
    if (next_ == end_) SettleFrom(next_);
    const int lane = next_++ - first_;
    if (lanes_.settled[lane] == 0) return false;
    depth = lanes_.depth[lane];
    if (lanes_.split[lane] != 0) {
      result = kSegmentSplitWanted;
      return true;
    }
    result = kSegmentAccepted;
    pair[0].p = {lanes_.outX[0][lane], lanes_.outY[0][lane]};
    pair[0].out = {lanes_.outX[1][lane], lanes_.outY[1][lane]};
    pair[1].in = {lanes_.outX[2][lane], lanes_.outY[2][lane]};
    pair[1].p = {lanes_.outX[3][lane], lanes_.outY[3][lane]};
    pair[0].corner = true;
    pair[1].corner = true;
    return true;
  }

 private:
  static constexpr int kCurves = kPackLanes;

  const PathSegment& Start(int32_t s) const { return segments_[s]; }
  const PathSegment& End(int32_t s) const { return segments_[s + 1 == n_ ? 0 : s + 1]; }
  bool IsSource(int32_t s, const RealPoint c[4]) const {
    return SameBits(c[0], Start(s).p) && SameBits(c[1], Start(s).out) && SameBits(c[2], End(s).in) &&
           SameBits(c[3], End(s).p);
  }

  // Answers source curves s .. s + kCurves - 1 (those there are). A curve's end anchor is the
  // next curve's start anchor, the same source point, so the map answers it once: the first
  // anchor of a batch that follows another is the last one the batch before mapped, and every
  // batch but a path's first is seven whole packs.
  [[gnu::flatten]] void SettleFrom(int32_t s) {
    const bool follows = s > 0 && s == end_;
    first_ = s;
    end_ = std::min(s + kCurves, curves_);
    const RealPoint centre = mapper_.params.mappingCentre;
    const auto relative = [&](const RealPoint& q) { return RealPoint{q.h - centre.h, q.v - centre.v}; };
    // The map writes every depth; nothing clears them before.
    alignas(32) double x[kSettlePoints], y[kSettlePoints], z[kSettlePoints];
    alignas(32) double lenSquared[kCurves];
    const auto put = [&](int index, RealPoint p) {
      x[index] = p.h;
      y[index] = p.v;
    };
    for (int l = 0; l < kCurves; ++l) {
      if (s + l >= end_) {
        // A lane past the curves holds the last curve's end anchor alone, which is then the end
        // anchor of the lane before it.
        const RealPoint last = relative(End(end_ - 1).p);
        for (int point = 0; point < kPointCount; ++point) put(SettleIndex(point, l), last);
        lenSquared[l] = 0;
        continue;
      }
      const RealPoint c0 = relative(Start(s + l).p), c3 = relative(End(s + l).p);
      const CurvePoints m = CurveSamples(rules_, c0, relative(Start(s + l).out), relative(End(s + l).in), c3);
      for (int point = 0; point < kPointCount; ++point)
        if (point != kP0 || l == 0) put(SettleIndex(point, l), m.at[point]);
      lenSquared[l] = (c3.h - c0.h) * (c3.h - c0.h) + (c3.v - c0.v) * (c3.v - c0.v);
    }
    // The first start anchor alone (or as the batch before mapped it), then the rows in packs.
    if (follows) {
      x[0] = lastAnchor_[0];
      y[0] = lastAnchor_[1];
      z[0] = lastAnchor_[2];
    } else {
      mapper_.many(mapper_.params, x, y, z, 1);
    }
    mapper_.many(mapper_.params, x + 1, y + 1, z + 1, kSettlePoints - 1);
    lastAnchor_[0] = x[kSettleP3];
    lastAnchor_[1] = y[kSettleP3];
    lastAnchor_[2] = z[kSettleP3];
    const double* const q[3] = {x, y, z};
    settle_(rules_.step, mapper_.params.viewerDistance, centre, q, lenSquared, lanes_);
  }

  const VariantRules& rules_;
  const PointMapper3D& mapper_;
  const SettleCurvesFn settle_;
  const PathSegment* segments_;
  int32_t n_, curves_;
  int32_t first_ = 0, end_ = 0, next_ = 0;  // the curves answered, and the next one a call takes
  SettledLanes lanes_;
  double lastAnchor_[3] = {};  // the mapped end anchor of the last batch
};

}  // namespace

ErrorCode DeformSegment3D(_3DTFilterParams& params, PathSegment pair[2], double& largestDepth,
                          bool subdivide, MappedAnchors* anchors, Many3DMapFn mapMany) {
  VariantRules rules;
  rules.step = StepRule3D(params);
  return DeformCurve(rules, PointMapper3D{params, mapMany}, pair, subdivide, &largestDepth, anchors);
}

void DeformPath3D(_3DTFilterParams& params, Many3DMapFn mapMany, const PathSegment* segments, int32_t n, bool closed,
                  PathSegment* buffer, int32_t& count, double& largestDepth) {
  VariantRules rules;
  rules.step = StepRule3D(params);
  const PointMapper3D mapper{params, mapMany};
  MappedAnchors anchors;
  CurvesSettled3D settled(rules, mapper, segments, n, closed);
  largestDepth = -sdk::kRealMax;
  DeformPathInBuffer(segments, n, closed, buffer, count, [&](PathSegment pair[2], bool subdivide) {
    double depth = -sdk::kRealMax;
    ErrorCode result;
    if (mapMany == nullptr || !settled.Take(pair, subdivide, result, depth))
      result = DeformCurve(rules, mapper, pair, subdivide, &depth, &anchors);
    largestDepth = std::max(largestDepth, depth);
    // A map failure leaves its piece unmapped; the path goes on.
    return result == kSegmentSplitWanted ? kSegmentSplitWanted : kSegmentAccepted;
  });
}

namespace {

static_assert(sizeof(CurvesAnswered::settled) / sizeof(int64_t) == kPackLanes);

// DeformCurve's steps for eight 2D source curves at their first try, a curve a lane of packs of
// type P, on the mapped points `q` as SettleIndex lays them out and each curve's squared source
// chord: each lane the very operations DeformCurve takes for its curve (RestoreBothTangents, the
// tolerance, the accuracy test), so the very bits. A point not finite is DeformCurve's overflow
// (`overflow`). A lane goes to DeformCurve where it would take other steps there: a distance
// outside the plain square root's range, or a chord given as 0 (a point answered otherwise than
// 0, or no curve).
template <class P>
KALEIDON_PACK_INLINE void SettleCurves2D(const StepRule& step, const RealPoint* q, const double* lenSquared,
                                        CurvesAnswered& out) {
  using V = typename P::Half;
  using Bits = BasicPackBits<V>;
  constexpr int n = P::kHalfLanes;
  const auto storeBits = [&](const Bits& from, int64_t* to) KALEIDON_PACK_LAMBDA {
    for (int k = 0; k < P::kHalves; ++k) std::memcpy(to + n * k, &from.h[k], sizeof from.h[k]);
  };
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  P x[kPointCount], y[kPointCount];
  const P len2 = EachHalf<P>([&](int k) KALEIDON_PACK_LAMBDA {
    V v;
    std::memcpy(&v, lenSquared + n * k, sizeof v);
    return v;
  });
  Bits finitePoints = Not(Bits{});
  for (int point = 0; point < kPointCount; ++point) {
    LoadPoints(q + SettleIndex(point, 0), x[point], y[point]);
    finitePoints = Both(finitePoints, Both(Abs(x[point]) < kInfinity, Abs(y[point]) < kInfinity));
  }
  storeBits(Not(finitePoints), out.overflow);
  Bits settled = Both(RootRange(len2), finitePoints);
  const P len = Sqrt(len2);
  // RestoreBothTangents, and also for a handle on its anchor (a corner's), whose length restoreTangent
  // finds 0 as the plain square root does.
  const auto restore = [&](int anchor, int sample, int handle, P& length) KALEIDON_PACK_LAMBDA {
    const P hx = x[handle] - x[anchor], hy = y[handle] - y[anchor];
    const P sx = x[sample] - x[anchor], sy = y[sample] - y[anchor];
    const P handleSquared = hx * hx + hy * hy, sampleSquared = sx * sx + sy * sy;
    const Bits onAnchor = Neither(Abs(hx) > 0.0, Abs(hy) > 0.0);
    settled = Both(settled, Both(Either(RootRange(handleSquared), onAnchor), RootRange(sampleSquared)));
    length = Sqrt(handleSquared);
    const P norm = Sqrt(sampleSquared);
    x[handle] = x[anchor] + length * (sx / norm);
    y[handle] = y[anchor] + length * (sy / norm);
  };
  P d01, d32;
  restore(kP0, kS0, kP1, d01);
  restore(kP3, kS1, kP2, d32);

  const Bits split = SplitWanted(step, len, x, y, d01, d32, settled);

  // DeformCurve adds the 2D centre, 0, which makes a -0 +0; an accepted curve whose points leave
  // the range of reals goes there for its failure.
  const int kOut[4] = {kP0, kP1, kP2, kP3};
  Bits finite = Not(Bits{});
  for (int i = 0; i < 4; ++i) {
    const P outX = x[kOut[i]] + 0.0, outY = y[kOut[i]] + 0.0;
    StorePoints(out.out[i].at, outX, outY);
    finite = Both(finite, Both(Abs(outX) < kInfinity, Abs(outY) < kInfinity));
  }
  storeBits(split, out.split);
  storeBits(Both(settled, Either(split, finite)), out.settled);
}

using SettleCurves2DFn = void (*)(const StepRule& step, const RealPoint* q, const double* lenSquared,
                                  CurvesAnswered& out);
[[gnu::flatten]] void SettleCurves2DNarrow(const StepRule& step, const RealPoint* q, const double* lenSquared,
                                           CurvesAnswered& out) {
  SettleCurves2D<Pack>(step, q, lenSquared, out);
}
[[KALEIDON_WIDE_PACK_CODE]] void SettleCurves2DWide(const StepRule& step, const RealPoint* q,
                                                    const double* lenSquared, CurvesAnswered& out) {
  SettleCurves2D<WidePack>(step, q, lenSquared, out);
}
[[KALEIDON_FULL_PACK_CODE]] void SettleCurves2DFull(
    const StepRule& step, const RealPoint* q, const double* lenSquared, CurvesAnswered& out) {
  SettleCurves2D<FullPack>(step, q, lenSquared, out);
}

// CurveSamples for eight curves at once, a curve a lane of packs of type P, from the rows of their
// start anchors, out-handles, in-handles and end anchors (`source`, eight points each) into `q` as
// SettleIndex lays it out, with each curve's squared chord as DeformCurve takes it: the same steps
// per lane, so the same bits. False, leaving the caller to go curve by curve, where a curve among
// the first `live` is straight (whose handles the rules may move).
template <class P>
KALEIDON_PACK_INLINE bool SampleCurves2D(const RealPoint* source, int live, RealPoint* q, double* lenSquared) {
  using V = typename P::Half;
  using Bits = BasicPackBits<V>;
  constexpr int n = P::kHalfLanes;
  P x[4], y[4];
  for (int row = 0; row < 4; ++row) LoadPoints(source + kPackLanes * row, x[row], y[row]);
  // PointsEqual on both ends, lanes from `live` on not counted.
  const auto near = [&](const P& a, const P& b) KALEIDON_PACK_LAMBDA {
    return EachHalfBits<P>([&](int k) KALEIDON_PACK_LAMBDA {
      const V d = Abs(a - b).h[k];
      return d <= sdk::kRealPointTolerance;
    });
  };
  const Bits lanesLive = EachHalfBits<P>([&](int k) KALEIDON_PACK_LAMBDA {
    typename P::HalfBits lane;
    for (int j = 0; j < n; ++j) lane[j] = n * k + j < live ? -1 : 0;
    return lane;
  });
  const Bits straight = Both(lanesLive, Both(Both(near(x[1], x[0]), near(y[1], y[0])),
                                             Both(near(x[2], x[3]), near(y[2], y[3]))));
  if (!All(Not(straight))) return false;
  const auto store = [&](int point, const double w[4]) KALEIDON_PACK_LAMBDA {
    StorePoints(q + SettleIndex(point, 0), w[0] * x[0] + w[1] * x[1] + w[2] * x[2] + w[3] * x[3],
                w[0] * y[0] + w[1] * y[1] + w[2] * y[2] + w[3] * y[3]);
  };
  // The start anchors first: the end anchors overwrite all but the first with the same points.
  StorePoints(q + SettleIndex(kP0, 0), x[0], y[0]);
  StorePoints(q + SettleIndex(kP3, 0), x[3], y[3]);
  StorePoints(q + SettleIndex(kP1, 0), x[1], y[1]);
  StorePoints(q + SettleIndex(kP2, 0), x[2], y[2]);
  store(kS0, kNearStart);
  store(kS1, kNearEnd);
  store(kT1, kFirstThird);
  store(kT2, kSecondThird);
  const P dx = x[3] - x[0], dy = y[3] - y[0];
  StorePack(dx * dx + dy * dy, lenSquared);
  return true;
}

using SampleCurves2DFn = bool (*)(const RealPoint* source, int live, RealPoint* q, double* lenSquared);
[[gnu::flatten]] bool SampleCurves2DNarrow(const RealPoint* source, int live, RealPoint* q, double* lenSquared) {
  return SampleCurves2D<Pack>(source, live, q, lenSquared);
}
[[KALEIDON_WIDE_PACK_CODE]] bool SampleCurves2DWide(const RealPoint* source, int live, RealPoint* q,
                                                    double* lenSquared) {
  return SampleCurves2D<WidePack>(source, live, q, lenSquared);
}
[[KALEIDON_FULL_PACK_CODE]] bool SampleCurves2DFull(
    const RealPoint* source, int live, RealPoint* q, double* lenSquared) {
  return SampleCurves2D<FullPack>(source, live, q, lenSquared);
}

// Answers source curves s .. s + 7 of `answered` (those there are): their points laid out as
// SettleIndex says, each anchor two curves share mapped once (the first one of a batch that follows
// another is the one the batch before mapped last), then settled by SettleCurves2D. A map that
// answers per point leaves a curve with a point not answered 0 to DeformCurve.
template <class Mapper>
void AnswerCurvesFrom(const VariantRules& rules, const Mapper& mapper, CurvesAnswered& answered, int32_t s) {
  const bool follows = s > 0 && s == answered.end;
  answered.first = s;
  answered.end = std::min(s + kPackLanes, answered.curves);
  const auto start = [&](int32_t k) -> const PathSegment& { return answered.segments[k]; };
  const auto end = [&](int32_t k) -> const PathSegment& {
    return answered.segments[k + 1 == answered.count ? 0 : k + 1];
  };
  UnsetPoints<kSettlePoints> points;
  RealPoint* const q = points.at;
  alignas(32) double lenSquared[kPackLanes];
  // The curves' control points as rows, a lane past the curves holding the last end anchor.
  UnsetPoints<4 * kPackLanes> source;
  const int live = answered.end - s;
  for (int l = 0; l < kPackLanes; ++l) {
    const int32_t k = l < live ? s + l : answered.end - 1;
    const RealPoint last = end(k).p;
    source.at[l] = l < live ? start(k).p : last;
    source.at[kPackLanes + l] = l < live ? start(k).out : last;
    source.at[2 * kPackLanes + l] = l < live ? end(k).in : last;
    source.at[3 * kPackLanes + l] = last;
  }
  const SampleCurves2DFn sample = ManyMapForm(SampleCurves2DNarrow, SampleCurves2DWide, SampleCurves2DFull);
  if (sample(source.at, live, q, lenSquared)) {
    std::fill(lenSquared + live, lenSquared + kPackLanes, 0.0);
  } else {
    for (int l = 0; l < kPackLanes; ++l) {
      if (s + l >= answered.end) {
      // A lane past the curves holds the last curve's end anchor alone, which is then the end
      // anchor of the lane before it.
        const RealPoint last = end(answered.end - 1).p;
        for (int point = 0; point < kPointCount; ++point) q[SettleIndex(point, l)] = last;
        lenSquared[l] = 0;
        continue;
      }
      const RealPoint c0 = start(s + l).p, c3 = end(s + l).p;
      const CurvePoints m = CurveSamples(rules, c0, start(s + l).out, end(s + l).in, c3);
      for (int point = 0; point < kPointCount; ++point)
        if (point != kP0 || l == 0) q[SettleIndex(point, l)] = m.at[point];
      const Real dx = c3.h - c0.h, dy = c3.v - c0.v;
      lenSquared[l] = dx * dx + dy * dy;
    }
  }
  if constexpr (Mapper::kManyAnswers) {
    ErrorCode results[kSettlePoints];
    if (follows) {
      q[0] = answered.lastAnchor.at[0];
      results[0] = answered.lastResult;
    } else {
      std::apply([&](auto... v) { mapper.many(q, 1, results, v...); }, mapper.values);
    }
    std::apply([&](auto... v) { mapper.many(q + 1, kSettlePoints - 1, results + 1, v...); }, mapper.values);
    answered.lastResult = results[kSettleP3];
    for (int l = 0; l < kPackLanes; ++l) {
      ErrorCode any = 0;
      for (int point = 0; point < kPointCount; ++point) any |= results[SettleIndex(point, l)];
      answered.answeredAll[l] = any == 0;
      if (any != 0) lenSquared[l] = 0;
    }
  } else {
    if (follows) q[0] = answered.lastAnchor.at[0];
    else mapper.MapAhead(q, 1);
    mapper.MapAhead(q + 1, kSettlePoints - 1);
  }
  answered.lastAnchor.at[0] = q[kSettleP3];
  const SettleCurves2DFn settle = ManyMapForm(SettleCurves2DNarrow, SettleCurves2DWide, SettleCurves2DFull);
  settle(rules.step, q, lenSquared, answered);
}

// Whether the call for `pair` has its answer in `answered`, which then goes into `result` and, for
// an accepted curve, into the pair, as DeformCurve gives them.
template <class Mapper>
bool TakeAnswered(const VariantRules& rules, const Mapper& mapper, CurvesAnswered& answered, PathSegment pair[2],
                  bool subdivide, ErrorCode& result) {
  if (!subdivide || rules.nothingToDo || mapper.many == nullptr || answered.next >= answered.curves) return false;
  const auto isSource = [&](int32_t k) {
    const PathSegment& end = answered.segments[k + 1 == answered.count ? 0 : k + 1];
    return SameBits(pair[0].p, answered.segments[k].p) && SameBits(pair[0].out, answered.segments[k].out) &&
           SameBits(pair[1].in, end.in) && SameBits(pair[1].p, end.p);
  };
  if (!isSource(answered.next)) {
    // A curve a caller split before its first call: its pieces went their own way, the next curve
    // comes back here.
    if (answered.next + 1 < answered.curves && isSource(answered.next + 1)) ++answered.next;
    else return false;
  }
  if (answered.next >= answered.end) AnswerCurvesFrom(rules, mapper, answered, answered.next);
  const int lane = answered.next++ - answered.first;
  // A point that left the range of reals fails the curve, where every point was answered 0.
  if (answered.overflow[lane] != 0 && (!Mapper::kManyAnswers || answered.answeredAll[lane])) {
    result = kMapOverflow;
    return true;
  }
  if (answered.settled[lane] == 0) return false;
  if (answered.split[lane] != 0) {
    result = kSegmentSplitWanted;
    return true;
  }
  result = kSegmentAccepted;
  pair[0].p = answered.out[0].at[lane];
  pair[0].out = answered.out[1].at[lane];
  pair[1].in = answered.out[2].at[lane];
  pair[1].p = answered.out[3].at[lane];
  // Every point of the curve lay inside the area, where there is one.
  pair[0].corner = true;
  pair[1].corner = true;
  return true;
}

}  // namespace

ErrorCode DeformSegmentCraft(const ToolDragState& drag, CraftPointMapFn map, PathSegment pair[2],
                             bool subdivide, Real amount, RealPoint dragVector, MappedAnchors* anchors,
                             CraftManyMapFn mapMany, CurvesAnswered* answered) {
  VariantRules rules;
  rules.nothingToDo = IsZero(dragVector) || amount == 0;
  rules.step = {true, std::max(std::fabs(dragVector.h), std::fabs(dragVector.v)), 0.01, 1};
  rules.straight.kind = StraightRule::kWithinRadius;
  rules.straight.reference = drag.incrementalMove ? drag.currentPoint : drag.mouseDownPoint;
  rules.straight.radius = amount;
  rules.cornersFollowArea = true;
  const PointMapper2D<CraftManyMapFn, Real, RealPoint> mapper{map, {amount, dragVector}, mapMany};
  ErrorCode result;
  if (answered != nullptr && TakeAnswered(rules, mapper, *answered, pair, subdivide, result)) return result;
  return DeformCurve(rules, mapper, pair, subdivide, nullptr, anchors);
}

ErrorCode DeformSegmentLens(const ToolDragState& drag, int16_t lensKind, LensPointMapFn map,
                            PathSegment pair[2], bool subdivide, RealPoint size, Real amount,
                            int16_t option, MappedAnchors* anchors, LensManyMapFn mapMany) {
  VariantRules rules;
  rules.step = lensKind == 2 ? StepRule{false, static_cast<Real>(option), 0.01, 0.1}
                             : StepRule{true, 1, 0.01, 0.1};
  rules.straight.kind = StraightRule::kInsideBox;
  const RealPoint corner = drag.currentPoint;  // the box's right-bottom corner
  rules.straight.box = {corner.h - size.h, corner.v + size.v, corner.h, corner.v};
  rules.cornersFollowArea = true;
  return DeformCurve(rules, PointMapper2D<LensManyMapFn, RealPoint, Real, int16_t>{map, {size, amount, option}, mapMany},
                     pair, subdivide, nullptr, anchors);
}

namespace {

VariantRules WarpRules(int16_t style, Real amount, RealPoint dragVector) {
  VariantRules rules;
  rules.nothingToDo = IsZero(dragVector) || amount == 0;
  rules.step = style >= 15 && style <= 20 ? StepRule{true, 1, 0.01, 0.1} : StepRule{true, 1, 0.1, 1};
  return rules;
}

VariantRules WaveRules(int16_t style, Real amount, RealPoint dragVector, Real cycles) {
  VariantRules rules;
  rules.nothingToDo = IsZero(dragVector) || amount == 0 || cycles == 0;
  rules.step = style == 4 ? StepRule{false, cycles, 0.01, 0.1} : StepRule{false, cycles, 0.05, 0.5};
  return rules;
}

// A whole path through one set of rules and one mapper, made once for the path; with the map's
// many-point form the source curves are answered ahead.
template <class Mapper>
ErrorCode DeformPath(const VariantRules& rules, const Mapper& mapper, const PathSegment* segments, int32_t n,
                     bool closed, PathSegment* buffer, int32_t& count) {
  MappedAnchors anchors;
  CurvesAnswered answered(segments, n, closed);
  return DeformPathInBuffer(segments, n, closed, buffer, count, [&](PathSegment pair[2], bool subdivide) {
    ErrorCode result;
    if (TakeAnswered(rules, mapper, answered, pair, subdivide, result)) return result;
    return DeformCurve(rules, mapper, pair, subdivide, nullptr, &anchors);
  });
}

}  // namespace

ErrorCode DeformSegmentWarp(int16_t style, WarpPointMapFn map, PathSegment pair[2], bool subdivide,
                            Real amount, RealPoint dragVector, int32_t option, MappedAnchors* anchors,
                            WarpManyMapFn mapMany) {
  return DeformCurve(WarpRules(style, amount, dragVector),
                     PointMapper2D<WarpManyMapFn, Real, RealPoint, int32_t>{map, {amount, dragVector, option}, mapMany},
                     pair, subdivide, nullptr, anchors);
}

ErrorCode DeformSegmentWave(int16_t style, WavePointMapFn map, PathSegment pair[2], bool subdivide,
                            Real amount, RealPoint dragVector, Real cycles, MappedAnchors* anchors,
                            WaveManyMapFn mapMany) {
  return DeformCurve(WaveRules(style, amount, dragVector, cycles),
                     PointMapper2D<WaveManyMapFn, Real, RealPoint, Real>{map, {amount, dragVector, cycles}, mapMany},
                     pair, subdivide, nullptr, anchors);
}

ErrorCode DeformPathWarp(int16_t style, WarpPointMapFn map, WarpManyMapFn mapMany, Real amount,
                         RealPoint dragVector, int32_t option, const PathSegment* segments, int32_t n, bool closed,
                         PathSegment* buffer, int32_t& count) {
  return DeformPath(WarpRules(style, amount, dragVector),
                    PointMapper2D<WarpManyMapFn, Real, RealPoint, int32_t>{map, {amount, dragVector, option}, mapMany},
                    segments, n, closed, buffer, count);
}

ErrorCode DeformPathWave(int16_t style, WavePointMapFn map, WaveManyMapFn mapMany, Real amount,
                         RealPoint dragVector, Real cycles, const PathSegment* segments, int32_t n, bool closed,
                         PathSegment* buffer, int32_t& count) {
  return DeformPath(WaveRules(style, amount, dragVector, cycles),
                    PointMapper2D<WaveManyMapFn, Real, RealPoint, Real>{map, {amount, dragVector, cycles}, mapMany},
                    segments, n, closed, buffer, count);
}

namespace {

RealPoint Mid(RealPoint a, RealPoint b) { return {(a.h + b.h) / 2, (a.v + b.v) / 2}; }

// Moves slots i+1 .. last-1 up by one and puts `anchor` into slot i+1.
void InsertAnchorSlot(PathSegment* buffer, int32_t i, int32_t last, const PathSegment& anchor) {
  std::memmove(&buffer[i + 2], &buffer[i + 1], sizeof(PathSegment) * static_cast<size_t>(last - i - 1));
  buffer[i + 1] = anchor;
}

}  // namespace

PathSegment SplitCurveAtMidpoint(PathSegment& start, PathSegment& end) {
  const RealPoint a = Mid(start.p, start.out), b = Mid(start.out, end.in), c = Mid(end.in, end.p);
  const RealPoint ab = Mid(a, b), bc = Mid(b, c);
  start.out = a;
  end.in = c;
  return PathSegment{Mid(ab, bc), ab, bc, false};
}

void SplitSegmentAtMidpoint(PathSegment* buffer, int32_t i, int32_t last) {
  InsertAnchorSlot(buffer, i, last, SplitCurveAtMidpoint(buffer[i], buffer[i + 1]));
}

void SplitSegmentAt(const sdk::RealBezier& curve, PathSegment* buffer, int32_t i, int32_t last,
                    Real t) {
  if (!(t >= 0 && t <= 1)) return;
  sdk::RealBezier left, right;
  sRealBezier->bezierDivide(curve, t, &left, &right);
  buffer[i].out = left.p1;
  buffer[i + 1].in = right.p2;
  InsertAnchorSlot(buffer, i, last, PathSegment{left.p3, left.p2, right.p1, false});
}

}  // namespace kaleidon
