// The maps' sine and cosine: within an ulp or so of the standard library's over the arguments the
// maps meet (including the quadrant edges and both sides of the reduction's limit), and exactly the
// standard library's beyond it, for infinities and for NaN. The arc sine and cosine within a few
// ulps of the standard library's. Every one of them on a pack gives each lane the bits of the
// one-value form.
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/fast_trig.h"

namespace {

using kaleidon::Acos;
using kaleidon::Asin;
using kaleidon::Cosine;
using kaleidon::FullPack;
using kaleidon::Lane;
using kaleidon::Pack;
using kaleidon::Sine;
using kaleidon::SineCosine;
using kaleidon::WidePack;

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

TEST(FastTrig, ArcSineAndCosineLieWithinAFewUlpsOfTheStandardLibrarys) {
  for (int i = -20000; i <= 20000; ++i) {
    const double x = i / 20000.0;
    EXPECT_NEAR(Asin(x), std::asin(x), 4.5e-16) << x;
    EXPECT_NEAR(Acos(x), std::acos(x), 4.5e-16) << x;
  }
  for (const double x : {0.0, -0.0, 1e-300, 0.5, 0.49999999999999994, 0.975, 1.0, -1.0})
    EXPECT_NEAR(Asin(x), std::asin(x), 4.5e-16) << x;
  for (const double x : {1.0000000000000002, -3.0, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_TRUE(std::isnan(Asin(x))) << x;
}

// The pack forms on x, in packs of type P; the wide ones built for AVX2 and the full ones for
// AVX-512, as the maps use them.
constexpr int kForms = 5;
template <class P>
KALEIDON_PACK_INLINE void PackForms(const P& x, P forms[kForms]) {
  forms[0] = Sine(x);
  forms[1] = Cosine(x);
  forms[2] = Asin(x);
  forms[3] = Acos(x);
  forms[4] = kaleidon::Sqrt(x);
}
[[KALEIDON_WIDE_PACK_CODE]] void WidePackForms(const WidePack& x, WidePack forms[kForms]) {
  PackForms(x, forms);
}
[[KALEIDON_FULL_PACK_CODE]] void FullPackForms(
    const FullPack& x, FullPack forms[kForms]) {
  PackForms(x, forms);
}

// Lanes of one quadrant and of several, beyond the reduction and no number, side by side, in
// narrow packs and, where the processor has AVX2 (AVX-512), in wide (full) ones.
TEST(FastTrig, APackGivesEachLaneTheBitsOfTheOneValueForm) {
  const auto expectLanes = [](const auto& x, const auto forms[kForms]) {
    double (*const one[kForms])(double) = {Sine,
                                           Cosine,
                                           [](double v) { return Asin(v); },
                                           [](double v) { return Acos(v); },
                                           [](double v) { return std::sqrt(v); }};
    for (int f = 0; f < kForms; ++f)
      for (int l = 0; l < kaleidon::kPackLanes; ++l) {
        const double expected = one[f](Lane(x, l));
        if (std::isnan(expected)) EXPECT_TRUE(std::isnan(Lane(forms[f], l))) << f << " " << Lane(x, l);
        else EXPECT_EQ(Lane(forms[f], l), expected) << f << " " << Lane(x, l);
      }
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::function<double(int)>> lanes = {[](int l) { return 0.1 + l * 1e-3; },
                                                   [](int l) { return l * 0.8 - 0.0; },
                                                   [&](int l) { return l == 2 ? 1e6 : l == 5 ? nan : l * -1.3; }};
  for (double a = -40; a < 40; a += 0.37) lanes.push_back([=](int l) { return a * (1 + l * 0.01) - l * 0.2; });
  for (double a = -1; a <= 1; a += 0.013)
    lanes.push_back([=](int l) { return l % 2 ? a * (1 - l * 0.1) : 1 - a * a * (l + 1) / 8; });
  for (const auto& at : lanes) {
    const Pack x = kaleidon::EachLane([&](int l) { return at(l); });
    Pack forms[kForms];
    PackForms(x, forms);
    expectLanes(x, forms);
    if (kaleidon::PackWidthInUse() < kaleidon::PackWidth::kWide) continue;
    const WidePack wide = kaleidon::EachLane<WidePack>([&](int l) { return at(l); });
    WidePack wideForms[kForms];
    WidePackForms(wide, wideForms);
    expectLanes(wide, wideForms);
    if (kaleidon::PackWidthInUse() < kaleidon::PackWidth::kFull) continue;
    const FullPack full = kaleidon::EachLane<FullPack>([&](int l) { return at(l); });
    FullPack fullForms[kForms];
    FullPackForms(full, fullForms);
    expectLanes(full, fullForms);
  }
}

}  // namespace
