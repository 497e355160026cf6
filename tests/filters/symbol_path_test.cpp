// The symbol path's placement engine as a kernel: where pass 2 puts the instances along a line, an
// arc and a closed path, checked against arc lengths found by dense sampling; the symbol row's
// sources; and records no panel would make.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "filters/symbol_path_engine.h"
#include "presets/records/symbol_path.h"

namespace kaleidon::testing::symbol_path_kernel {

using kaleidon::MeasureAndPlaceForTest;
using kaleidon::MeasuredPath;
using kaleidon::MetaBrushPGParams;

sdk::PathSegment Corner(double x, double y) { return {{x, y}, {x, y}, {x, y}, true}; }

// A path sampled densely: the point at an arc length, found without the engine's arithmetic.
class DenseSamples {
 public:
  DenseSamples(const std::vector<sdk::PathSegment>& s, bool closed) {
    auto add = [&](const sdk::PathSegment& a, const sdk::PathSegment& b) {
      constexpr int kSteps = 20000;
      for (int i = points_.empty() ? 0 : 1; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps, u = 1 - t;
        const sdk::RealPoint p{u * u * u * a.p.h + 3 * u * u * t * a.out.h + 3 * u * t * t * b.in.h + t * t * t * b.p.h,
                               u * u * u * a.p.v + 3 * u * u * t * a.out.v + 3 * u * t * t * b.in.v + t * t * t * b.p.v};
        lengths_.push_back(points_.empty() ? 0 : lengths_.back() + std::hypot(p.h - points_.back().h, p.v - points_.back().v));
        points_.push_back(p);
      }
    };
    for (std::size_t i = 0; i + 1 < s.size(); ++i) add(s[i], s[i + 1]);
    if (closed) add(s.back(), s.front());
  }
  double Length() const { return lengths_.back(); }
  sdk::RealPoint At(double length) const {
    std::size_t i = 1;
    while (i + 1 < lengths_.size() && lengths_[i] < length) ++i;
    const double f = (length - lengths_[i - 1]) / (lengths_[i] - lengths_[i - 1]);
    return {points_[i - 1].h + f * (points_[i].h - points_[i - 1].h),
            points_[i - 1].v + f * (points_[i].v - points_[i - 1].v)};
  }

 private:
  std::vector<sdk::RealPoint> points_;
  std::vector<double> lengths_;
};

MetaBrushPGParams Defaults() {
  MetaBrushPGParams p{};
  kaleidon::SetDefaultMetaBrushParams(p);
  p.randomSeed = 7;
  return p;
}

// A quarter circle of radius 100 as one Bezier, and a 100 x 100 square.
const double kKappa = 0.5522847498307936 * 100;
const std::vector<sdk::PathSegment> kLine = {Corner(0, 0), Corner(105, 0)};
const std::vector<sdk::PathSegment> kArc = {{{100, 0}, {100, 0}, {100, kKappa}, false},
                                            {{0, 100}, {kKappa, 100}, {0, 100}, false}};
const std::vector<sdk::PathSegment> kSquare = {Corner(0, 0), Corner(100, 0), Corner(100, 100), Corner(0, 100)};

struct PlacementCase {
  const char* name;
  const std::vector<sdk::PathSegment>* path;
  bool closed;
  int16_t endAdjustment;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// Instance i sits at arc length i x step (stretched by the ratio when the ends are adjusted), each
// step the width 10 of the one symbol.
TEST_P(Placement, InstancesSitAtEqualArcLengthsAlongThePath) {
  const PlacementCase& c = GetParam();
  MetaBrushPGParams p = Defaults();
  p.endAdjustment = c.endAdjustment;
  const MeasuredPath measured = MeasureAndPlaceForTest(*c.path, c.closed, 1, p, {10}, {10});
  const DenseSamples dense(*c.path, c.closed);
  const double length = dense.Length();
  ASSERT_GE(measured.points.size(), 2u);
  const double step = 10 * (c.endAdjustment != 0 ? measured.ratio : 1);
  for (std::size_t i = 0; i < measured.points.size(); ++i) {
    const sdk::RealPoint expected = dense.At(static_cast<double>(i) * step);
    EXPECT_NEAR(measured.points[i].h, expected.h, 1e-3) << "instance " << i;
    EXPECT_NEAR(measured.points[i].v, expected.v, 1e-3) << "instance " << i;
  }
  const double last = static_cast<double>(measured.points.size() - 1) * step;
  if (c.endAdjustment == 0) {
    EXPECT_EQ(measured.ratio, 1);
    EXPECT_LE(last, length + 1e-6);
    EXPECT_GT(last + 10, length - 1e-6);  // no room for one more
  } else if (!c.closed) {
    // The last instance sits on the last anchor.
    EXPECT_NEAR(last, length, 1e-3);
    EXPECT_NEAR(measured.points.back().h, c.path->back().p.h, 1e-3);
    EXPECT_NEAR(measured.points.back().v, c.path->back().p.v, 1e-3);
  } else {
    // Closed: the gap back to instance 0 is one step, no instance closer than half a step.
    EXPECT_NEAR(length - last, step, 1e-3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    SymbolPath, Placement,
    ::testing::Values(PlacementCase{"line", &kLine, false, 0}, PlacementCase{"lineBySize", &kLine, false, 1},
                      PlacementCase{"lineBySpacing", &kLine, false, 2}, PlacementCase{"arc", &kArc, false, 0},
                      PlacementCase{"arcBySize", &kArc, false, 1}, PlacementCase{"square", &kSquare, true, 0},
                      PlacementCase{"squareBySize", &kSquare, true, 1}, PlacementCase{"squareBySpacing", &kSquare, true, 2}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST(SymbolPathPlacement, EndAdjustmentBySizeScalesAndBySpacingOnlyStretches) {
  // The 105 point line holds 11 instances of width 10; by size they grow by 105/100.
  for (const int16_t adjustment : {1, 2}) {
    MetaBrushPGParams p = Defaults();
    p.endAdjustment = adjustment;
    const MeasuredPath m = MeasureAndPlaceForTest(kLine, false, 1, p, {10}, {10});
    ASSERT_EQ(m.points.size(), 11u);
    EXPECT_NEAR(m.ratio, 1.05, 1e-12);
    EXPECT_NEAR(m.points[1].h, 10.5, 1e-9);
    EXPECT_NEAR(m.points[10].h, 105, 1e-9);
  }
}

TEST(SymbolPathPlacement, TangentsFollowTheArc) {
  MetaBrushPGParams p = Defaults();
  p.endAdjustment = 0;
  const MeasuredPath m = MeasureAndPlaceForTest(kArc, false, 1, p, {10}, {10});
  for (std::size_t i = 0; i < m.points.size(); ++i) {
    // On a circle about the origin the tangent, counter-clockwise, is the radius turned by 90 degrees.
    const double expected = std::atan2(m.points[i].v, m.points[i].h) + std::numbers::pi / 2;
    EXPECT_NEAR(std::remainder(m.placements[i].tangentAngle - expected, 2 * std::numbers::pi), 0, 2e-3) << i;
  }
}

TEST(SymbolPathPlacement, ASingleAnchorGetsOneInstanceAtItsAnchor) {
  const MeasuredPath m = MeasureAndPlaceForTest({Corner(5, 7)}, false, 1, Defaults(), {10}, {10});
  ASSERT_EQ(m.points.size(), 1u);
  EXPECT_EQ(m.points[0].h, 5);
  EXPECT_EQ(m.points[0].v, 7);
}

struct SymbolRowCase {
  const char* name;
  int16_t mode;
  bool invert;
  int symbols;
  std::vector<int16_t> expected;
};

class SymbolRow : public ::testing::TestWithParam<SymbolRowCase> {};

TEST_P(SymbolRow, ChoosesTheSymbolsInItsOrder) {
  const SymbolRowCase& c = GetParam();
  MetaBrushPGParams p = Defaults();
  p.endAdjustment = 0;
  p.rowMode[0] = c.mode;
  p.rowInvert[0] = c.invert;
  const std::vector<double> sizes(static_cast<std::size_t>(c.symbols), 10.0);
  const MeasuredPath m = MeasureAndPlaceForTest({Corner(0, 0), Corner(1000, 0)}, false, 1, p, sizes, sizes);
  ASSERT_GE(m.placements.size(), c.expected.size());
  for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(m.placements[i].symbolIndex, c.expected[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    SymbolPath, SymbolRow,
    ::testing::Values(SymbolRowCase{"even", 0, false, 3, {0, 1, 2, 0, 1, 2}},
                      SymbolRowCase{"evenInverted", 0, true, 3, {2, 1, 0, 2, 1, 0}},
                      SymbolRowCase{"period", 3, false, 2, {0, 0, 0, 0, 1, 1, 1, 1, 0, 0}},
                      SymbolRowCase{"periodInverted", 3, true, 2, {1, 1, 1, 1, 0, 0, 0, 0, 1}},
                      // Without a measured stroke width the stroke-width source acts as the even one.
                      SymbolRowCase{"strokeWidthUnmeasured", 1, false, 3, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<SymbolRowCase>& info) { return info.param.name; });

TEST(SymbolPathVariation, ARandomWeightOfZeroGivesNoVariation) {
  MetaBrushPGParams p = Defaults();
  p.randomWeight = 0;
  p.sizeJitter = {0.5, 0};
  p.angleJitter = 1;
  p.rowRandom[3] = p.rowRandom[7] = 1;
  const MeasuredPath m = MeasureAndPlaceForTest(kLine, false, 1, p, {10}, {10});
  for (const kaleidon::SymbolPlacement& placement : m.placements) {
    EXPECT_EQ(placement.scaleX, 1);
    EXPECT_EQ(placement.angleOffset, 0);
  }
}

TEST(SymbolPathVariation, PlusMinusAlternatesFromOneInstanceToTheNext) {
  MetaBrushPGParams p = Defaults();
  p.endAdjustment = 0;
  p.spacingJitter = {0, 0.5};
  p.rowAlternate[2] = 1;
  p.sizeJitter = {0.5, 0};
  p.rowAlternate[3] = 1;
  const MeasuredPath m = MeasureAndPlaceForTest(kLine, false, 1, p, {10}, {10});
  ASSERT_GE(m.placements.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const double sign = i % 2 == 0 ? -1 : 1;
    EXPECT_DOUBLE_EQ(m.placements[i].offsetY, sign * 0.5 * 10) << i;
    EXPECT_DOUBLE_EQ(m.placements[i].scaleX, 1 + sign * 0.5) << i;
  }
}

// Records no panel makes: every number ends finite and the work stays bounded.
TEST(SymbolPathRecords, HostileValuesGiveFiniteBoundedPlacements) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  MetaBrushPGParams p = Defaults();
  p.size = nan;
  p.spacing = -1e9;
  p.sizeJitter = {nan, 1e9};
  p.shearJitter = {1, 1};
  p.distortionJitter = {1, 1};
  p.angleJitter = std::numeric_limits<double>::infinity();
  p.periodCount = 0;
  p.fadeSteps = 0;
  p.rowMode[0] = 3;
  p.rowMode[1] = 77;
  p.randomWeight = nan;
  const kaleidon::MetaBrushPGParams safe = kaleidon::SanitizedSymbolPathParams(p);
  EXPECT_EQ(safe.size, 1);
  EXPECT_EQ(safe.spacing, 0);
  EXPECT_EQ(safe.periodCount, 2u);
  EXPECT_EQ(safe.fadeSteps, 1);
  EXPECT_EQ(safe.rowMode[1], 0);
  // An angle is an angle, whatever its size: 270 degrees turn as -90 do.
  p.angle = 1.5 * std::numbers::pi;
  p.shiftAngle = 1e300;
  const kaleidon::MetaBrushPGParams turned = kaleidon::SanitizedSymbolPathParams(p);
  EXPECT_NEAR(turned.angle, -0.5 * std::numbers::pi, 1e-12);
  EXPECT_LE(std::fabs(turned.shiftAngle), std::numbers::pi);
  // Zero-size symbols on a long line: steps of one point, at most 32767 instances.
  const MeasuredPath m =
      MeasureAndPlaceForTest({Corner(0, 0), Corner(100000, 0)}, false, 1, p, {0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(m.placements.size(), static_cast<std::size_t>(kaleidon::kMaxInstancesPerPath));
  for (const kaleidon::SymbolPlacement& s : m.placements) {
    for (double v : {s.scaleX, s.scaleY, s.offsetX, s.offsetY, s.angleOffset, s.shearH, s.shearV, s.distortionH,
                     s.distortionV, s.tangentAngle})
      ASSERT_TRUE(std::isfinite(v));
  }
  for (const sdk::RealPoint& point : m.points) ASSERT_TRUE(std::isfinite(point.h) && std::isfinite(point.v));
}

}  // namespace kaleidon::testing::symbol_path_kernel
