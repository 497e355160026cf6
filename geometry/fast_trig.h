// Sine and cosine for the maps' per-point work. The standard library's pair switches the rounding
// mode on every call, which made trigonometry most of a drag step; these reduce the argument by
// pi/2 in three parts and evaluate the classic minimax kernels on [-pi/4, pi/4], within about one
// ulp of the exact value. Arguments beyond 2^19 pi/2, and those that are no number, go to the
// standard library.
#pragma once

#include <cmath>
#include <cstdint>

namespace kaleidon {

namespace fast_trig_detail {

constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 as 33 + 33 + 53 bits: n times either of the first two parts is exact for |n| < 2^20.
constexpr double kPio2Head = 1.57079632673412561417e+00;
constexpr double kPio2Mid = 6.07710050630396597660e-11;
constexpr double kPio2Tail = 2.02226624879595063154e-21;
constexpr double kReducedLimit = 8.23549e5;  // about 2^19 pi/2
// Adding and taking away 1.5 * 2^52 rounds to the nearest integer in the current rounding mode.
constexpr double kRoundingShift = 6755399441055744.0;

inline double SinKernel(double r) {
  const double z = r * r;
  const double p = 8.33333333332248946124e-03 +
                   z * (-1.98412698298579493134e-04 +
                        z * (2.75573137070700676789e-06 + z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)));
  return r + z * r * (-1.66666666666666324348e-01 + z * p);
}

inline double CosKernel(double r) {
  const double z = r * r;
  const double p =
      z * (4.16666666666666019037e-02 +
           z * (-1.38888888888741095749e-03 +
                z * (2.48015872894767294178e-05 +
                     z * (-2.75573143513906633035e-07 + z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
  const double half = 0.5 * z, w = 1 - half;
  return w + (((1 - w) - half) + z * p);
}

// x = r + quadrant * pi/2 with |r| <= about pi/4.
inline double Reduce(double x, int& quadrant) {
  const double n = (x * kTwoOverPi + kRoundingShift) - kRoundingShift;
  quadrant = static_cast<int>(static_cast<int64_t>(n) & 3);
  return ((x - n * kPio2Head) - n * kPio2Mid) - n * kPio2Tail;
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

}  // namespace kaleidon
