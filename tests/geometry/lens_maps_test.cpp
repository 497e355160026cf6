// The lens maps against an independent computation: grids of straight lines are sampled densely,
// each sample moved by the lens formula written out here again, and every moved sample must lie
// within the deformer's tolerance of the distorted path. Also the rim and centre rules, the
// pre-split of curves that cross the lens, the tone lens's factors and hostile amounts.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/lens_maps.h"
#include "tests/geometry/curve_samples.h"
#include "tests/geometry/geometry_test_support.h"

namespace {

using kaleidon::LensAmounts;
using kaleidon::LensSetup;
using kaleidon::PathSegment;
using kaleidon::RealPoint;
using kaleidon::ToolDragState;
using kaleidon::testing::Corner;
using kaleidon::testing::DistanceToPolyline;
using kaleidon::testing::GeometryTest;
using kaleidon::testing::Samples;
constexpr double kLensPi = std::numbers::pi;

// One point through the lens (centre c, size w x h), computed from the lens's geometry: offsets in
// the circle of radius w / 2 after stretching y by w / h.
RealPoint LensReference(const LensAmounts& a, RealPoint c, RealPoint p) {
  const double w = a.size.h, h = a.size.v, r = w / 2;
  const double vx = p.h - c.h, vy = (p.v - c.v) * w / h;
  const double d = std::hypot(vx, vy);
  if (d >= r) return p;
  const auto radial = [&](double m) { return d == 0 ? c : RealPoint{c.h + vx / d * m, c.v + vy / d * m * h / w}; };
  const auto turned = [&](double angle) {
    return RealPoint{c.h + vx * std::cos(angle) - vy * std::sin(angle), c.v + (vx * std::sin(angle) + vy * std::cos(angle)) * h / w};
  };
  switch (a.type) {
    case 0: {
      const double k = a.thickness;
      if (k == 1) return radial(2 * r * r * d / (r * r + d * d));
      if (k == -1) return radial(d / (1 + std::sqrt(1 - d * d / (r * r))));
      // The sphere cap through the rim, of height k r, seen from above (k > 0) or its inverse.
      const double s = (0.5 / k - 0.5 * k) * r, u = std::hypot(r, s);
      if (k > 0) {
        const double lambda = std::atan(d / r);
        const double beta = (r - s) * std::sin(lambda) / u;
        return radial((std::sqrt(1 - beta * beta) * std::sin(lambda) + beta * std::cos(lambda)) * u);
      }
      return radial(d * r / ((u > d ? std::sqrt(u * u - d * d) : 0) + r + s));
    }
    case 1: return radial(std::min(d * std::sqrt(a.magnification), r));
    default: {
      if (a.cycle == 1) return turned(-a.twirlAngle * (1 - d / r));
      const double q = d / r, e = a.twirlAngle * q / 2, wave = std::cos(a.cycle * kLensPi * q);
      return turned(a.cycle % 2 ? -wave * e - e : wave * e - e);
    }
  }
}

LensAmounts Amounts(int16_t type, double amount, int16_t cycle = 1, RealPoint size = {100, 100}) {
  LensAmounts a;
  a.type = type;
  a.thickness = type == 0 ? amount : 0;
  a.magnification = type == 1 ? amount : 1;
  a.twirlAngle = type == 2 ? amount : 0;
  a.cycle = cycle;
  a.size = size;
  return a;
}

class LensMaps : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    buffer_.resize(kaleidon::kSegmentBufferSlots);
  }
  // A lens of the amounts' size centred on `centre`, as the tool places it.
  static ToolDragState Lens(RealPoint centre, RealPoint size) {
    ToolDragState drag;
    drag.toolCentre = centre;
    drag.currentPoint = {centre.h + size.h / 2, centre.v - size.v / 2};
    return drag;
  }
  std::vector<PathSegment> Distort(const ToolDragState& drag, const LensAmounts& amounts,
                                   const std::vector<PathSegment>& path, bool closed = false) {
    const LensSetup setup = kaleidon::SetUpLens(amounts);
    int32_t count = 0;
    EXPECT_EQ(kaleidon::LensSegments(drag, setup, path.data(), int32_t(path.size()), closed, buffer_.data(), count),
              sdk::kNoError);
    return {buffer_.begin(), buffer_.begin() + count};
  }
  std::vector<PathSegment> buffer_;
};

// Straight lines across the lens at several heights, both anchors outside.
std::vector<std::vector<PathSegment>> Lines() {
  std::vector<std::vector<PathSegment>> lines;
  for (double y = -45; y <= 45; y += 15) lines.push_back({Corner(-80, y), Corner(80, y)});
  for (double x = -45; x <= 45; x += 15) lines.push_back({Corner(x, -80), Corner(x, 80)});
  lines.push_back({Corner(-80, -70), Corner(70, 60)});
  return lines;
}

TEST_F(LensMaps, EveryLensFollowsTheExactlyMappedCurveWithinTheDeformersTolerance) {
  struct Case {
    const char* what;
    LensAmounts amounts;
  };
  const Case cases[] = {
      {"bulge 1", Amounts(0, 1)},
      {"bulge 0.5", Amounts(0, 0.5)},
      {"pinch -0.5", Amounts(0, -0.5)},
      {"pinch -1", Amounts(0, -1)},
      {"magnify 2", Amounts(1, 2)},
      {"magnify 4", Amounts(1, 4)},
      {"twirl pi", Amounts(2, kLensPi)},
      {"wave twirl 2", Amounts(2, kLensPi, 2)},
      {"wave twirl 3", Amounts(2, 2 * kLensPi, 3)},
      {"elliptical bulge", Amounts(0, 1, 1, {100, 50})},
      {"elliptical twirl", Amounts(2, kLensPi, 1, {60, 120})},
  };
  const RealPoint centre{0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolDragState drag = Lens(centre, c.amounts.size);
    for (const std::vector<PathSegment>& line : Lines()) {
      const std::vector<PathSegment> distorted = Distort(drag, c.amounts, line);
      ASSERT_GE(distorted.size(), line.size());
      // The lens's step tolerance is at most 0.1.
      const std::vector<RealPoint> mapped = Samples(distorted, 64, false);
      double worst = 0;
      for (const RealPoint p : Samples(line, 400, false))
        worst = std::max(worst, DistanceToPolyline(LensReference(c.amounts, centre, p), mapped, false));
      EXPECT_LE(worst, 0.2);
      for (const PathSegment& s : distorted) EXPECT_TRUE(kaleidon::testing::IsFinite(s));
    }
  }
}

// The rim and the centre stay for every map; the closed forms of the limits of the fish-eye and the
// magnifier; the twirls' angles near the centre and the rim.
TEST_F(LensMaps, TheMapsKeepTheRimAndCentreAndMatchTheirClosedForms) {
  const ToolDragState drag = Lens({0, 0}, {100, 100});
  const LensSetup bulge = kaleidon::SetUpLens(Amounts(0, 1)), pinch = kaleidon::SetUpLens(Amounts(0, -1));
  const LensSetup magnify = kaleidon::SetUpLens(Amounts(1, 4)), twirl = kaleidon::SetUpLens(Amounts(2, kLensPi));
  const LensSetup wave = kaleidon::SetUpLens(Amounts(2, kLensPi, 2));
  // LensSegments sets the lens centre the maps read; a two-segment run does it here.
  const std::vector<PathSegment> touch = {Corner(-1, 0), Corner(1, 0)};
  int32_t count = 0;
  kaleidon::LensSegments(drag, bulge, touch.data(), 2, false, buffer_.data(), count);
  struct Case {
    const char* what;
    const LensSetup& setup;
    RealPoint p;
    RealPoint expected;
    sdk::ErrorCode result;
  };
  const double r = 50;
  const Case cases[] = {
      {"bulge rim", bulge, {50, 0}, {50, 0}, kaleidon::kPointOutsideArea},
      {"pinch rim", pinch, {0, -50}, {0, -50}, kaleidon::kPointOutsideArea},
      {"magnify rim", magnify, {30, 40}, {30, 40}, kaleidon::kPointOutsideArea},
      {"twirl outside", twirl, {60, 0}, {60, 0}, kaleidon::kPointOutsideArea},
      {"bulge centre", bulge, {0, 0}, {0, 0}, 0},
      {"pinch centre", pinch, {0, 0}, {0, 0}, 0},
      {"magnify centre", magnify, {0, 0}, {0, 0}, 0},
      {"twirl centre", twirl, {0, 0}, {0, 0}, 0},
      {"wave twirl centre", wave, {0, 0}, {0, 0}, 0},
      {"bulge 2R²d/(R²+d²)", bulge, {20, 0}, {2 * r * r * 20 / (r * r + 400), 0}, 0},
      {"pinch d/(1+√(1-(d/R)²))", pinch, {0, 30}, {0, 30 / (1 + std::sqrt(1 - 0.36))}, 0},
      {"magnify 4 doubles", magnify, {10, 0}, {20, 0}, 0},
      {"magnify 4 beyond R/2 lands on the rim", magnify, {0, 30}, {0, 50}, 0},
      {"twirl near the rim hardly turns", twirl, {49.999, 0}, {49.999, -49.999 * std::sin(kLensPi * 0.001 / 50)}, 0},
      {"wave twirl 2 near the rim", wave, {49.9999, 0}, {49.9999, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RealPoint p = c.p;
    EXPECT_EQ(c.setup.map(p, c.setup.size, c.setup.amount, c.setup.option), c.result);
    EXPECT_NEAR(p.h, c.expected.h, 1e-3);
    EXPECT_NEAR(p.v, c.expected.v, 1e-3);
  }
  // Near the centre the plain twirl turns by almost -pi.
  RealPoint near{0.01, 0};
  twirl.map(near, twirl.size, twirl.amount, twirl.option);
  EXPECT_NEAR(std::atan2(near.v, near.h), -kLensPi * (1 - 0.01 / 50), 1e-9);
}

// The deformer maps a curve's points all at once through the map's form over many points: every
// point gets the answer and the very bits of the one-point map, inside the lens, on and beyond its
// rim, at its centre and far away, in a pack or in the remainder after the last one.
TEST_F(LensMaps, TheMapOverManyPointsGivesEachPointTheBitsOfTheOnePointMap) {
  std::vector<RealPoint> points;
  for (int i = 0; i < 37; ++i) points.push_back({-63 + i * 3.7, 58 - i * 3.3});
  for (const RealPoint p : {RealPoint{0, 0}, RealPoint{1e-160, 0}, RealPoint{50, 0}, RealPoint{0, -25},
                            RealPoint{49.9999, 0}, RealPoint{1e300, -1e300}, RealPoint{0, NAN}})
    points.push_back(p);
  const LensAmounts lenses[] = {
      Amounts(0, 1),      Amounts(0, 0.5),         Amounts(0, 1e-17),         Amounts(0, -0.5),
      Amounts(0, -1),     Amounts(0, -1e-17),      Amounts(1, 4),             Amounts(1, 200),
      Amounts(2, kLensPi), Amounts(2, 600, 4000),  Amounts(2, 2 * kLensPi, 3), Amounts(0, 1, 1, {100, 50}),
      Amounts(2, kLensPi, 2, {60, 120}),
  };
  for (const LensAmounts& a : lenses) {
    SCOPED_TRACE(::testing::Message() << "type " << a.type << ", " << a.thickness << " " << a.magnification << " "
                                      << a.twirlAngle << ", cycle " << a.cycle << ", " << a.size.h << "x" << a.size.v);
    const LensSetup setup = kaleidon::SetUpLens(a);
    ASSERT_NE(setup.mapMany, nullptr);
    // LensSegments sets the lens centre the maps read.
    Distort(Lens({0, 0}, a.size), a, {Corner(-1, 0), Corner(1, 0)});
    std::vector<RealPoint> many = points;
    std::vector<sdk::ErrorCode> results(points.size(), -1);
    setup.mapMany(many.data(), int32_t(many.size()), results.data(), setup.size, setup.amount, setup.option);
    for (std::size_t i = 0; i < points.size(); ++i) {
      RealPoint one = points[i];
      EXPECT_EQ(results[i], setup.map(one, setup.size, setup.amount, setup.option)) << i;
      EXPECT_EQ(std::bit_cast<uint64_t>(many[i].h), std::bit_cast<uint64_t>(one.h)) << i;
      EXPECT_EQ(std::bit_cast<uint64_t>(many[i].v), std::bit_cast<uint64_t>(one.v)) << i;
    }
  }
}

// The path driver hands a curve that cannot reach the lens back without mapping it: each curve near
// the lens box, clear of it by a hair or touching it, at a corner or with a zero of either sign,
// comes out with the very bits the deformer itself gives it.
TEST_F(LensMaps, ACurveOutsideTheLensComesOutAsTheDeformerGivesIt) {
  const RealPoint centre{20, -10};
  std::vector<std::vector<PathSegment>> curves;
  for (const double gap : {-1e-3, 0.0, 1e-12, 1e-7, 3.0}) {
    const double right = 70 + gap, left = -30 - gap, top = 40 + gap, bottom = -60 - gap;
    curves.push_back({Corner(right, -20), Corner(right + 5, 10)});
    curves.push_back({Corner(left, 0), Corner(left - 8, 30)});
    curves.push_back({Corner(0, top), Corner(-0.0, top + 4)});
    curves.push_back({Corner(-0.0, bottom), Corner(45, bottom - 1)});
    curves.push_back({Corner(right, top), Corner(right + 2, top + 3)});
  }
  for (const LensAmounts& a : {Amounts(0, 1), Amounts(1, 4), Amounts(2, kLensPi, 3)}) {
    const LensSetup setup = kaleidon::SetUpLens(a);
    const ToolDragState drag = Lens(centre, a.size);
    for (const std::vector<PathSegment>& curve : curves) {
      SCOPED_TRACE(::testing::Message() << "type " << a.type << ", curve from " << curve[0].p.h << ", " << curve[0].p.v);
      const std::vector<PathSegment> driven = Distort(drag, a, curve);
      PathSegment pair[2] = {curve[0], curve[1]};
      if (kaleidon::DeformSegmentLens(drag, setup.type, setup.map, pair, true, setup.size, setup.amount, setup.option,
                                      nullptr, setup.mapMany) != kaleidon::kSegmentAccepted || driven.size() != 2)
        continue;
      pair[0].in = pair[0].p;
      pair[1].out = pair[1].p;
      for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(driven[k].corner, pair[k].corner);
        for (const auto member : {&PathSegment::p, &PathSegment::in, &PathSegment::out}) {
          EXPECT_EQ(std::bit_cast<uint64_t>((driven[k].*member).h), std::bit_cast<uint64_t>((pair[k].*member).h));
          EXPECT_EQ(std::bit_cast<uint64_t>((driven[k].*member).v), std::bit_cast<uint64_t>((pair[k].*member).v));
        }
      }
    }
  }
}

// A drag passes by, unread, a path whose points it measured at the press only where the driver
// would give that path back with its very bits: clear of the lens's reach (by a hair too), no
// negative zero, an open path's end handles on its ends, every point finite.
TEST_F(LensMaps, APathTheLensPassesByIsOneTheDriverGivesBackBitForBit) {
  const RealPoint centre{20, -10};
  struct Case {
    const char* name;
    std::vector<PathSegment> path;
    bool closed, passed;
  };
  PathSegment handled = Corner(120, 5);
  handled.in = {118, 2};
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases = {
      {"clear, closed", {Corner(80, 0), Corner(90, 10), Corner(85, 20)}, true, true},
      {"clear by a hair", {Corner(70 + 1e-7, 0), Corner(90, 10)}, false, true},
      {"touching the lens box", {Corner(70, 0), Corner(90, 10)}, false, false},
      {"across the lens", {Corner(-80, 0), Corner(80, 10)}, false, false},
      {"a negative zero", {Corner(-0.0, 60), Corner(10, 70)}, true, false},
      {"an open end's handle off its anchor", {handled, Corner(130, 10)}, false, false},
      {"the same handle, closed", {handled, Corner(130, 10)}, true, true},
      {"a point at infinity", {Corner(inf, 60), Corner(10, 70)}, true, false},
      {"one anchor", {Corner(200, 0)}, true, false},
  };
  for (const LensAmounts& a : {Amounts(0, 1), Amounts(1, 4), Amounts(2, kLensPi, 3)}) {
    const LensSetup setup = kaleidon::SetUpLens(a);
    const ToolDragState drag = Lens(centre, a.size);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "type " << a.type << ", " << c.name);
      const auto n = static_cast<int32_t>(c.path.size());
      const bool passed = kaleidon::LensPassesBy(drag, setup, kaleidon::LensPathExtentOf(c.path.data(), n, c.closed));
      EXPECT_EQ(passed, c.passed);
      if (!passed) continue;
      const std::vector<PathSegment> driven = Distort(drag, a, c.path, c.closed);
      ASSERT_EQ(driven.size(), c.path.size());
      for (std::size_t k = 0; k < driven.size(); ++k) {
        EXPECT_EQ(driven[k].corner, c.path[k].corner);
        for (const auto member : {&PathSegment::p, &PathSegment::in, &PathSegment::out}) {
          EXPECT_EQ(std::bit_cast<uint64_t>((driven[k].*member).h), std::bit_cast<uint64_t>((c.path[k].*member).h));
          EXPECT_EQ(std::bit_cast<uint64_t>((driven[k].*member).v), std::bit_cast<uint64_t>((c.path[k].*member).v));
        }
      }
    }
  }
  // A neutral lens, or one placed out of the range of reals, passes by nothing: the driver decides.
  const std::vector<PathSegment> clear = {Corner(80, 0), Corner(90, 10)};
  const kaleidon::LensPathExtent extent = kaleidon::LensPathExtentOf(clear.data(), 2, true);
  EXPECT_FALSE(kaleidon::LensPassesBy(Lens(centre, {100, 100}), kaleidon::SetUpLens(Amounts(0, 0)), extent));
  EXPECT_FALSE(kaleidon::LensPassesBy(Lens({inf, 0}, {100, 100}), kaleidon::SetUpLens(Amounts(0, 1)), extent));
}

// A straight segment that crosses the lens with both anchors outside gets an anchor inside it and
// bends; the open path's end handles stay on their anchors; a closed path's closing curve is
// distorted too.
TEST_F(LensMaps, ACurveCrossingTheLensGetsAnAnchorInsideIt) {
  const ToolDragState drag = Lens({0, 0}, {100, 100});
  const std::vector<PathSegment> line = {Corner(-80, 10), Corner(80, 10)};
  const std::vector<PathSegment> bent = Distort(drag, Amounts(0, 1), line);
  ASSERT_GT(bent.size(), 2u);
  bool inside = false;
  for (const PathSegment& s : bent) inside |= std::hypot(s.p.h, s.p.v) < 50 && s.p.v > 10.5;
  EXPECT_TRUE(inside);
  EXPECT_EQ(bent.front().in.h, bent.front().p.h);
  EXPECT_EQ(bent.back().out.h, bent.back().p.h);
  EXPECT_EQ(bent.front().p.h, -80);
  EXPECT_EQ(bent.back().p.h, 80);

  // A triangle whose closing edge alone crosses the lens.
  const std::vector<PathSegment> triangle = {Corner(80, 10), Corner(120, 200), Corner(-80, 10)};
  const std::vector<PathSegment> closed = Distort(drag, Amounts(0, 1), triangle, true);
  ASSERT_GT(closed.size(), 3u);
  EXPECT_GT(std::max_element(closed.begin(), closed.end(), [](auto& a, auto& b) { return a.p.v < b.p.v; })->p.v, 10.5);
}

TEST_F(LensMaps, NeutralAmountsAndShortPathsAreLeftAlone) {
  const ToolDragState drag = Lens({0, 0}, {100, 100});
  const std::vector<PathSegment> line = {Corner(-80, 10), Corner(80, 10)};
  for (const LensAmounts& a : {Amounts(0, 0), Amounts(1, 1), Amounts(2, 0), Amounts(3, 0), Amounts(7, 1),
                               Amounts(-1, 1), Amounts(0, NAN), Amounts(1, NAN), Amounts(2, INFINITY)}) {
    SCOPED_TRACE(a.type);
    EXPECT_EQ(kaleidon::SetUpLens(a).map, nullptr);
    EXPECT_TRUE(Distort(drag, a, line).empty());
  }
  EXPECT_TRUE(Distort(drag, Amounts(0, 1), {Corner(0, 0)}).empty());
}

// Hostile amounts are held to the panel's ranges: a zero or negative magnification does not
// collapse the lens, a zero size becomes 1, a twirl of any cycle count stays finite.
TEST_F(LensMaps, HostileAmountsAreHeldToTheirRanges) {
  struct Case {
    LensAmounts amounts;
    double amount;
    RealPoint size;
    int16_t option;
  };
  const Case cases[] = {
      {Amounts(1, 1e9), 200, {100, 100}, 0},
      {Amounts(0, 5), 1, {100, 100}, 0},
      {Amounts(0, -5), -1, {100, 100}, 0},
      {Amounts(2, 1e9), 200 * kLensPi, {100, 100}, 1},
      {Amounts(2, 1, -3), 1, {100, 100}, 1},
      {Amounts(2, 1, 32000), 1, {100, 100}, 4000},
      {Amounts(0, 1, 1, {0, -5}), 1, {1, 1}, 0},
      {Amounts(0, 1, 1, {1e9, NAN}), 1, {16383, 100}, 0},
  };
  for (const Case& c : cases) {
    const LensSetup setup = kaleidon::SetUpLens(c.amounts);
    ASSERT_NE(setup.map, nullptr);
    EXPECT_DOUBLE_EQ(setup.amount, c.amount);
    EXPECT_EQ(setup.size.h, c.size.h);
    EXPECT_EQ(setup.size.v, c.size.v);
    EXPECT_EQ(setup.option, c.option);
  }
  // Tiny thicknesses, lenses near the largest real and 100,000 segments: finite and bounded.
  const double big = 1.5e308;
  for (const double thickness : {1e-300, -1e-300, 1e-17}) {
    const std::vector<PathSegment> out = Distort(Lens({0, 0}, {100, 100}), Amounts(0, thickness), {Corner(-80, 10), Corner(80, 10)});
    for (const PathSegment& s : out) EXPECT_TRUE(kaleidon::testing::IsFinite(s));
  }
  for (const LensAmounts& a : {Amounts(0, 1, 1, {16383, 16383}), Amounts(1, 200, 1, {16383, 1}), Amounts(2, 600, 4000)}) {
    for (const PathSegment& s : Distort(Lens({big, -big}, a.size), a, {Corner(-big, big), Corner(big, -big)}))
      EXPECT_TRUE(kaleidon::testing::IsFinite(s));
    for (const PathSegment& s : Distort(Lens({0, 0}, a.size), a, {Corner(-big, 1), Corner(big, 1)}))
      EXPECT_TRUE(kaleidon::testing::IsFinite(s));
  }
  std::vector<PathSegment> many;
  for (int i = 0; i < 100000; ++i) many.push_back(Corner((i % 200) - 100.0, ((i * 7) % 160) - 80.0));
  EXPECT_TRUE(Distort(Lens({0, 0}, {100, 100}), Amounts(2, 600, 4000), many).empty());
}

// The tone lens: an object centred on the lens centre shrinks to the minimum size, one centred on
// or outside the rim keeps its size, one between by (1 - q) min + q.
TEST_F(LensMaps, TheToneLensScalesByTheDistanceOfTheObjectsCentre) {
  struct Case {
    RealPoint centre;
    RealPoint minimum;
    RealPoint size;
    bool scaled;
    RealPoint factors;
  };
  const Case cases[] = {
      {{0, 0}, {0.5, 0.5}, {100, 100}, true, {0.5, 0.5}},
      {{25, 0}, {0.5, 0.1}, {100, 100}, true, {0.75, 0.55}},
      {{50, 0}, {0.5, 0.5}, {100, 100}, false, {}},
      {{0, 30}, {0.5, 0.5}, {100, 50}, false, {}},
      {{0, 20}, {0, 0}, {100, 50}, true, {0.8, 0.8}},
      {{0, 0}, {1, 1}, {100, 100}, false, {}},
      {{0, 0}, {-3, NAN}, {100, 100}, true, {0, 1}},
  };
  for (const Case& c : cases) {
    RealPoint f;
    ASSERT_EQ(kaleidon::ToneLensFactors({0, 0}, c.size, c.minimum, c.centre, f), c.scaled);
    if (!c.scaled) continue;
    EXPECT_NEAR(f.h, c.factors.h, 1e-12);
    EXPECT_NEAR(f.v, c.factors.v, 1e-12);
  }
}

}  // namespace
