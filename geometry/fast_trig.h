// Sine, cosine and arc sine for the maps' per-point work, on one value or on a pack of values. The
// standard library's pair switches the rounding mode on every call, which made trigonometry most of
// a drag step; these reduce the argument by pi/2 in three parts and evaluate the classic minimax
// kernels on [-pi/4, pi/4], within about one ulp of the exact value. Arguments beyond 2^19 pi/2,
// and those that are no number, go to the standard library. Every polynomial is evaluated in pairs
// of terms (Estrin's scheme), not one term after another: a map's steps wait on each other, and
// this halves the longest chain of them, at the same accuracy.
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
#include <cstring>
#include <type_traits>

// A wide or full pack's halves pass between its operations by value. The operations are templates
// for every width, not built for AVX2 or AVX-512 themselves, so the compiler warns that a call of
// one would pass them otherwise than code built for those does (at the end of the translation
// unit, where it emits the instantiations). None is ever called: each is inlined
// (KALEIDON_PACK_INLINE, which fails the build where it cannot be) into the wide and full maps'
// code (axis_maps.h), and the few helpers built for AVX2 or AVX-512 take and give their vectors
// through references.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace kaleidon {

// Whatever works on packs is inlined where it is used, also into code built for another instruction
// set (the wide maps'), where the compiler inlines only functions marked so.
#define KALEIDON_PACK_INLINE [[gnu::always_inline]] inline
#define KALEIDON_PACK_LAMBDA __attribute__((always_inline))

// The vector forms by processor. Every x86-64 processor runs two-lane vectors (SSE2); those with
// AVX2 run four lanes in one instruction and those with AVX-512 eight, in functions built for them
// (KALEIDON_WIDE_PACK_CODE, KALEIDON_FULL_PACK_CODE) and taken at run time. Other processors run
// two-lane halves through the compiler's generic vector operations alone (on aarch64, its NEON
// registers), and their wide and full forms are the narrow one. The build turns contraction off on
// every processor (CMakeLists.txt): a fused multiply-add, which AVX-512 and aarch64 have, rounds
// once where the one-point maps round twice, and the lanes would no longer give their bits.
#if defined(__x86_64__)
#define KALEIDON_X86_PACKS 1
#define KALEIDON_WIDE_PACK_TARGET gnu::target("avx2")
#define KALEIDON_FULL_PACK_TARGET gnu::target("avx512f,avx512dq")
#define KALEIDON_WIDE_PACK_CODE KALEIDON_WIDE_PACK_TARGET, gnu::flatten
#define KALEIDON_FULL_PACK_CODE KALEIDON_FULL_PACK_TARGET, gnu::flatten
#else
#define KALEIDON_X86_PACKS 0
#define KALEIDON_WIDE_PACK_CODE gnu::flatten
#define KALEIDON_FULL_PACK_CODE gnu::flatten
#endif

// A curve's eight samples fill one pack.
constexpr int kPackLanes = 8;

// A pack's lanes sit in vector halves of two lanes, the width every x86-64 and aarch64 processor
// handles in one instruction; a wide pack's halves hold four lanes, for processors with AVX2, and a
// full pack's one "half" all eight, for processors with AVX-512 (see axis_maps.h).
using PackHalf = double __attribute__((vector_size(2 * sizeof(double))));
using PackHalfBits = int64_t __attribute__((vector_size(2 * sizeof(int64_t))));
using WidePackHalf = double __attribute__((vector_size(4 * sizeof(double))));
using WidePackHalfBits = int64_t __attribute__((vector_size(4 * sizeof(int64_t))));
using FullPackHalf = double __attribute__((vector_size(kPackLanes * sizeof(double))));
using FullPackHalfBits = int64_t __attribute__((vector_size(kPackLanes * sizeof(int64_t))));

template <class V>
struct HalfBitsOf;
template <>
struct HalfBitsOf<PackHalf> {
  using type = PackHalfBits;
};
template <>
struct HalfBitsOf<WidePackHalf> {
  using type = WidePackHalfBits;
};
template <>
struct HalfBitsOf<FullPackHalf> {
  using type = FullPackHalfBits;
};

template <class V>
struct BasicPack {
  using Half = V;
  using HalfBits = typename HalfBitsOf<V>::type;
  static constexpr int kHalfLanes = sizeof(V) / sizeof(double);
  static constexpr int kHalves = kPackLanes / kHalfLanes;
  V h[kHalves];
};
// Bits per lane: a comparison's mask (all set where it holds) or small integers.
template <class V>
struct BasicPackBits {
  typename HalfBitsOf<V>::type h[BasicPack<V>::kHalves];
};
using Pack = BasicPack<PackHalf>;
using PackBits = BasicPackBits<PackHalf>;
#if KALEIDON_X86_PACKS && !defined(__clang__)
#define KALEIDON_WIDE_PACKS 1
using WidePack = BasicPack<WidePackHalf>;
using FullPack = BasicPack<FullPackHalf>;
#else
// Other processors, and clang, run two-lane packs everywhere: the wide and full forms are the narrow
// one, and the processor's width is never taken (WidestPacks). clang refuses a vector argument of a
// width that the calling function is not built for, even where the call is inlined into code that is.
#define KALEIDON_WIDE_PACKS 0
using WidePack = Pack;
using FullPack = Pack;
#endif
constexpr int kPackHalves = Pack::kHalves;

template <class T>
constexpr bool kIsPack = false;
template <class V>
constexpr bool kIsPack<BasicPack<V>> = true;

template <class V>
KALEIDON_PACK_INLINE double Lane(const BasicPack<V>& a, int l) { return a.h[l / BasicPack<V>::kHalfLanes][l % BasicPack<V>::kHalfLanes]; }
template <class V>
KALEIDON_PACK_INLINE void SetLane(BasicPack<V>& a, int l, double v) { a.h[l / BasicPack<V>::kHalfLanes][l % BasicPack<V>::kHalfLanes] = v; }
template <class V = PackHalf>
KALEIDON_PACK_INLINE V Broadcast(double a) {
  V r;
  for (int j = 0; j < BasicPack<V>::kHalfLanes; ++j) r[j] = a;
  return r;
}
template <class V>
KALEIDON_PACK_INLINE const V& Half(const BasicPack<V>& a, int k) { return a.h[k]; }
// A value stands for every lane: a vector operation takes it as it is.
inline double Half(double a, int) { return a; }
template <class P = Pack, class F>
KALEIDON_PACK_INLINE P EachHalf(F f) {
  P r;
  for (int k = 0; k < P::kHalves; ++k) r.h[k] = f(k);
  return r;
}
template <class P = Pack, class F>
KALEIDON_PACK_INLINE BasicPackBits<typename P::Half> EachHalfBits(F f) {
  BasicPackBits<typename P::Half> r;
  for (int k = 0; k < P::kHalves; ++k) r.h[k] = f(k);
  return r;
}
template <class P = Pack, class F>
KALEIDON_PACK_INLINE P EachLane(F f) {
  P r;
  for (int l = 0; l < kPackLanes; ++l) SetLane(r, l, f(l));
  return r;
}

// Eight consecutive values as a pack, and a pack into them.
template <class P>
KALEIDON_PACK_INLINE P LoadPack(const double* from) {
  return EachHalf<P>([&](int k) KALEIDON_PACK_LAMBDA {
    typename P::Half v;
    std::memcpy(&v, from + P::kHalfLanes * k, sizeof v);
    return v;
  });
}
template <class V>
KALEIDON_PACK_INLINE void StorePack(const BasicPack<V>& a, double* to) {
  for (int k = 0; k < BasicPack<V>::kHalves; ++k) std::memcpy(to + BasicPack<V>::kHalfLanes * k, &a.h[k], sizeof a.h[k]);
}

template <class A, class B>
concept PackOperands = (kIsPack<A> && (std::same_as<B, A> || std::same_as<B, double>)) ||
                       (std::same_as<A, double> && kIsPack<B>);
template <class A, class B>
using PackOf = std::conditional_t<kIsPack<A>, A, B>;
#define KALEIDON_PACK_OPERATOR(op)                                                   \
  template <class A, class B>                                                      \
    requires PackOperands<A, B>                                                    \
  KALEIDON_PACK_INLINE PackOf<A, B> operator op(const A& a, const B& b) {                        \
    return EachHalf<PackOf<A, B>>([&](int k) KALEIDON_PACK_LAMBDA { return Half(a, k) op Half(b, k); }); \
  }
KALEIDON_PACK_OPERATOR(+)
KALEIDON_PACK_OPERATOR(-)
KALEIDON_PACK_OPERATOR(*)
KALEIDON_PACK_OPERATOR(/)
#undef KALEIDON_PACK_OPERATOR
namespace fast_trig_detail {
// Half k of a pack, or a value in every lane.
template <class V, class A>
KALEIDON_PACK_INLINE V HalfAsVector(const A& a, int k) {
  if constexpr (kIsPack<A>) return a.h[k];
  else return Broadcast<V>(a);
}

// The steps on a half that the processor takes in one instruction where it has one, through the
// compiler's generic vector operations elsewhere; both give the same bits. Whether a < b lane by
// lane (ordered, as `<` is: no number compares false), the square root lane by lane (correctly
// rounded, std::sqrt's bits), and the lanes' sign bits (a comparison's masks) as the bits of a
// number, lane l in bit l.
template <class V>
KALEIDON_PACK_INLINE void HalfLess(const V& a, const V& b, typename HalfBitsOf<V>::type& less) { less = a < b; }
template <class V>
KALEIDON_PACK_INLINE void HalfSqrt(const V& a, V& root) {
  for (int j = 0; j < BasicPack<V>::kHalfLanes; ++j) root[j] = std::sqrt(a[j]);
}
template <class Bits>
KALEIDON_PACK_INLINE unsigned HalfLaneBits(const Bits& a) {
  unsigned bits = 0;
  for (int j = 0; j < int(sizeof a / sizeof a[0]); ++j) bits |= unsigned(a[j] < 0) << j;
  return bits;
}
#if KALEIDON_X86_PACKS
KALEIDON_PACK_INLINE void HalfSqrt(const PackHalf& a, PackHalf& root) { root = __builtin_ia32_sqrtpd(a); }
KALEIDON_PACK_INLINE unsigned HalfLaneBits(const PackHalfBits& a) {
  return unsigned(__builtin_ia32_movmskpd(reinterpret_cast<PackHalf>(a)));
}
#endif
#if KALEIDON_WIDE_PACKS
// Wide and full halves are used only in the wide and full maps, flattened into code built for AVX2
// (AVX-512), which inlines these. They are built for it too, so they cannot be inlined into the
// operations above, which are not; out of such code they are calls, and take and give their vectors
// through references, whose passing the instruction set leaves alone.
[[KALEIDON_WIDE_PACK_TARGET]] inline void HalfSqrt(const WidePackHalf& a, WidePackHalf& root) {
  root = __builtin_ia32_sqrtpd256(a);
}
[[KALEIDON_WIDE_PACK_TARGET]] inline unsigned HalfLaneBits(const WidePackHalfBits& a) {
  return unsigned(__builtin_ia32_movmskpd256(reinterpret_cast<WidePackHalf>(a)));
}
// The compiler takes a comparison of eight-lane vectors apart lane by lane, where one instruction
// compares them into a mask and one more widens it.
[[KALEIDON_FULL_PACK_TARGET]] inline void HalfLess(const FullPackHalf& a, const FullPackHalf& b,
                                                   FullPackHalfBits& less) {
  constexpr int kLessOrdered = 0x01, kCurrentRounding = 0x04;
  less = reinterpret_cast<FullPackHalfBits>(
      __builtin_ia32_cvtmask2q512(__builtin_ia32_cmppd512_mask(a, b, kLessOrdered, 0xFF, kCurrentRounding)));
}
[[KALEIDON_FULL_PACK_TARGET]] inline void HalfSqrt(const FullPackHalf& a, FullPackHalf& root) {
  root = __builtin_ia32_sqrtpd512(a);
}
[[KALEIDON_FULL_PACK_TARGET]] inline unsigned HalfLaneBits(const FullPackHalfBits& a) {
  using Words = long long __attribute__((vector_size(sizeof a)));
  return __builtin_ia32_cvtq2mask512(reinterpret_cast<Words>(a));
}
#endif
}  // namespace fast_trig_detail
#define KALEIDON_PACK_COMPARISON(op, lower, upper)                                                   \
  template <class A, class B>                                                                      \
    requires PackOperands<A, B>                                                                    \
  KALEIDON_PACK_INLINE auto operator op(const A& a, const B& b) {                                  \
    using V = typename PackOf<A, B>::Half;                                                         \
    return EachHalfBits<PackOf<A, B>>([&](int k) KALEIDON_PACK_LAMBDA {                            \
      typename HalfBitsOf<V>::type less;                                                           \
      fast_trig_detail::HalfLess(fast_trig_detail::HalfAsVector<V>(lower, k),                      \
                                 fast_trig_detail::HalfAsVector<V>(upper, k), less);               \
      return less;                                                                                 \
    });                                                                                            \
  }
KALEIDON_PACK_COMPARISON(<, a, b)
KALEIDON_PACK_COMPARISON(>, b, a)
#undef KALEIDON_PACK_COMPARISON
template <class V>
KALEIDON_PACK_INLINE BasicPack<V> operator-(const BasicPack<V>& a) {
  return EachHalf<BasicPack<V>>([&](int k) KALEIDON_PACK_LAMBDA { return -a.h[k]; });
}
template <class V>
KALEIDON_PACK_INLINE BasicPack<V>& operator+=(BasicPack<V>& a, const BasicPack<V>& b) { return a = a + b; }

// The same steps on one value or a pack: the choice of a or b where `take` holds, |a|, std::min,
// std::clamp and the square root.
inline double Select(bool take, double a, double b) { return take ? a : b; }
template <class V>
KALEIDON_PACK_INLINE V Select(const typename HalfBitsOf<V>::type& take, const V& a, const V& b) {
  using Bits = typename HalfBitsOf<V>::type;
  return reinterpret_cast<V>((reinterpret_cast<Bits>(a) & take) | (reinterpret_cast<Bits>(b) & ~take));
}
template <class V, class A>
  requires std::same_as<A, BasicPack<V>> || std::same_as<A, double>
KALEIDON_PACK_INLINE BasicPack<V> Select(const BasicPackBits<V>& take, const A& a, const BasicPack<V>& b) {
  return EachHalf<BasicPack<V>>([&](int k) KALEIDON_PACK_LAMBDA {
    if constexpr (std::same_as<A, double>) return Select<V>(take.h[k], Broadcast<V>(a), b.h[k]);
    else return Select<V>(take.h[k], a.h[k], b.h[k]);
  });
}
template <class V>
KALEIDON_PACK_INLINE BasicPack<V> Select(const BasicPackBits<V>& take, double a, double b) {
  return EachHalf<BasicPack<V>>([&](int k) KALEIDON_PACK_LAMBDA { return Select<V>(take.h[k], Broadcast<V>(a), Broadcast<V>(b)); });
}
// Lane-wise logic on comparison masks, narrow or wide.
template <class V>
KALEIDON_PACK_INLINE BasicPackBits<V> Both(const BasicPackBits<V>& a, const BasicPackBits<V>& b) {
  return EachHalfBits<BasicPack<V>>([&](int k) KALEIDON_PACK_LAMBDA { return a.h[k] & b.h[k]; });
}
template <class V>
KALEIDON_PACK_INLINE BasicPackBits<V> Either(const BasicPackBits<V>& a, const BasicPackBits<V>& b) {
  return EachHalfBits<BasicPack<V>>([&](int k) KALEIDON_PACK_LAMBDA { return a.h[k] | b.h[k]; });
}
template <class V>
KALEIDON_PACK_INLINE BasicPackBits<V> Not(const BasicPackBits<V>& a) {
  return EachHalfBits<BasicPack<V>>([&](int k) KALEIDON_PACK_LAMBDA { return ~a.h[k]; });
}
template <class V>
KALEIDON_PACK_INLINE BasicPackBits<V> Neither(const BasicPackBits<V>& a, const BasicPackBits<V>& b) {
  return Not(Either(a, b));
}
// Whether a comparison holds in every lane: the masks folded to one half and their sign bits read
// at once, where a test lane by lane would move each lane out and branch on it.
template <class V>
KALEIDON_PACK_INLINE bool All(const BasicPackBits<V>& a) {
  auto all = a.h[0];
  for (int k = 1; k < BasicPack<V>::kHalves; ++k) all &= a.h[k];
  return fast_trig_detail::HalfLaneBits(all) == (1u << BasicPack<V>::kHalfLanes) - 1;
}
inline bool All(bool a) { return a; }
// A comparison's lanes as the bits of a number, lane l in bit l, read from the masks' sign bits.
template <class V>
KALEIDON_PACK_INLINE unsigned LaneBits(const BasicPackBits<V>& a) {
  constexpr int n = BasicPack<V>::kHalfLanes;
  unsigned bits = 0;
  for (int k = 0; k < BasicPack<V>::kHalves; ++k) bits |= fast_trig_detail::HalfLaneBits(a.h[k]) << (n * k);
  return bits;
}
inline double Abs(double a) { return std::fabs(a); }
template <class V>
KALEIDON_PACK_INLINE BasicPack<V> Abs(const BasicPack<V>& a) {
  using Bits = typename HalfBitsOf<V>::type;
  return EachHalf<BasicPack<V>>(
      [&](int k) KALEIDON_PACK_LAMBDA { return reinterpret_cast<V>(reinterpret_cast<Bits>(a.h[k]) & (Bits{} + INT64_MAX)); });
}
inline double Min(double a, double b) { return std::min(a, b); }
template <class V>
KALEIDON_PACK_INLINE BasicPack<V> Min(const BasicPack<V>& a, double b) { return Select(b < a, b, a); }
inline double Clamp(double v, double lo, double hi) { return std::clamp(v, lo, hi); }
template <class V>
KALEIDON_PACK_INLINE BasicPack<V> Clamp(const BasicPack<V>& v, double lo, double hi) {
  return Select(v < lo, lo, Select(hi < v, hi, v));
}
// The processor's square root, correctly rounded at any width, so each lane has std::sqrt's bits;
// on a pack, and on a two-lane half.
inline double Sqrt(double a) { return std::sqrt(a); }
template <class V>
KALEIDON_PACK_INLINE BasicPack<V> Sqrt(const BasicPack<V>& a) {
  return EachHalf<BasicPack<V>>([&](int k) KALEIDON_PACK_LAMBDA {
    V root;
    fast_trig_detail::HalfSqrt(a.h[k], root);
    return root;
  });
}
KALEIDON_PACK_INLINE PackHalf Sqrt(const PackHalf& a) {
  PackHalf root;
  fast_trig_detail::HalfSqrt(a, root);
  return root;
}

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
KALEIDON_PACK_INLINE T SinKernel(const T& r) {
  const T z = r * r, z2 = z * z;
  const T p = (8.33333333332248946124e-03 + z * -1.98412698298579493134e-04) +
              z2 * ((2.75573137070700676789e-06 + z * -2.50507602534068634195e-08) + z2 * 1.58969099521155010221e-10);
  return r + z * r * (-1.66666666666666324348e-01 + z * p);
}

template <class T>
KALEIDON_PACK_INLINE T CosKernel(const T& r) {
  const T z = r * r, z2 = z * z;
  const T p = z * ((4.16666666666666019037e-02 + z * -1.38888888888741095749e-03) +
                   z2 * ((2.48015872894767294178e-05 + z * -2.75573143513906633035e-07) +
                         z2 * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)));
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
template <class V>
KALEIDON_PACK_INLINE bool AllReducible(const BasicPack<V>& x) { return All(Abs(x) < kReducedLimit); }

template <class V>
KALEIDON_PACK_INLINE BasicPack<V> Reduce(const BasicPack<V>& x, BasicPackBits<V>& quadrant) {
  using P = BasicPack<V>;
  const P shifted = x * kTwoOverPi + kRoundingShift;
  const P n = shifted - kRoundingShift;
  // The shifted sum holds n in the last bits of its mantissa, two's complement: its last two bits
  // are the quadrant, without converting lane by lane where the processor has no instruction to.
  quadrant = EachHalfBits<P>([&](int k) KALEIDON_PACK_LAMBDA { return reinterpret_cast<typename P::HalfBits>(shifted.h[k]) & 3; });
  return ((x - n * kPio2Head) - n * kPio2Mid) - n * kPio2Tail;
}

// Per lane the kernel and sign the one-value sine (cosine: a quarter turn on) takes.
template <class V, class Bits>
KALEIDON_PACK_INLINE V SelectKernel(const V& s, const V& c, const Bits& quadrant) {
  const Bits takeCosine = Bits{} - (quadrant & 1);
  const Bits negate = (quadrant & 2) << 62;
  return reinterpret_cast<V>(((reinterpret_cast<Bits>(c) & takeCosine) | (reinterpret_cast<Bits>(s) & ~takeCosine)) ^
                             negate);
}
// Both at once, sine and cosine from the same kernels: a wide or full half picks each by its
// quadrant's last bit moved to the sign, which the AVX2 blend reads (AVX-512 compares it into a
// mask), where the masks take three steps a pick.
template <class V, class Bits>
KALEIDON_PACK_INLINE void SelectKernels(const V& s, const V& c, const Bits& quadrant, V& sine, V& cosine) {
  if constexpr (sizeof(V) >= sizeof(WidePackHalf)) {
    const Bits odd = quadrant << 63;
    const V sinePick = odd < 0 ? c : s, cosinePick = odd < 0 ? s : c;
    sine = reinterpret_cast<V>(reinterpret_cast<Bits>(sinePick) ^ ((quadrant & 2) << 62));
    cosine = reinterpret_cast<V>(reinterpret_cast<Bits>(cosinePick) ^ (((quadrant + 1) & 2) << 62));
  } else {
    sine = SelectKernel(s, c, quadrant);
    cosine = SelectKernel(s, c, quadrant + 1);
  }
}
template <class V>
KALEIDON_PACK_INLINE BasicPack<V> SelectKernel(const BasicPack<V>& r, const BasicPackBits<V>& quadrant, bool cosine) {
  using P = BasicPack<V>;
  const int64_t turn = cosine ? 1 : 0;
  // Near points, as a curve's samples are, mostly share their quadrant: one kernel does then.
  const int64_t q = quadrant.h[0][0];
  bool shared = true;
  for (int k = 0; k < P::kHalves; ++k)
    for (int j = 0; j < P::kHalfLanes; ++j) shared = shared && quadrant.h[k][j] == q;
  if (shared) {
    const P v = (q + turn) & 1 ? CosKernel(r) : SinKernel(r);
    return (q + turn) & 2 ? -v : v;
  }
  const P s = SinKernel(r), c = CosKernel(r);
  return EachHalf<P>([&](int k) KALEIDON_PACK_LAMBDA { return SelectKernel(s.h[k], c.h[k], quadrant.h[k] + turn); });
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

template <class V>
KALEIDON_PACK_INLINE BasicPack<V> Sine(const BasicPack<V>& x) {
  using namespace fast_trig_detail;
  if (!AllReducible(x)) return EachLane<BasicPack<V>>([&](int l) KALEIDON_PACK_LAMBDA { return Sine(Lane(x, l)); });
  BasicPackBits<V> quadrant;
  const BasicPack<V> r = Reduce(x, quadrant);
  return SelectKernel(r, quadrant, false);
}

template <class V>
KALEIDON_PACK_INLINE void SineCosine(const BasicPack<V>& x, BasicPack<V>& sine, BasicPack<V>& cosine) {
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
  BasicPackBits<V> quadrant;
  const BasicPack<V> r = Reduce(x, quadrant);
  sine = SelectKernel(r, quadrant, false);
  cosine = SelectKernel(r, quadrant, true);
}

template <class V>
KALEIDON_PACK_INLINE BasicPack<V> Cosine(const BasicPack<V>& x) {
  using namespace fast_trig_detail;
  if (!AllReducible(x)) return EachLane<BasicPack<V>>([&](int l) KALEIDON_PACK_LAMBDA { return Cosine(Lane(x, l)); });
  BasicPackBits<V> quadrant;
  const BasicPack<V> r = Reduce(x, quadrant);
  return SelectKernel(r, quadrant, true);
}

// Arc sine on [-1, 1] within a few ulps of the exact value (outside it no number, as the standard
// library's): a rational kernel, one evaluation for either half of the range. The square root serves
// the upper half alone, so a pack takes it only where some lane lies there.
template <class T>
KALEIDON_PACK_INLINE T Asin(const T& x) {
  using namespace fast_trig_detail;
  const T a = Abs(x);
  const auto near = a < 0.5;
  const T z = Select(near, x * x, (1.0 - a) * 0.5);
  const T z2 = z * z;
  const T p = z * ((kAsinP[0] + z * kAsinP[1]) + z2 * ((kAsinP[2] + z * kAsinP[3]) + z2 * (kAsinP[4] + z * kAsinP[5])));
  const T q = 1.0 + z * ((kAsinQ[0] + z * kAsinQ[1]) + z2 * (kAsinQ[2] + z * kAsinQ[3]));
  const T r = p / q;
  T y = a + a * r;
  if (!All(near)) {
    const T s = Sqrt(z);
    y = Select(near, y, kHalfPiHi - (2.0 * (s + s * r) - kHalfPiLo));
  }
  return Select(x < 0.0, -y, y);
}

template <class T>
KALEIDON_PACK_INLINE T Acos(const T& x) {
  return fast_trig_detail::kHalfPiHi - Asin(x);
}

// How wide the many-point maps' packs run: in halves of two lanes, which every processor has; of
// four, with AVX2; or all eight lanes in one vector, with AVX-512. From the start the widest the
// processor has; a test narrows them to check the narrower forms.
enum class PackWidth { kNarrow, kWide, kFull };
namespace fast_trig_detail {
inline PackWidth WidestPacks() {
#if KALEIDON_WIDE_PACKS
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")) return PackWidth::kFull;
  return __builtin_cpu_supports("avx2") ? PackWidth::kWide : PackWidth::kNarrow;
#else
  return PackWidth::kNarrow;
#endif
}
inline PackWidth& PackWidthOn() {
  static PackWidth width = WidestPacks();
  return width;
}
}  // namespace fast_trig_detail
inline PackWidth PackWidthInUse() { return fast_trig_detail::PackWidthOn(); }
// Runs the packs `width` wide, or as wide as the processor goes below that; answers the width set.
inline PackWidth SetPackWidth(PackWidth width) {
  return fast_trig_detail::PackWidthOn() = std::min(width, fast_trig_detail::WidestPacks());
}

// The form of a many-point map a driver sets up: the widest there is up to the width in use (a map
// without a full form runs wide where full packs are on).
template <class Fn>
Fn ManyMapForm(Fn narrow, Fn wide, Fn full = nullptr) {
  switch (PackWidthInUse()) {
    case PackWidth::kFull:
      if (full != nullptr) return full;
      [[fallthrough]];
    case PackWidth::kWide: return wide;
    default: return narrow;
  }
}

}  // namespace kaleidon
