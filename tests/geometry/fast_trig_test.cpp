// The maps' sine and cosine: within an ulp or so of the standard library's over the arguments the
// maps meet (including the quadrant edges and both sides of the reduction's limit), and exactly the
// standard library's beyond it, for infinities and for NaN.
#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "geometry/fast_trig.h"

namespace {

using kaleidon::Cosine;
using kaleidon::Sine;
using kaleidon::SineCosine;

TEST(FastTrig, SineAndCosineLieWithinAnUlpOfTheStandardLibrarys) {
  constexpr double kPi = std::numbers::pi;
  const double arguments[] = {0,     -0.0,   1e-300, 1e-8,  0.1,      kPi / 4, kPi / 4 + 1e-12, kPi / 2,
                              3 * kPi / 4, kPi, 3 * kPi / 2, 2 * kPi, -kPi / 2, -2.5, 7.25, 100,
                              -355,  1e4 + 0.3, -12345.678, 8.2e5, 8.23e5, 8.24e5, -9e5, 3e8};
  for (const double x : arguments)
    for (const double scale : {1.0, 0.999, 1.001}) {
      const double a = x * scale;
      double s = 0, c = 0;
      SineCosine(a, s, c);
      EXPECT_NEAR(s, std::sin(a), 4e-16) << a;
      EXPECT_NEAR(c, std::cos(a), 4e-16) << a;
      EXPECT_EQ(Sine(a), s) << a;
      EXPECT_EQ(Cosine(a), c) << a;
    }
  // A dense sweep over the phases the maps take, every quadrant many times over.
  for (double a = -200; a < 200; a += 0.0137) {
    EXPECT_NEAR(Sine(a), std::sin(a), 4e-16) << a;
    EXPECT_NEAR(Cosine(a), std::cos(a), 4e-16) << a;
  }
}

TEST(FastTrig, ArgumentsBeyondTheReductionAreTheStandardLibrarys) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const double a : {1e6, -3e12, 1e300}) {
    EXPECT_EQ(Sine(a), std::sin(a)) << a;
    EXPECT_EQ(Cosine(a), std::cos(a)) << a;
  }
  for (const double a : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
    double s = 0, c = 0;
    SineCosine(a, s, c);
    EXPECT_TRUE(std::isnan(Sine(a)) && std::isnan(Cosine(a)) && std::isnan(s) && std::isnan(c)) << a;
  }
}

}  // namespace
