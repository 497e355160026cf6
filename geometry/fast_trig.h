// Sine, cosine and arc sine for the maps' per-point work, on one value or on a pack of values. The
// standard library's pair switches the rounding mode on every call, which made trigonometry most of
// a drag step; these reduce the argument by pi/2 in three parts and evaluate the classic minimax
// kernels on [-pi/4, pi/4], within about one ulp of the exact value. Arguments beyond 2^19 pi/2,
// and those that are no number, go to the standard library.
//
// A pack holds kPackLanes values side by side, for a map run over many points at once: every
// operation works lane by lane and gives each lane the very bits the one-value form gives, so a
// point comes out the same mapped in a pack or alone. One point's steps depend on each other and
// would leave the processor waiting; the lanes' interleave, and choices are made with masks where
// a branch on a point's value would be mispredicted.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>

namespace kaleidon {

// A curve's eight samples fill one pack.
constexpr int kPackLanes = 8;

// Halves of two lanes each, the width every x86-64 processor handles in one instruction.
using PackHalf = double __attribute__((vector_size(2 * sizeof(double))));
using PackHalfBits = int64_t __attribute__((vector_size(2 * sizeof(int64_t))));
constexpr int kPackHalves = kPackLanes / 2;
struct Pack {
  PackHalf h[kPackHalves];
};
// Bits per lane: a comparison's mask (all set where it holds) or small integers.
struct PackBits {
  PackHalfBits h[kPackHalves];
};

inline double Lane(const Pack& a, int l) { return a.h[l / 2][l % 2]; }
inline void SetLane(Pack& a, int l, double v) { a.h[l / 2][l % 2] = v; }
inline PackHalf Broadcast(double a) { return PackHalf{a, a}; }
inline const PackHalf& Half(const Pack& a, int k) { return a.h[k]; }
inline PackHalf Half(double a, int) { return Broadcast(a); }
template <class F>
inline Pack EachHalf(F f) {
  Pack r;
  for (int k = 0; k < kPackHalves; ++k) r.h[k] = f(k);
  return r;
}
template <class F>
inline PackBits EachHalfBits(F f) {
  PackBits r;
  for (int k = 0; k < kPackHalves; ++k) r.h[k] = f(k);
  return r;
}
template <class F>
inline Pack EachLane(F f) {
  Pack r;
  for (int l = 0; l < kPackLanes; ++l) SetLane(r, l, f(l));
  return r;
}

template <class A, class B>
concept PackOperands = (std::same_as<A, Pack> && (std::same_as<B, Pack> || std::same_as<B, double>)) ||
                       (std::same_as<A, double> && std::same_as<B, Pack>);
#define KALEIDON_PACK_OPERATOR(op)                                                   \
  template <class A, class B>                                                      \
    requires PackOperands<A, B>                                                    \
  inline Pack operator op(const A& a, const B& b) {                                \
    return EachHalf([&](int k) { return Half(a, k) op Half(b, k); });              \
  }
KALEIDON_PACK_OPERATOR(+)
KALEIDON_PACK_OPERATOR(-)
KALEIDON_PACK_OPERATOR(*)
KALEIDON_PACK_OPERATOR(/)
#undef KALEIDON_PACK_OPERATOR
#define KALEIDON_PACK_COMPARISON(op)                                                 \
  template <class A, class B>                                                      \
    requires PackOperands<A, B>                                                    \
  inline PackBits operator op(const A& a, const B& b) {                            \
    return EachHalfBits([&](int k) { return Half(a, k) op Half(b, k); });          \
  }
KALEIDON_PACK_COMPARISON(<)
KALEIDON_PACK_COMPARISON(>)
#undef KALEIDON_PACK_COMPARISON
inline Pack operator-(const Pack& a) { return EachHalf([&](int k) { return -a.h[k]; }); }
inline Pack& operator+=(Pack& a, const Pack& b) { return a = a + b; }

// The same steps on one value or a pack: the choice of a or b where `take` holds, |a|, std::min,
// std::clamp and the square root.
inline double Select(bool take, double a, double b) { return take ? a : b; }
inline PackHalf Select(PackHalfBits take, PackHalf a, PackHalf b) {
  return reinterpret_cast<PackHalf>((reinterpret_cast<PackHalfBits>(a) & take) | (reinterpret_cast<PackHalfBits>(b) & ~take));
}
template <class A>
  requires std::same_as<A, Pack> || std::same_as<A, double>
inline Pack Select(const PackBits& take, const A& a, const Pack& b) {
  return EachHalf([&](int k) { return Select(take.h[k], Half(a, k), b.h[k]); });
}
inline Pack Select(const PackBits& take, double a, double b) {
  return EachHalf([&](int k) { return Select(take.h[k], Broadcast(a), Broadcast(b)); });
}
// Whether a comparison holds in every lane.
inline bool All(const PackBits& a) {
  PackHalfBits all = a.h[0];
  for (int k = 1; k < kPackHalves; ++k) all &= a.h[k];
  return (all[0] & all[1]) != 0;
}
inline double Abs(double a) { return std::fabs(a); }
inline Pack Abs(const Pack& a) {
  const PackHalfBits noSign{INT64_MAX, INT64_MAX};
  return EachHalf([&](int k) { return reinterpret_cast<PackHalf>(reinterpret_cast<PackHalfBits>(a.h[k]) & noSign); });
}
inline double Min(double a, double b) { return std::min(a, b); }
inline Pack Min(const Pack& a, double b) { return Select(b < a, b, a); }
inline double Clamp(double v, double lo, double hi) { return std::clamp(v, lo, hi); }
inline Pack Clamp(const Pack& v, double lo, double hi) { return Select(v < lo, lo, Select(hi < v, hi, v)); }
inline double Sqrt(double a) { return std::sqrt(a); }
inline Pack Sqrt(const Pack& a) { return EachLane([&](int l) { return std::sqrt(Lane(a, l)); }); }

namespace fast_trig_detail {

constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 as 33 + 33 + 53 bits: n times either of the first two parts is exact for |n| < 2^20.
constexpr double kPio2Head = 1.57079632673412561417e+00;
constexpr double kPio2Mid = 6.07710050630396597660e-11;
constexpr double kPio2Tail = 2.02226624879595063154e-21;
constexpr double kReducedLimit = 8.23549e5;  // about 2^19 pi/2
// Adding and taking away 1.5 * 2^52 rounds to the nearest integer in the current rounding mode.
constexpr double kRoundingShift = 6755399441055744.0;

template <class T>
inline T SinKernel(T r) {
  const T z = r * r;
  const T p = 8.33333333332248946124e-03 +
                   z * (-1.98412698298579493134e-04 +
                        z * (2.75573137070700676789e-06 + z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)));
  return r + z * r * (-1.66666666666666324348e-01 + z * p);
}

template <class T>
inline T CosKernel(T r) {
  const T z = r * r;
  const T p =
      z * (4.16666666666666019037e-02 +
           z * (-1.38888888888741095749e-03 +
                z * (2.48015872894767294178e-05 +
                     z * (-2.75573143513906633035e-07 + z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
  const T half = 0.5 * z, w = 1.0 - half;
  return w + (((1.0 - w) - half) + z * p);
}

// x = r + quadrant * pi/2 with |r| <= about pi/4.
inline double Reduce(double x, int& quadrant) {
  const double n = (x * kTwoOverPi + kRoundingShift) - kRoundingShift;
  quadrant = static_cast<int>(static_cast<int64_t>(n) & 3);
  return ((x - n * kPio2Head) - n * kPio2Mid) - n * kPio2Tail;
}

// The arc sine's rational kernel: asin(x) = x + x R(x^2) for |x| < 0.5, and
// pi/2 - 2 (s + s R(z)) with z = (1 - |x|) / 2 and s = sqrt(z) above.
constexpr double kAsinP[6] = {1.66666666666666657415e-01, -3.25565818622400915405e-01, 2.01212532134862925881e-01,
                              -4.00555345006794114027e-02, 7.91534994289814532176e-04, 3.47933107596021167570e-05};
constexpr double kAsinQ[4] = {-2.40339491173441421878e+00, 2.02094576023350569471e+00, -6.88283971605453293030e-01,
                              7.70381505559019352791e-02};
constexpr double kHalfPiHi = 1.57079632679489655800e+00;
constexpr double kHalfPiLo = 6.12323399573676603587e-17;

// Lanes whose argument lies beyond the reduction, or is no number, go one by one.
inline bool AllReducible(const Pack& x) { return All(Abs(x) < kReducedLimit); }

inline Pack Reduce(const Pack& x, PackBits& quadrant) {
  const Pack n = (x * kTwoOverPi + kRoundingShift) - kRoundingShift;
  quadrant = EachHalfBits([&](int k) { return __builtin_convertvector(n.h[k], PackHalfBits) & 3; });
  return ((x - n * kPio2Head) - n * kPio2Mid) - n * kPio2Tail;
}

// Per lane the kernel and sign the one-value sine (cosine: a quarter turn on) takes.
inline PackHalf SelectKernel(PackHalf s, PackHalf c, PackHalfBits quadrant) {
  const PackHalfBits takeCosine = PackHalfBits{0, 0} - (quadrant & 1);
  const PackHalfBits negate = (quadrant & 2) << 62;
  return reinterpret_cast<PackHalf>(((reinterpret_cast<PackHalfBits>(c) & takeCosine) |
                                     (reinterpret_cast<PackHalfBits>(s) & ~takeCosine)) ^ negate);
}
inline Pack SelectKernel(const Pack& r, const PackBits& quadrant, bool cosine) {
  const int64_t turn = cosine ? 1 : 0;
  // Near points, as a curve's samples are, mostly share their quadrant: one kernel does then.
  const int64_t q = quadrant.h[0][0];
  bool shared = true;
  for (int k = 0; k < kPackHalves; ++k) shared = shared && quadrant.h[k][0] == q && quadrant.h[k][1] == q;
  if (shared) {
    const Pack v = (q + turn) & 1 ? CosKernel(r) : SinKernel(r);
    return (q + turn) & 2 ? -v : v;
  }
  const Pack s = SinKernel(r), c = CosKernel(r);
  return EachHalf([&](int k) { return SelectKernel(s.h[k], c.h[k], quadrant.h[k] + turn); });
}

}  // namespace fast_trig_detail

inline void SineCosine(double x, double& sine, double& cosine) {
  using namespace fast_trig_detail;
  if (!(std::fabs(x) < kReducedLimit)) {
    sine = std::sin(x);
    cosine = std::cos(x);
    return;
  }
  int quadrant = 0;
  const double r = Reduce(x, quadrant);
  const double s = SinKernel(r), c = CosKernel(r);
  switch (quadrant) {
    case 0: sine = s, cosine = c; break;
    case 1: sine = c, cosine = -s; break;
    case 2: sine = -s, cosine = -c; break;
    default: sine = -c, cosine = s; break;
  }
}

inline double Sine(double x) {
  using namespace fast_trig_detail;
  if (!(std::fabs(x) < kReducedLimit)) return std::sin(x);
  int quadrant = 0;
  const double r = Reduce(x, quadrant);
  const double v = quadrant & 1 ? CosKernel(r) : SinKernel(r);
  return quadrant & 2 ? -v : v;
}

inline double Cosine(double x) {
  using namespace fast_trig_detail;
  if (!(std::fabs(x) < kReducedLimit)) return std::cos(x);
  int quadrant = 0;
  const double r = Reduce(x, quadrant);
  const double v = quadrant & 1 ? SinKernel(r) : CosKernel(r);
  return (quadrant + 1) & 2 ? -v : v;
}

inline Pack Sine(const Pack& x) {
  using namespace fast_trig_detail;
  if (!AllReducible(x)) return EachLane([&](int l) { return Sine(Lane(x, l)); });
  PackBits quadrant;
  const Pack r = Reduce(x, quadrant);
  return SelectKernel(r, quadrant, false);
}

inline void SineCosine(const Pack& x, Pack& sine, Pack& cosine) {
  using namespace fast_trig_detail;
  if (!AllReducible(x)) {
    for (int l = 0; l < kPackLanes; ++l) {
      double s, c;
      SineCosine(Lane(x, l), s, c);
      SetLane(sine, l, s);
      SetLane(cosine, l, c);
    }
    return;
  }
  PackBits quadrant;
  const Pack r = Reduce(x, quadrant);
  sine = SelectKernel(r, quadrant, false);
  cosine = SelectKernel(r, quadrant, true);
}

inline Pack Cosine(const Pack& x) {
  using namespace fast_trig_detail;
  if (!AllReducible(x)) return EachLane([&](int l) { return Cosine(Lane(x, l)); });
  PackBits quadrant;
  const Pack r = Reduce(x, quadrant);
  return SelectKernel(r, quadrant, true);
}

// Arc sine on [-1, 1] within a few ulps of the exact value (outside it no number, as the standard
// library's): a rational kernel, one evaluation for either half of the range.
template <class T>
inline T Asin(T x) {
  using namespace fast_trig_detail;
  const T a = Abs(x);
  const auto near = a < 0.5;
  const T z = Select(near, x * x, (1.0 - a) * 0.5);
  const T p = z * (kAsinP[0] + z * (kAsinP[1] + z * (kAsinP[2] + z * (kAsinP[3] + z * (kAsinP[4] + z * kAsinP[5])))));
  const T q = 1.0 + z * (kAsinQ[0] + z * (kAsinQ[1] + z * (kAsinQ[2] + z * kAsinQ[3])));
  const T r = p / q;
  const T s = Sqrt(z);
  const T y = Select(near, a + a * r, kHalfPiHi - (2.0 * (s + s * r) - kHalfPiLo));
  return Select(x < 0.0, -y, y);
}

template <class T>
inline T Acos(T x) {
  return fast_trig_detail::kHalfPiHi - Asin(x);
}

}  // namespace kaleidon
