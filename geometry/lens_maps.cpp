#include "geometry/lens_maps.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <type_traits>

#include "geometry/fast_trig.h"
#include "geometry/path_utilities.h"
#include "geometry/segment_deformer.h"
#include "geometry/segment_work_block.h"
#include "suites/host_suites.h"

namespace kaleidon {

const char* const kLensTypeLabels[kLensTypeCount] = {"魚眼レンズ", "拡大レンズ", "旋回レンズ", "トーンレンズ"};

namespace {

constexpr Real kPi = std::numbers::pi;

// The lens centre of the path being mapped, set by LensSegments from the drag state.
RealPoint gLensCentre;

// What a map derives from its lens size and amount, which stay the same for every point of a
// path: worked out again only when they change.
struct LensConstants {
  // The size and amount they were worked out for; none at first.
  RealPoint size{std::numeric_limits<Real>::quiet_NaN(), 0};
  Real amount = 0;
  Real radius = 0, radiusSquared = 0, inverseRadius = 0;
  Real stretch = 1, squash = 1;  // w / h, which makes the lens a circle, and h / w, which takes it back
  // The fish-eye's sphere through the rim whose cap rises |a| R above the lens: its radius u and
  // centre depth s, and (R - s) / u; `sphere` is false where a thickness is too small to have one.
  Real s = 0, u = 0, slope = 0;
  bool sphere = false;
  Real magnification = 1, magnifiedRimSquared = 0;  // sqrt(a) and (R / sqrt(a))^2
};
LensConstants gConstants;

[[gnu::noinline]] const LensConstants& WorkOutConstants(RealPoint size, Real amount) {
  LensConstants& k = gConstants;
  k.size = size;
  k.amount = amount;
  k.radius = size.h / 2;
  k.radiusSquared = k.radius * k.radius;
  k.inverseRadius = 1 / k.radius;
  k.stretch = size.h != size.v ? size.h / size.v : 1;
  k.squash = size.h != size.v ? size.v / size.h : 1;
  const Real a = std::clamp(amount, -1.0, 1.0);
  k.s = (0.5 / a - 0.5 * a) * k.radius;
  k.u = std::sqrt(k.radiusSquared + k.s * k.s);
  k.sphere = std::isfinite(k.s) && std::isfinite(k.u);
  k.slope = (k.radius - k.s) / k.u;
  k.magnification = amount > 0 ? 1 / std::sqrt(1 / amount) : 1;
  const Real rim = k.radius / k.magnification;
  k.magnifiedRimSquared = rim * rim;
  return k;
}

const LensConstants& ConstantsFor(RealPoint size, Real amount) {
  const LensConstants& k = gConstants;
  if (size.h == k.size.h && size.v == k.size.v && amount == k.amount) [[likely]] return k;
  return WorkOutConstants(size, amount);
}

// The same value in every lane of T.
template <class T>
T Uniform(Real v) {
  if constexpr (std::is_same_v<T, Pack>) return EachHalf([&](int) { return Broadcast(v); });
  else return v;
}

// Whether a comparison holds in some lane.
bool AnyLane(const PackBits& a) {
  PackHalfBits any = a.h[0];
  for (int k = 1; k < kPackHalves; ++k) any |= a.h[k];
  return (any[0] | any[1]) != 0;
}
bool LaneHolds(const PackBits& a, int l) { return a.h[l / 2][l % 2] != 0; }

// Points' offsets from the lens centre in the lens's circle (vertical offsets stretched by w / h),
// for one point (T = double) or a pack of them.
template <class T>
struct InCircle {
  T h, v;
  T squared;  // |v|^2

  InCircle(const T& x, const T& y, const LensConstants& k)
      : h(x - gLensCentre.h), v((y - gLensCentre.v) * k.stretch), squared(h * h + v * v) {}
  // Strictly inside the rim; an offset too large to square is outside.
  auto Inside(const LensConstants& k) const { return k.radiusSquared > squared; }
  // |v|, also where its square is too small for a double.
  T Distance() const {
    if constexpr (std::is_same_v<T, Pack>) {
      if (All(squared > 1e-300)) return Sqrt(squared);
      return EachLane([&](int l) {
        return Lane(squared, l) > 1e-300 ? std::sqrt(Lane(squared, l)) : std::hypot(Lane(h, l), Lane(v, l));
      });
    } else {
      return squared > 1e-300 ? std::sqrt(squared) : std::hypot(h, v);
    }
  }
  // The offsets scaled by f along their own direction, back in the document.
  void Scaled(const T& f, const LensConstants& k, T& x, T& y) const {
    x = gLensCentre.h + h * f;
    y = gLensCentre.v + v * f * k.squash;
  }
  void Rotated(const T& angle, const LensConstants& k, T& x, T& y) const {
    T s, c;
    SineCosine(angle, s, c);
    x = gLensCentre.h + (h * c - v * s);
    y = gLensCentre.v + (h * s + v * c) * k.squash;
  }
};

// The maps' shapes: each moves the points inside the lens, given as offsets `c`, to (x, y). Lanes
// outside the lens (not `inside`) are worked out too and dropped; where their values would reach
// the slow path of a square root or a sine, they are held to zero. `Idle`: every point stays and
// answers 0; `Still`: the points inside stay.

// The fish-eye moves a point at distance d to m(d) along its direction; the maps scale the offset
// by m(d) / d, written so that no division by d is left.
struct Bulge {
  static bool Idle(Real amount) { return amount == 0; }
  // A thickness too small to have a sphere leaves the points where they are.
  static bool Still(const LensConstants& k, Real amount) { return !(amount >= 1) && !k.sphere; }
  template <class T, class Mask>
  static void Map(const InCircle<T>& c, const Mask&, const LensConstants& k, Real amount, int16_t, T& x, T& y) {
    // The angle lambda = atan2(d, R) enters only through sin = d / H and cos = R / H, H = |(d, R)|.
    const T hSquared = c.squared + k.radiusSquared;
    if (amount >= 1) {
      // m = 2 R sin cos = 2 R^2 d / H^2.
      c.Scaled(2 * k.radiusSquared / hSquared, k, x, y);
      return;
    }
    // m = (sqrt(1 - beta^2) sin + beta cos) u with beta = (R - s) sin / u.
    const T inverseH = 1.0 / Sqrt(hSquared);
    const T beta = Clamp(k.slope * c.Distance() * inverseH, -1.0, 1.0);
    c.Scaled((Sqrt(1.0 - beta * beta) + k.slope * k.radius * inverseH) * k.u * inverseH, k, x, y);
  }
};

struct Pinch {
  static bool Idle(Real amount) { return amount == 0; }
  static bool Still(const LensConstants& k, Real amount) { return !(amount <= -1) && !k.sphere; }
  template <class T, class Mask>
  static void Map(const InCircle<T>& c, const Mask& inside, const LensConstants& k, Real amount, int16_t, T& x,
                  T& y) {
    if (amount <= -1) {
      // m = d / (1 + sqrt(1 - (d / R)^2)).
      const T rest = 1.0 - c.squared * (k.inverseRadius * k.inverseRadius);
      c.Scaled(1.0 / (1.0 + Sqrt(Select(inside, rest, T{}))), k, x, y);
      return;
    }
    // m = d R / l with l = sqrt(u^2 - d^2) + R + s (the root 0 where d reaches u).
    const T rest = k.u * k.u - c.squared;
    c.Scaled(k.radius / (Sqrt(Select(rest > 0.0, rest, T{})) + k.radius + k.s), k, x, y);
  }
};

struct Magnify {
  static bool Idle(Real) { return false; }
  static bool Still(const LensConstants&, Real) { return false; }
  template <class T, class Mask>
  static void Map(const InCircle<T>& c, const Mask&, const LensConstants& k, Real, int16_t, T& x, T& y) {
    // Points that would leave the circle land on its rim.
    c.Scaled(Select(c.squared > k.magnifiedRimSquared, k.radius / c.Distance(), Uniform<T>(k.magnification)), k, x,
             y);
  }
};

struct Twirl {
  static bool Idle(Real) { return false; }
  static bool Still(const LensConstants&, Real) { return false; }
  template <class T, class Mask>
  static void Map(const InCircle<T>& c, const Mask& inside, const LensConstants& k, Real amount, int16_t, T& x,
                  T& y) {
    const T angle = -(amount * Abs(1.0 - c.Distance() * k.inverseRadius));
    c.Rotated(Select(inside, angle, T{}), k, x, y);
  }
};

struct WaveTwirl {
  static bool Idle(Real) { return false; }
  static bool Still(const LensConstants&, Real) { return false; }
  template <class T, class Mask>
  static void Map(const InCircle<T>& c, const Mask& inside, const LensConstants& k, Real amount, int16_t option,
                  T& x, T& y) {
    const T q = Select(inside, c.Distance() * k.inverseRadius, T{});
    const T e = amount * q * 0.5;
    const T wave = Cosine(option * kPi * q);
    c.Rotated(option % 2 != 0 ? -(wave * e) - e : wave * e - e, k, x, y);
  }
};

template <class Shape>
sdk::ErrorCode MapOnePoint(RealPoint& p, RealPoint size, Real amount, int16_t option) {
  if (Shape::Idle(amount)) return sdk::kNoError;
  const LensConstants& k = ConstantsFor(size, amount);
  const InCircle<Real> c(p.h, p.v, k);
  if (!c.Inside(k)) return kPointOutsideArea;
  if (Shape::Still(k, amount)) return sdk::kNoError;
  Shape::Map(c, true, k, amount, option, p.h, p.v);
  return sdk::kNoError;
}

// A pack at a time, everything inlined so that the packs stay in registers; a pack wholly outside
// the lens, as most of a drawing is, ends at the rim test.
template <class Shape>
[[gnu::flatten]] void MapManyPoints(RealPoint* points, int32_t count, sdk::ErrorCode* results, RealPoint size,
                                    Real amount, int16_t option) {
  if (Shape::Idle(amount)) {
    std::fill(results, results + count, sdk::kNoError);
    return;
  }
  const LensConstants& k = ConstantsFor(size, amount);
  const bool still = Shape::Still(k, amount);
  int32_t i = 0;
  for (; i + kPackLanes <= count; i += kPackLanes) {
    RealPoint* p = points + i;
    Pack x, y;
    for (int l = 0; l < kPackLanes; ++l) {
      SetLane(x, l, p[l].h);
      SetLane(y, l, p[l].v);
    }
    const InCircle<Pack> c(x, y, k);
    const PackBits inside = c.Inside(k);
    for (int l = 0; l < kPackLanes; ++l) results[i + l] = LaneHolds(inside, l) ? sdk::kNoError : kPointOutsideArea;
    if (still || !AnyLane(inside)) continue;
    Shape::Map(c, inside, k, amount, option, x, y);
    for (int l = 0; l < kPackLanes; ++l)
      if (LaneHolds(inside, l)) p[l] = {Lane(x, l), Lane(y, l)};
  }
  for (; i < count; ++i) results[i] = MapOnePoint<Shape>(points[i], size, amount, option);
}

}  // namespace

sdk::ErrorCode LensBulgePoint(RealPoint& p, RealPoint size, Real amount, int16_t option) {
  return MapOnePoint<Bulge>(p, size, amount, option);
}
sdk::ErrorCode LensPinchPoint(RealPoint& p, RealPoint size, Real amount, int16_t option) {
  return MapOnePoint<Pinch>(p, size, amount, option);
}
sdk::ErrorCode LensMagnifyPoint(RealPoint& p, RealPoint size, Real amount, int16_t option) {
  return MapOnePoint<Magnify>(p, size, amount, option);
}
sdk::ErrorCode LensTwirlPoint(RealPoint& p, RealPoint size, Real amount, int16_t option) {
  return MapOnePoint<Twirl>(p, size, amount, option);
}
sdk::ErrorCode LensWaveTwirlPoint(RealPoint& p, RealPoint size, Real amount, int16_t option) {
  return MapOnePoint<WaveTwirl>(p, size, amount, option);
}

void LensBulgeMany(RealPoint* points, int32_t count, sdk::ErrorCode* results, RealPoint size, Real amount,
                   int16_t option) {
  MapManyPoints<Bulge>(points, count, results, size, amount, option);
}
void LensPinchMany(RealPoint* points, int32_t count, sdk::ErrorCode* results, RealPoint size, Real amount,
                   int16_t option) {
  MapManyPoints<Pinch>(points, count, results, size, amount, option);
}
void LensMagnifyMany(RealPoint* points, int32_t count, sdk::ErrorCode* results, RealPoint size, Real amount,
                     int16_t option) {
  MapManyPoints<Magnify>(points, count, results, size, amount, option);
}
void LensTwirlMany(RealPoint* points, int32_t count, sdk::ErrorCode* results, RealPoint size, Real amount,
                   int16_t option) {
  MapManyPoints<Twirl>(points, count, results, size, amount, option);
}
void LensWaveTwirlMany(RealPoint* points, int32_t count, sdk::ErrorCode* results, RealPoint size, Real amount,
                       int16_t option) {
  MapManyPoints<WaveTwirl>(points, count, results, size, amount, option);
}

RealPoint ClampLensSize(RealPoint size) {
  // Beyond the range (also infinitely) the largest lens; a size that is no number the default.
  const auto clamp = [](Real v) { return std::isnan(v) ? 100.0 : std::clamp(v, kMinLensSize, kMaxLensSize); };
  return {clamp(size.h), clamp(size.v)};
}

LensSetup SetUpLens(const LensAmounts& amounts) {
  LensSetup setup;
  setup.type = amounts.type;
  setup.size = ClampLensSize(amounts.size);
  const auto held = [](Real v, Real lo, Real hi, Real neutral) { return std::isfinite(v) ? std::clamp(v, lo, hi) : neutral; };
  switch (amounts.type) {
    case kLensFishEye: {
      const Real thickness = held(amounts.thickness, -1, 1, 0);
      if (thickness == 0) return setup;
      setup.map = thickness > 0 ? LensBulgePoint : LensPinchPoint;
      setup.mapMany = thickness > 0 ? LensBulgeMany : LensPinchMany;
      setup.amount = thickness;
      return setup;
    }
    case kLensMagnify: {
      const Real magnification = held(amounts.magnification, 1, kMaxMagnification, 1);
      if (magnification == 1) return setup;
      setup.map = LensMagnifyPoint;
      setup.mapMany = LensMagnifyMany;
      setup.amount = magnification;
      return setup;
    }
    case kLensTwirl: {
      const Real angle = held(amounts.twirlAngle, -kMaxTwirlAngle, kMaxTwirlAngle, 0);
      if (angle == 0) return setup;
      const int16_t cycle = std::clamp<int16_t>(amounts.cycle, 1, kMaxTwirlCycle);
      setup.map = cycle == 1 ? LensTwirlPoint : LensWaveTwirlPoint;
      setup.mapMany = cycle == 1 ? LensTwirlMany : LensWaveTwirlMany;
      setup.amount = angle;
      setup.option = cycle;
      return setup;
    }
    default:
      return setup;
  }
}

namespace {

// The host's point-in-rectangle test (edges inside), taken here: it runs for every curve.
bool InBox(RealPoint p, const sdk::RealRect& box) {
  return p.h >= box.left && p.h <= box.right && p.v >= box.bottom && p.v <= box.top;
}

RealPoint Lerp(RealPoint a, RealPoint b, Real t) { return {a.h + (b.h - a.h) * t, a.v + (b.v - a.v) * t}; }

// The lens box (its right-bottom corner the drag's current point) and the lens's own box about the
// tool centre together: what the deformer may sample of a curve near the lens.
sdk::RealRect LensReach(const ToolDragState& drag, RealPoint size) {
  const RealPoint corner = drag.currentPoint, centre = drag.toolCentre, half{size.h / 2, size.v / 2};
  return {std::min(corner.h - size.h, centre.h - half.h), std::max(corner.v + size.v, centre.v + half.v),
          std::max(corner.h, centre.h + half.h), std::min(corner.v, centre.v - half.v)};
}

// A point as the deformer writes a point it leaves where it was: its offset added back drops the
// sign of a zero.
RealPoint Unmoved(RealPoint p) { return {p.h + 0.0, p.v + 0.0}; }

}  // namespace

sdk::ErrorCode LensSegments(const ToolDragState& drag, const LensSetup& setup, const PathSegment* segments,
                            int32_t n, bool closed, PathSegment* buffer, int32_t& count) {
  count = 0;
  if (setup.map == nullptr || n < 2 || !Finite(drag.toolCentre) || !Finite(drag.currentPoint)) return sdk::kNoError;
  gLensCentre = drag.toolCentre;
  const RealPoint corner = drag.currentPoint;  // the lens box's right-bottom corner
  const sdk::RealRect box{corner.h - setup.size.h, corner.v + setup.size.v, corner.h, corner.v};
  const sdk::RealRect reach = LensReach(drag, setup.size);
  // A path clear of the lens as a whole, as most of a drawing is, comes out in one pass as its
  // curves would one by one.
  PointBox all;
  for (int32_t k = 0; k < n; ++k)
    for (const RealPoint p : {segments[k].p, segments[k].in, segments[k].out}) all.Add(p);
  if (n < kSubdivisionLimit && all.ClearOf(reach)) {
    for (int32_t k = 0; k < n; ++k)
      buffer[k] = {Unmoved(segments[k].p), Unmoved(segments[k].in), Unmoved(segments[k].out), segments[k].corner};
    if (!closed) {
      buffer[0].in = buffer[0].p;
      buffer[n - 1].out = buffer[n - 1].p;
    }
    count = n;
    return sdk::kNoError;
  }
  MappedAnchors anchors;
  const auto deform = [&](PathSegment pair[2], bool subdivide) {
    return DeformSegmentLens(drag, setup.type, setup.map, pair, subdivide, setup.size, setup.amount, setup.option,
                             &anchors, setup.mapMany);
  };

  int32_t j = 0, i = 0;
  buffer[0] = segments[0];
  // Maps the curve from slot j (the source segment `start` with the in-handle mapped before) to
  // `end`; a curve that crosses the lens box with both anchors outside is first split where it
  // passes through the box, so that the lens gets an anchor to move.
  const auto deformCurve = [&](int32_t start, PathSegment end, bool& fits) -> sdk::ErrorCode {
    fits = j < kSubdivisionLimit;
    if (!fits) return sdk::kNoError;
    const RealPoint mappedIn = buffer[j].in;
    buffer[j] = segments[start];
    if (start > 0) buffer[j].in = mappedIn;
    PathSegment& from = buffer[j];
    PointBox controls;
    for (const RealPoint p : {from.p, from.out, end.in, end.p}) controls.Add(p);
    if (controls.ClearOf(reach)) {
      // What the deformer makes of a curve no sample of which reaches the lens.
      from.p = Unmoved(from.p);
      from.out = Unmoved(from.out);
      buffer[++j] = end;
      buffer[j].in = Unmoved(end.in);
      buffer[j].p = Unmoved(end.p);
      return sdk::kNoError;
    }
    if (!InBox(from.p, box) && !InBox(end.p, box)) {
      // A straight curve crossing the lens gets its handles at the thirds first (the same line):
      // its pieces then run evenly, so that the deformer's test points spread over the part inside.
      const bool straight = from.out.h == from.p.h && from.out.v == from.p.v && end.in.h == end.p.h && end.in.v == end.p.v;
      const PathSegment original = from, originalEnd = end;
      if (straight) {
        from.out = Lerp(from.p, end.p, 1.0 / 3);
        end.in = Lerp(from.p, end.p, 2.0 / 3);
      }
      Real t = 0;
      if (FindCurveParameterInRect(sdk::RealBezier{from.p, from.out, end.in, end.p}, box, &t) != 0 && t > 0 && t < 1) {
        // de Casteljau at t.
        const RealPoint a = Lerp(from.p, from.out, t), b = Lerp(from.out, end.in, t), c = Lerp(end.in, end.p, t);
        const RealPoint ab = Lerp(a, b, t), bc = Lerp(b, c, t);
        const PathSegment middle{Lerp(ab, bc, t), ab, bc, false};
        from.out = a;
        end.in = c;
        if (const sdk::ErrorCode result = DeformCurveInBuffer(buffer, j, i, middle, deform)) return result;
        fits = j < kSubdivisionLimit;
        if (!fits) return sdk::kNoError;
        const RealPoint middleIn = buffer[j].in;
        buffer[j] = middle;
        buffer[j].in = middleIn;
      } else {
        from = original;
        end = originalEnd;
      }
    }
    return DeformCurveInBuffer(buffer, j, i, end, deform);
  };

  sdk::ErrorCode result = sdk::kNoError;
  bool fits = true;
  for (int32_t k = 0; k + 1 < n && result == sdk::kNoError && fits; ++k) result = deformCurve(k, segments[k + 1], fits);
  if (result == sdk::kNoError && fits && closed) {
    PathSegment first = segments[0];
    first.out = buffer[0].out;
    result = deformCurve(n - 1, first, fits);
  }
  // A point that left the range of reals, or a path too long for the buffer, stays as it was.
  if (result == kMapOverflow || !fits) return sdk::kNoError;
  if (result != sdk::kNoError) return result;
  if (closed) {
    buffer[0] = buffer[j];
    count = j;
  } else {
    buffer[0].in = buffer[0].p;
    buffer[j].out = buffer[j].p;
    count = j + 1;
  }
  return sdk::kNoError;
}

LensPathExtent LensPathExtentOf(const PathSegment* segments, int32_t n, bool closed) {
  LensPathExtent extent;
  bool same = n >= 2 && n < kSubdivisionLimit;
  const auto keeps = [](RealPoint p) { return SameBits(Unmoved(p), p); };
  for (int32_t k = 0; k < n; ++k) {
    const PathSegment& s = segments[k];
    for (const RealPoint p : {s.p, s.in, s.out}) {
      extent.box.Add(p);
      same = same && keeps(p);
    }
  }
  if (same && !closed)
    same = SameBits(segments[0].in, segments[0].p) && SameBits(segments[n - 1].out, segments[n - 1].p);
  extent.staysWhenClear = same;
  return extent;
}

bool LensPassesBy(const ToolDragState& drag, const LensSetup& setup, const LensPathExtent& extent) {
  return setup.map != nullptr && extent.staysWhenClear && Finite(drag.toolCentre) && Finite(drag.currentPoint) &&
         extent.box.ClearOf(LensReach(drag, setup.size));
}

bool ToneLensFactors(RealPoint lensCentre, RealPoint size, RealPoint minSize, RealPoint objectCentre,
                     RealPoint& factors) {
  const auto held = [](Real v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0; };
  const RealPoint least{held(minSize.h), held(minSize.v)};
  if (least.h == 1 && least.v == 1) return false;
  size = ClampLensSize(size);
  RealPoint v{objectCentre.h - lensCentre.h, objectCentre.v - lensCentre.v};
  if (size.h != size.v) v.v *= size.h / size.v;
  const Real d = std::hypot(v.h, v.v), radius = size.h / 2;
  if (!(radius > d)) return false;
  const Real q = d / radius;
  factors = {std::max(0.0, (1 - q) * least.h + q), std::max(0.0, (1 - q) * least.v + q)};
  return true;
}

sdk::ErrorCode LensDeformPath(const ToolDragState& drag, sdk::ArtHandle path, const LensAmounts& amounts) {
  const LensSetup setup = SetUpLens(amounts);
  if (setup.map == nullptr || drag.segmentBuffer == nullptr) return sdk::kNoError;
  SegmentWorkBlock input("buffer 2 for segments");
  // Most of a drawing lies outside the lens: those paths are only selected.
  return DeformPathSegments(path, input, drag.segmentBuffer, UnchangedPath::kSelect,
                            [&](const PathSegment* in, int32_t n, bool closed, PathSegment* out, int32_t& count) {
                              return LensSegments(drag, setup, in, n, closed, out, count);
                            });
}

sdk::ErrorCode LensScaleSegments(const ToolDragState& drag, sdk::ArtHandle path, const RealPoint* scaleCentre,
                                 int16_t type, RealPoint minSize, RealPoint size) {
  if (minSize.h == 1 && minSize.v == 1) return sdk::kNoError;
  SegmentWorkBlock input("buffer 1 for segments");
  int32_t n = 0;
  bool closed = false;
  if (const sdk::ErrorCode error = ReadPath(path, input, n, closed)) return error;
  if (n < 2) return sdk::kNoError;
  if (type == kLensTone && scaleCentre != nullptr) {
    RealPoint f;
    if (!ToneLensFactors(drag.toolCentre, size, minSize, *scaleCentre, f)) return sdk::kNoError;
    const RealPoint c = *scaleCentre;
    const auto scale = [&](RealPoint& p) { p = {c.h + (p.h - c.h) * f.h, c.v + (p.v - c.v) * f.v}; };
    PathSegment* segments = input.get();
    for (int32_t k = 0; k < n; ++k) {
      scale(segments[k].p);
      scale(segments[k].in);
      scale(segments[k].out);
      // Far from the origin a scale may overflow: the path stays as it was.
      if (!Finite(segments[k].p) || !Finite(segments[k].in) || !Finite(segments[k].out)) return sdk::kNoError;
    }
  }
  return WritePath(path, input.get(), n, n);
}

}  // namespace kaleidon
