// The twelve mapping types of the 3D path engine: their set-ups and point maps.
#include <cmath>
#include <limits>

#include "geometry/fast_trig.h"
#include "geometry/path_engine_3d.h"
#include "suites/host_suites.h"
#include "geometry/path_segment.h"

namespace kaleidon {
namespace {

using sdk::ErrorCode;
using sdk::kNoError;
using sdk::kRealMax;
using sdk::Real;

constexpr Real kTwoPi = 6.283185307179586;
constexpr Real kHalfPi = 1.5707963267948966;
constexpr Real kPi = 3.141592653589793;

// Indices into the point.
enum { X, Y, Z };

// The set-ups go through the host's math; the point maps, which run for every sample of every
// curve, compute here what the host's real math would (the same guards, sine and cosine within
// an ulp).
const sdk::RealMathSuite& Math() { return *sRealMath; }
Real Rad(Real degrees) { return Math().degreesToRadians(degrees); }

// A guarded multiplication or division step: false once the result reaches the host's largest
// real (or is no number at all), where the host's saturated result would. A pack fails where any
// lane does; its points then go one by one.
bool Guarded(Real v, Real& out) {
  out = v;
  return v < kRealMax && v > -kRealMax;
}
template <class V>
KALEIDON_PACK_INLINE bool Guarded(const BasicPack<V>& v, BasicPack<V>& out) {
  out = v;
  return All(Abs(v) < kRealMax);
}

// Whether s^2 (s a sine) leaves a point on the circle of its radius: a pack only where every lane
// does, the others going one by one. A square below 1 does; 1 and no number do not.
bool OnCircle(Real squared) { return squared < 1; }
template <class V>
KALEIDON_PACK_INLINE bool OnCircle(const BasicPack<V>& squared) { return All(squared < 1.0); }

// The sine and cosine of an angle together. The pack form gives fast_trig.h's very bits, but reads
// the quadrant from the rounded multiple's last bits and picks the kernels by masks, where the
// general form converts each lane to an integer and branches on whether the lanes share a quadrant,
// scalar work that took most of a map with two angles a point. (Where only one of the two is
// wanted, that branch spares the other kernel.)
void SinCos(double x, double& sine, double& cosine) { SineCosine(x, sine, cosine); }

// x = r + n pi/2 as fast_trig's reduction, with n's last two bits in `quadrant`: 1.5 * 2^52 + n
// holds n in its last bits (two's complement below zero) for every reducible x.
template <class V>
KALEIDON_PACK_INLINE BasicPack<V> ReduceByBits(const BasicPack<V>& x, BasicPackBits<V>& quadrant) {
  using namespace fast_trig_detail;
  using P = BasicPack<V>;
  const P shifted = x * kTwoOverPi + kRoundingShift;
  quadrant = EachHalfBits<P>(
      [&](int k) KALEIDON_PACK_LAMBDA { return reinterpret_cast<typename P::HalfBits>(shifted.h[k]) & 3; });
  const P n = shifted - kRoundingShift;
  return ((x - n * kPio2Head) - n * kPio2Mid) - n * kPio2Tail;
}

template <class V>
KALEIDON_PACK_INLINE void SinCos(const BasicPack<V>& x, BasicPack<V>& sine, BasicPack<V>& cosine) {
  using namespace fast_trig_detail;
  using P = BasicPack<V>;
  if (!AllReducible(x)) return SineCosine(x, sine, cosine);
  BasicPackBits<V> quadrant;
  const P r = ReduceByBits(x, quadrant);
  const P s = SinKernel(r), c = CosKernel(r);
  for (int k = 0; k < P::kHalves; ++k) SelectKernels(s.h[k], c.h[k], quadrant.h[k], sine.h[k], cosine.h[k]);
}

// Two packs side by side, each operation on both: a map's two angles, whose sines and cosines then
// go step by step together. One angle's steps wait each for the one before; the other's fill those
// waits.
template <class P>
struct PackPair {
  P a, b;
};
#define KALEIDON_PAIR_OPERATOR(op)                                                                          \
  template <class P>                                                                                      \
  KALEIDON_PACK_INLINE PackPair<P> operator op(const PackPair<P>& x, const PackPair<P>& y) {              \
    return {x.a op y.a, x.b op y.b};                                                                      \
  }                                                                                                       \
  template <class P>                                                                                      \
  KALEIDON_PACK_INLINE PackPair<P> operator op(double x, const PackPair<P>& y) { return {x op y.a, x op y.b}; } \
  template <class P>                                                                                      \
  KALEIDON_PACK_INLINE PackPair<P> operator op(const PackPair<P>& x, double y) { return {x.a op y, x.b op y}; }
KALEIDON_PAIR_OPERATOR(+)
KALEIDON_PAIR_OPERATOR(-)
KALEIDON_PAIR_OPERATOR(*)
#undef KALEIDON_PAIR_OPERATOR

// SinCos of two angles: each the very bits SinCos gives it alone.
inline void SinCosPair(double a, double& sa, double& ca, double b, double& sb, double& cb) {
  SinCos(a, sa, ca);
  SinCos(b, sb, cb);
}
template <class V>
KALEIDON_PACK_INLINE void SinCosPair(const BasicPack<V>& a, BasicPack<V>& sa, BasicPack<V>& ca, const BasicPack<V>& b,
                                     BasicPack<V>& sb, BasicPack<V>& cb) {
  using namespace fast_trig_detail;
  using P = BasicPack<V>;
  if (!AllReducible(a) || !AllReducible(b)) {
    SinCos(a, sa, ca);
    SinCos(b, sb, cb);
    return;
  }
  BasicPackBits<V> qa, qb;
  const PackPair<P> r{ReduceByBits(a, qa), ReduceByBits(b, qb)};
  const PackPair<P> s = SinKernel(r), c = CosKernel(r);
  for (int k = 0; k < P::kHalves; ++k) {
    SelectKernels(s.a.h[k], c.a.h[k], qa.h[k], sa.h[k], ca.h[k]);
    SelectKernels(s.b.h[k], c.b.h[k], qb.h[k], sb.h[k], cb.h[k]);
  }
}

// The point maps are written once over a number type: a double for one point, or a pack of eight
// (fast_trig.h, narrow or wide) for a curve's samples at once, every lane the very bits of the
// one-point map. Whatever a map calls is inlined, also into the wide form built for AVX2.
template <class T>
KALEIDON_PACK_INLINE void Apply(const double m[3][3], T p[3]) {
  const T x = p[X], y = p[Y], z = p[Z];
  p[X] = m[0][0] * x + m[0][1] * y + m[0][2] * z;
  p[Y] = m[1][0] * x + m[1][1] * y + m[1][2] * z;
  p[Z] = m[2][0] * x + m[2][1] * y + m[2][2] * z;
}

// p := Rx(e) * p.
template <class T>
KALEIDON_PACK_INLINE void TurnAboutX(T p[3], const T& e) {
  T s, c;
  SinCos(e, s, c);
  const T y = p[Y], z = p[Z];
  p[Y] = c * y - s * z;
  p[Z] = s * y + c * z;
}

// Turns (x, y) by t, counter-clockwise with y up (the host's rotation matrix).
template <class T>
KALEIDON_PACK_INLINE void TurnInPlane(T p[3], const T& t) {
  T s, c;
  SinCos(t, s, c);
  const T x = p[X], y = p[Y];
  p[X] = c * x - s * y;
  p[Y] = s * x + c * y;
}

ErrorCode Finished(const double p[3]) {
  return std::isfinite(p[X]) && std::isfinite(p[Y]) && std::isfinite(p[Z]) ? kNoError
                                                                          : kMapOverflow;
}
// A pack's points are checked by the caller of the many-point form.
template <class V>
KALEIDON_PACK_INLINE ErrorCode Finished(const BasicPack<V>*) { return kNoError; }

// The common frame of every type but rotate: rotate by the input matrix about the deformation
// origin, apply the type's own step, rotate by the output matrix. `beforeInput` runs in the
// origin's frame before the input rotation (the screw's twist).
template <class T, class Step, class BeforeInput>
KALEIDON_PACK_INLINE ErrorCode Framed(const _3DTFilterParams& params, T p[3], Step step, BeforeInput beforeInput) {
  const sdk::RealPoint offset = params.originOffset;
  p[X] = p[X] + offset.h;
  p[Y] = p[Y] + offset.v;
  beforeInput(p);
  Apply(params.inputMatrix, p);
  p[X] = p[X] - offset.h;
  p[Y] = p[Y] - offset.v;
  if (const ErrorCode result = step(p)) return result;
  Apply(params.outputMatrix, p);
  return Finished(p);
}

template <class T, class Step>
KALEIDON_PACK_INLINE ErrorCode Framed(const _3DTFilterParams& params, T p[3], Step step) {
  return Framed(params, p, step, [](T*) KALEIDON_PACK_LAMBDA {});
}

KALEIDON_PACK_INLINE const double* K(const _3DTFilterParams& params) { return params.typeConstants; }

// Twist about the horizontal axis growing with x: Rx((x / width + 0.5) * angle), as
// Rx(x * slope + offset) with the two from SetTwistFactors.
template <class T>
KALEIDON_PACK_INLINE void Twist(T p[3], Real slope, Real offset) { TurnAboutX(p, T(p[X] * slope + offset)); }

// The polar bend of the arc, screw and cylinder: theta = K1 * x / width as x * K3, guarded (a zero
// width makes K3 no finite number, and every bend fails).
template <class T>
KALEIDON_PACK_INLINE bool BendAngle(const _3DTFilterParams& params, const T& x, T& theta) { return Guarded(T(x * K(params)[3]), theta); }

// Arc and screw: radius y growing by K2 per turn, laid around the angle pi/2 - theta.
template <class T>
KALEIDON_PACK_INLINE ErrorCode PolarBend(const _3DTFilterParams& params, T p[3], T& phi) {
  T theta;
  if (!BendAngle(params, p[X], theta)) return kMapOverflow;
  T r = p[Y];
  if (K(params)[2] != 0) r = r + theta / kTwoPi * K(params)[2];
  phi = kHalfPi - theta;
  T sine, cosine;
  SinCos(phi, sine, cosine);
  p[X] = cosine * r;
  p[Y] = sine * r;
  return kNoError;
}

// Sphere, torus and spiral: place (cos lambda, sin lambda) * radius, guarded.
template <class T>
KALEIDON_PACK_INLINE ErrorCode PlaceOnCircle(T p[3], const T& sine, const T& cosine, const T& radius) {
  T x, y;
  if (!Guarded(T(cosine * radius), x) || !Guarded(T(sine * radius), y)) return kMapOverflow;
  p[X] = x;
  p[Y] = y;
  return kNoError;
}

// ---- Point maps ----

// A map with a many-point form is a type whose Map takes either number type.
struct Rotate3D {
  template <class T>
  KALEIDON_PACK_INLINE static ErrorCode Map(_3DTFilterParams& params, T p[3]) {
    Apply(params.inputMatrix, p);
    return Finished(p);
  }
};

struct Twist3D {
  template <class T>
  KALEIDON_PACK_INLINE static ErrorCode Map(_3DTFilterParams& params, T p[3]) {
    return Framed(params, p, [&](T* q) KALEIDON_PACK_LAMBDA {
      if (K(params)[0] != 0) Twist(q, K(params)[1], K(params)[2]);
      return kNoError;
    });
  }
};

struct Arc3D {
  template <class T>
  KALEIDON_PACK_INLINE static ErrorCode Map(_3DTFilterParams& params, T p[3]) {
    return Framed(params, p, [&](T* q) KALEIDON_PACK_LAMBDA {
      T phi;
      return PolarBend(params, q, phi);
    });
  }
};

struct Screw3D {
  template <class T>
  KALEIDON_PACK_INLINE static ErrorCode Map(_3DTFilterParams& params, T p[3]) {
    return Framed(
        params, p,
        [&](T* q) KALEIDON_PACK_LAMBDA {
          T phi;
          if (const ErrorCode result = PolarBend(params, q, phi)) return result;
          q[Z] = q[Z] - phi / kTwoPi * K(params)[4];
          return kNoError;
        },
        [&](T* q) KALEIDON_PACK_LAMBDA {
          if (K(params)[6] != 0) Twist(q, params.extraTypeConstants[0], params.extraTypeConstants[1]);
        });
  }
};

// The host's point distance from the origin.
Real DistanceFromCentre(const double p[3]) {
  const Real squared = p[X] * p[X] + p[Y] * p[Y];
  return squared < 1e300 && squared > 1e-300 ? std::sqrt(squared) : std::hypot(p[X], p[Y]);
}
// A pack takes the square roots together where every square lies in the plain root's range, else
// goes lane by lane.
template <class V>
KALEIDON_PACK_INLINE BasicPack<V> DistanceFromCentre(const BasicPack<V> p[3]) {
  const BasicPack<V> squared = p[X] * p[X] + p[Y] * p[Y];
  const BasicPackBits<V> below = squared < 1e300, above = 1e-300 < squared;
  if (All(Both(below, above)))
    return Sqrt(squared);
  return EachLane<BasicPack<V>>([&](int l) KALEIDON_PACK_LAMBDA {
    const double q[2] = {Lane(p[X], l), Lane(p[Y], l)};
    return DistanceFromCentre(q);
  });
}

struct Twirl3D {
  template <class T>
  KALEIDON_PACK_INLINE static ErrorCode Map(_3DTFilterParams& params, T p[3]) {
    return Framed(params, p, [&](T* q) KALEIDON_PACK_LAMBDA {
      const Real k0 = K(params)[0];
      T turn{};
      if (params.halfDiagonal != 0) turn = DistanceFromCentre(q) * K(params)[1];
      TurnInPlane(q, T(turn - k0));
      return kNoError;
    });
  }
};

// Parity of a2 rounded half away from zero, taken in floating point so that no amount can
// overflow an integer.
bool RoundsToOdd(Real a) {
  const Real n = a > 0 ? std::floor(a + 0.5) : std::ceil(a - 0.5);
  return std::fmod(n, 2) != 0;
}

struct WaveTwirl3D {
  template <class T>
  KALEIDON_PACK_INLINE static ErrorCode Map(_3DTFilterParams& params, T p[3]) {
    return Framed(params, p, [&](T* q) KALEIDON_PACK_LAMBDA {
      const double* k = K(params);
      T u{};
      if (params.halfDiagonal != 0) u = Cosine(T(DistanceFromCentre(q) * k[1])) * k[2];
      TurnInPlane(q, T(u - k[0]));
      return kNoError;
    });
  }
};

// Displacements of the two wave types: the vertical one along x, K0 / 2 * sin(a2 2 pi x / width)
// as K2 * sin(x * K1), the horizontal one along y, K4 / 2 * sin(a4 2 pi y / height) as
// K6 * sin(y * K5).
template <class T>
KALEIDON_PACK_INLINE T WaveAlongX(const _3DTFilterParams& params, const T& x) {
  return params.boundsWidth != 0 ? T(K(params)[2] * Sine(T(x * K(params)[1]))) : T{};
}
template <class T>
KALEIDON_PACK_INLINE T WaveAlongY(const _3DTFilterParams& params, const T& y) {
  return params.boundsHeight != 0 ? T(K(params)[6] * Sine(T(y * K(params)[5]))) : T{};
}

// Which displacements a wave map applies.
enum WaveAxes { kAlongX = 1, kAlongY = 2 };

template <int kAxes>
struct WaveHV3D {
  template <class T>
  KALEIDON_PACK_INLINE static ErrorCode Map(_3DTFilterParams& params, T p[3]) {
    return Framed(params, p, [&](T* q) KALEIDON_PACK_LAMBDA {
      const T y = q[Y];
      if (kAxes & kAlongX) q[Y] = q[Y] + WaveAlongX(params, q[X]);
      if (kAxes & kAlongY) q[X] = q[X] - WaveAlongY(params, y);
      return kNoError;
    });
  }
};

template <int kAxes>
struct WaveZ3D {
  template <class T>
  KALEIDON_PACK_INLINE static ErrorCode Map(_3DTFilterParams& params, T p[3]) {
    return Framed(params, p, [&](T* q) KALEIDON_PACK_LAMBDA {
      if (kAxes & kAlongX) q[Z] = q[Z] + WaveAlongX(params, q[X]);
      if (kAxes & kAlongY) q[Z] = q[Z] + WaveAlongY(params, q[Y]);
      return kNoError;
    });
  }
};

struct WaveR3D {
  template <class T>
  KALEIDON_PACK_INLINE static ErrorCode Map(_3DTFilterParams& params, T p[3]) {
    const T rho = DistanceFromCentre(p);
    return Framed(params, p, [&](T* q) KALEIDON_PACK_LAMBDA {
      const double* k = K(params);
      if (k[1] != 0) q[Z] = q[Z] + k[3] * Cosine(T(rho * k[2] - k[4]));
      return kNoError;
    });
  }
};

// The one-point form of a map type, and its many-point forms: packs of eight, the rest one by one,
// as are the points of a pack that fails.
template <class M>
ErrorCode MapPoint(_3DTFilterParams& params, double p[3]) {
  return M::Map(params, p);
}
// A point the map fails on is left no number.
template <class M>
KALEIDON_PACK_INLINE void MapOrMark(_3DTFilterParams& params, double& x, double& y, double& z) {
  double p[3] = {x, y, 0};
  if (M::Map(params, p) != kNoError) p[X] = std::numeric_limits<double>::quiet_NaN();
  x = p[X];
  y = p[Y];
  z = p[Z];
}
template <class P, class M>
KALEIDON_PACK_INLINE void MapPacks(_3DTFilterParams& params, double* x, double* y, double* z, int32_t count) {
  int32_t i = 0;
  for (; i + kPackLanes <= count; i += kPackLanes) {
    P q[3] = {LoadPack<P>(x + i), LoadPack<P>(y + i), P{}};
    if (M::Map(params, q) != kNoError) {
      for (int32_t l = i; l < i + kPackLanes; ++l) MapOrMark<M>(params, x[l], y[l], z[l]);
      continue;
    }
    StorePack(q[X], x + i);
    StorePack(q[Y], y + i);
    StorePack(q[Z], z + i);
  }
  for (; i < count; ++i) MapOrMark<M>(params, x[i], y[i], z[i]);
}

// The three arrays lie apart from each other and from the record, so that the record's constants
// stay in registers across the packs rather than being read again after every store.
// The many-point form in packs of two-lane halves, which every processor runs...
template <class M>
[[gnu::flatten]] void MapMany(_3DTFilterParams& params, double* __restrict x, double* __restrict y,
                              double* __restrict z, int32_t count) {
  MapPacks<Pack, M>(params, x, y, z, count);
}

// ... and in wide packs on processors with AVX2 (Many3DMapOf takes one or the other by
// ManyMapForm). Without FMA: a fused multiply-add rounds once where the one-point map rounds twice.
template <class M>
[[KALEIDON_WIDE_PACK_CODE]] void MapManyWide(_3DTFilterParams& params, double* __restrict x,
                                             double* __restrict y, double* __restrict z, int32_t count) {
  MapPacks<WidePack, M>(params, x, y, z, count);
}

// ... and in full packs, a pack in one vector, on processors with AVX-512.
template <class M>
[[KALEIDON_FULL_PACK_CODE]] void MapManyFull(
    _3DTFilterParams& params, double* __restrict x, double* __restrict y, double* __restrict z, int32_t count) {
  MapPacks<FullPack, M>(params, x, y, z, count);
}


// A sphere of radius K1: longitude x1 / K1 and latitude y1 / K1, both as products with K3 = 1 / K1.
struct Sphere3D {
  template <class T>
  KALEIDON_PACK_INLINE static ErrorCode Map(_3DTFilterParams& params, T p[3]) {
    return Framed(params, p, [&](T* q) KALEIDON_PACK_LAMBDA {
      const double* k = K(params);
      const Real radius = k[1];
      const T x1 = q[X] * params.extraTypeConstants[0];
      T lambda{};
      if (k[5] != 0) lambda = x1 * k[3];
      const T y1 = q[Y] * params.extraTypeConstants[1] + k[4];
      // The latitude's cosine is the circle's share of the radius: taken with its sine, it waits
      // for no square root.
      T s{}, c{}, sine, cosine;
      if (radius != 0) {
        SinCosPair(T(y1 * k[3]), s, c, lambda, sine, cosine);
        q[Z] = q[Z] + s * k[6];
      } else {
        SinCos(lambda, sine, cosine);
      }
      if (OnCircle(T(s * s))) return PlaceOnCircle(q, sine, cosine, T(Abs(c) * radius));
      if constexpr (kIsPack<T>) {
        return kMapOverflow;
      } else {
        q[X] = 0;
        q[Y] = 0;
        return kNoError;
      }
    });
  }
};

// |y1| within the tube's inner half: a lane that is no number falls on either side, but its sine
// is then no number either, and the pack goes point by point.
bool InnerHalf(Real a, Real lo, Real hi) { return a >= lo && a <= hi; }
template <class V>
KALEIDON_PACK_INLINE BasicPackBits<V> InnerHalf(const BasicPack<V>& a, Real lo, Real hi) {
  const BasicPackBits<V> below = a < lo, above = a > hi;
  return Neither(below, above);
}

// Torus and spiral: a ring of radius Ry (K1) around a tube of radius Rx (K3), the angles around
// them x1 / Ry and y1 / Rx as products with K0 = 1 / Ry and K2 = 1 / Rx. The spiral adds the tube
// height s * Rx and climbs K6 per turn around the ring.
template <bool kSpiral>
struct Ring3D {
  template <class T>
  KALEIDON_PACK_INLINE static ErrorCode Map(_3DTFilterParams& params, T p[3]) {
    return Framed(params, p, [&](T* q) KALEIDON_PACK_LAMBDA {
      const double* k = K(params);
      const Real ry = k[1], rx = k[3];
      const T x1 = q[X] * params.extraTypeConstants[0];
      const T y1 = q[Y] * params.extraTypeConstants[1] + k[4];
      T lambda{};
      if (k[5] != 0) lambda = x1 * k[0];
      const Real outerLimit = kPi * rx / 2, innerLimit = 3 * kPi * rx / 2;
      const auto inner = InnerHalf(Abs(y1), outerLimit, innerLimit);
      // The tube angle's sine and cosine: the height on the tube and, with no square root, the
      // tube's share of the distance from the ring; taken with the ring angle's, which places the
      // point on its circle.
      T s{}, c{}, sine, cosine;
      if (rx != 0) {
        // Either side's angle is its distance times K2: the one product of the side taken.
        SinCosPair(T(Select(inner, T(Select(y1 > 0.0, kPi * rx, -kPi * rx) - y1), y1) * k[2]), s, c, lambda, sine,
                   cosine);
        q[Z] = q[Z] + s * (kSpiral ? rx : k[6]);
      } else {
        SinCos(lambda, sine, cosine);
      }
      if (kSpiral && k[5] != 0) q[Z] = q[Z] - x1 / k[5] * k[6];
      const T squared = s * s;
      if (OnCircle(squared)) {
        const T tube = rx * Abs(c);
        return PlaceOnCircle(q, sine, cosine, Select(inner, T(ry - tube), T(ry + tube)));
      }
      if constexpr (kIsPack<T>) {
        return kMapOverflow;
      } else if (squared == 1) {
        q[X] = cosine * ry;
        q[Y] = sine * ry;
      } else {
        q[X] = 0;
        q[Y] = 0;
      }
      return kNoError;
    });
  }
};

struct Cylinder3D {
  template <class T>
  KALEIDON_PACK_INLINE static ErrorCode Map(_3DTFilterParams& params, T p[3]) {
    return Framed(params, p, [&](T* q) KALEIDON_PACK_LAMBDA {
      T theta;
      if (!BendAngle(params, q[X], theta)) return kMapOverflow;
      const T phi = kHalfPi - theta, y = q[Y];
      const Real scale = K(params)[2];
      T sine, cosine;
      SinCos(phi, sine, cosine);
      q[X] = cosine * y;
      q[Y] = sine * y;
      if (scale != 1) q[Y] = q[Y] * scale;
      return kNoError;
    });
  }
};

// ---- Set-ups ----

void Install(_3DTFilterParams& params, PointMap3DFn map, bool aboutOrigin) {
  params.pointMap = map;
  params.mappingCentre = params.boundsCentre;
  if (aboutOrigin) {
    params.mappingCentre.h += params.originOffset.h;
    params.mappingCentre.v += params.originOffset.v;
  }
}

// Before the deformation only the input rotation applies, about the bounds centre.
bool InstallStageZero(_3DTFilterParams& params) {
  if (params.stage != 0) return false;
  Install(params, MapPoint<Rotate3D>, false);
  return true;
}

// The larger of 5 % of the width and the height: the radius scale of the arc and screw.
Real ArcScale(const _3DTFilterParams& params) {
  return std::fmax(0.05 * params.boundsWidth, params.boundsHeight);
}

// K0 = rad(a1); K1 = K0, negated when the origin lies above the centre; K3 = K1 / width, the bend
// per unit of x.
void SetBendAngle(_3DTFilterParams& params) {
  double* k = params.typeConstants;
  k[0] = Rad(params.styleParams[0]);
  k[1] = params.originOffset.v > 0 ? -k[0] : k[0];
  k[3] = k[1] / params.boundsWidth;
}

// The slope and offset of a twist by `angle` across the width (none across a zero width).
void SetTwistFactors(const _3DTFilterParams& params, Real angle, double& slope, double& offset) {
  const bool wide = params.boundsWidth != 0;
  slope = wide ? angle / params.boundsWidth : 0;
  offset = wide ? 0.5 * angle : 0;
}

// `factor` / `extent`, 0 for a zero extent (where the map takes no such step).
Real PerUnit(Real factor, Real extent) { return extent != 0 ? factor / extent : 0; }

// K2: the radius growth per turn, a2 negated when the origin lies right of the centre.
void SetRadiusGrowth(_3DTFilterParams& params) {
  const Real a2 = params.originOffset.h > 0 ? -params.styleParams[1] : params.styleParams[1];
  params.typeConstants[2] = a2 / 100 * ArcScale(params);
}

ErrorCode Rotate3DSetup(_3DTFilterParams& params) {
  Install(params, MapPoint<Rotate3D>, true);
  return kNoError;
}

ErrorCode Twist3DSetup(_3DTFilterParams& params) {
  if (InstallStageZero(params)) return kNoError;
  double* k = params.typeConstants;
  k[0] = Rad(params.styleParams[0]);
  SetTwistFactors(params, k[0], k[1], k[2]);
  Install(params, MapPoint<Twist3D>, true);
  return kNoError;
}

ErrorCode Arc3DSetup(_3DTFilterParams& params) {
  if (InstallStageZero(params)) return kNoError;
  SetBendAngle(params);
  SetRadiusGrowth(params);
  Install(params, MapPoint<Arc3D>, true);
  return kNoError;
}

ErrorCode Screw3DSetup(_3DTFilterParams& params) {
  if (InstallStageZero(params)) return kNoError;
  double* k = params.typeConstants;
  SetBendAngle(params);
  SetRadiusGrowth(params);
  k[4] = params.styleParams[2] / 100 * ArcScale(params);
  k[6] = Rad(params.styleParams[3]);
  SetTwistFactors(params, k[6], params.extraTypeConstants[0], params.extraTypeConstants[1]);
  Install(params, MapPoint<Screw3D>, true);
  return kNoError;
}

ErrorCode Twirl3DSetup(_3DTFilterParams& params) {
  if (InstallStageZero(params)) return kNoError;
  double* k = params.typeConstants;
  const Real cycles = params.styleParams[1];
  k[0] = Rad(params.styleParams[0]);
  if (cycles == 1) {
    k[1] = PerUnit(k[0], params.halfDiagonal);  // the turn per unit of distance
    Install(params, MapPoint<Twirl3D>, true);
  } else {
    k[0] *= 0.5;
    // The wave's phase per unit of distance, and its amplitude, negated for odd rounded cycles.
    k[1] = PerUnit(cycles * 0.5 * kTwoPi, params.halfDiagonal);
    k[2] = RoundsToOdd(cycles) ? -k[0] : k[0];
    Install(params, MapPoint<WaveTwirl3D>, true);
  }
  return kNoError;
}

// WaveHV and WaveZ: K0 the amplitude along x, K4 along y; the map by which of them are zero.
ErrorCode SetupWave(_3DTFilterParams& params, PointMap3DFn alongX, PointMap3DFn alongY,
                    PointMap3DFn both) {
  if (InstallStageZero(params)) return kNoError;
  double* k = params.typeConstants;
  const Real width = params.boundsWidth, height = params.boundsHeight;
  const double* a = params.styleParams;
  k[0] = a[0] / 100 * (width != 0 ? width : height);
  k[4] = a[2] / 100 * (height != 0 ? height : width);
  k[1] = PerUnit(a[1] * kTwoPi, width);
  k[2] = k[0] / 2;
  k[5] = PerUnit(a[3] * kTwoPi, height);
  k[6] = k[4] / 2;
  Install(params, k[4] == 0 ? alongX : k[0] == 0 ? alongY : both, true);
  return kNoError;
}

ErrorCode WaveHV3DSetup(_3DTFilterParams& params) {
  return SetupWave(params, MapPoint<WaveHV3D<kAlongX>>, MapPoint<WaveHV3D<kAlongY>>,
                   MapPoint<WaveHV3D<kAlongX | kAlongY>>);
}

ErrorCode WaveZ3DSetup(_3DTFilterParams& params) {
  return SetupWave(params, MapPoint<WaveZ3D<kAlongX>>, MapPoint<WaveZ3D<kAlongY>>,
                   MapPoint<WaveZ3D<kAlongX | kAlongY>>);
}

ErrorCode WaveR3DSetup(_3DTFilterParams& params) {
  if (InstallStageZero(params)) return kNoError;
  double* k = params.typeConstants;
  k[1] = params.halfDiagonal;
  k[0] = params.styleParams[0] / 100 * params.halfDiagonal;
  k[4] = Rad(params.styleParams[2]);
  k[2] = PerUnit(params.styleParams[1] * kTwoPi, k[1]);
  k[3] = k[0] / 2;
  Install(params, MapPoint<WaveR3D>, true);
  return kNoError;
}

// A factor per unit of width or height, unbounded for a zero extent.
Real PerExtent(Real value, Real extent) { return extent != 0 ? value / extent : kRealMax; }

ErrorCode Sphere3DSetup(_3DTFilterParams& params) {
  if (InstallStageZero(params)) return kNoError;
  double* k = params.typeConstants;
  const double* a = params.styleParams;
  k[0] = Rad(a[0]);
  k[2] = Rad(a[1]);
  const Real south = Rad(a[2]);
  const Real radius = k[1] = Math().pointDistance(params.originOffset, {0, 0});
  params.extraTypeConstants[1] = PerExtent(radius * (south + k[2]), params.boundsHeight);
  k[5] = kTwoPi * radius;
  params.extraTypeConstants[0] = PerExtent(radius * k[0], params.boundsWidth);
  k[4] = (radius * k[2] - radius * south) * 0.5;
  k[6] = a[3] / 100 * radius;
  k[3] = PerUnit(1, radius);
  Install(params, MapPoint<Sphere3D>, false);
  return radius == 0 ? kSetupZeroRadius : kNoError;
}

// Torus and spiral: ring radius Ry = |OY| (K1), tube radius Rx = |OX| (K3).
ErrorCode SetupRing(_3DTFilterParams& params, PointMap3DFn map, Real climbFactor) {
  if (InstallStageZero(params)) return kNoError;
  double* k = params.typeConstants;
  const double* a = params.styleParams;
  const Real ringAngle = Rad(a[0]), tubeAngle = Rad(a[1]);
  const Real shift = Rad(a[2]);
  const Real ry = k[1] = std::fabs(params.originOffset.v);
  const Real rx = k[3] = std::fabs(params.originOffset.h);
  params.extraTypeConstants[1] = PerExtent(rx * tubeAngle, params.boundsHeight);
  k[5] = kTwoPi * ry;
  params.extraTypeConstants[0] = PerExtent(ry * ringAngle, params.boundsWidth);
  k[4] = rx * shift;
  k[6] = climbFactor * rx * a[3] / 100;
  k[0] = PerUnit(1, ry);
  k[2] = PerUnit(1, rx);
  Install(params, map, false);
  return rx == 0 || ry == 0 ? kSetupZeroRadius : kNoError;
}

ErrorCode Torus3DSetup(_3DTFilterParams& params) {
  return SetupRing(params, MapPoint<Ring3D<false>>, 1);
}

ErrorCode Spiral3DSetup(_3DTFilterParams& params) {
  return SetupRing(params, MapPoint<Ring3D<true>>, 2);
}

ErrorCode Cylinder3DSetup(_3DTFilterParams& params) {
  if (InstallStageZero(params)) return kNoError;
  SetBendAngle(params);
  params.typeConstants[2] = params.styleParams[1] / 100;
  Install(params, MapPoint<Cylinder3D>, true);
  return kNoError;
}

constexpr Mapping3DSetupFn kSetups[k3DStyleCount] = {
    Rotate3DSetup, Twist3DSetup,  Arc3DSetup,    Screw3DSetup,  Twirl3DSetup,  WaveHV3DSetup,
    WaveZ3DSetup,  WaveR3DSetup,  Sphere3DSetup, Torus3DSetup,  Spiral3DSetup, Cylinder3DSetup,
};

// A map type's one-point form and its narrow and wide many-point forms.
struct ManyForms {
  PointMap3DFn one;
  Many3DMapFn narrow, wide, full;
};
template <class M>
constexpr ManyForms kManyForm{MapPoint<M>, MapMany<M>, MapManyWide<M>, MapManyFull<M>};
constexpr ManyForms kManyForms[] = {
    kManyForm<Rotate3D>,          kManyForm<Twist3D>,           kManyForm<Twirl3D>,
    kManyForm<WaveTwirl3D>,       kManyForm<WaveHV3D<kAlongX>>, kManyForm<WaveHV3D<kAlongY>>,
    kManyForm<WaveHV3D<kAlongX | kAlongY>>, kManyForm<WaveZ3D<kAlongX>>, kManyForm<WaveZ3D<kAlongY>>,
    kManyForm<WaveZ3D<kAlongX | kAlongY>>,  kManyForm<WaveR3D>,           kManyForm<Arc3D>,
    kManyForm<Screw3D>,           kManyForm<Sphere3D>,          kManyForm<Ring3D<false>>,
    kManyForm<Ring3D<true>>,      kManyForm<Cylinder3D>,
};

}  // namespace

Mapping3DSetupFn Mapping3DSetupOf(int16_t type) {
  return type >= 0 && type < k3DStyleCount ? kSetups[type] : Rotate3DSetup;
}

Many3DMapFn Many3DMapOf(PointMap3DFn map) {
  for (const ManyForms& forms : kManyForms)
    if (forms.one == map) return ManyMapForm(forms.narrow, forms.wide, forms.full);
  return nullptr;
}

}  // namespace kaleidon
