// The brush kernels: the falloff and the swept angle at their edges, the craft maps through the
// driver against the exactly mapped curve, and the rough tool's subdivision and displacement,
// reproducible for a seed and bounded by the segment buffer.
#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/host/suites/random.h"
#include "tests/geometry/curve_samples.h"
#include "tests/geometry/geometry_test_support.h"
#include "geometry/fast_trig.h"
#include "geometry/point_box.h"
#include "tools/brush_kernels.h"
#include "tools/rough_tool.h"

namespace brush_kernels_test {

using kaleidon::PackWidth;
using kaleidon::PathSegment;
using kaleidon::RealPoint;
using kaleidon::ToolDragState;
using kaleidon::testing::Circle;
using kaleidon::testing::Corner;
using kaleidon::testing::DistanceToPolyline;
using kaleidon::testing::GeometryTest;
using kaleidon::testing::PackWidthName;
using kaleidon::testing::Samples;
using kaleidon::testing::Smooth;
constexpr double kPi = std::numbers::pi;

TEST(BrushWeight, FollowsTheResistanceAndEndsAtTheRadius) {
  struct Case {
    double d, r;
    int16_t resistance;
    bool inside;
    double weight;
  };
  constexpr Case kCases[] = {
      {30, 100, 0, true, 0.7},    {30, 100, 1, true, 0.7},      {30, 100, 2, true, 0.49},
      {30, 100, 3, true, 0.343},  {30, 100, 4, true, 0.2401},   {0, 100, 4, true, 1},
      {100, 100, 0, false, 0},    {100.5, 100, 2, false, 0},    {99.999, 100, 0, true, 0.00001},
      {30, 100, -7, true, 0.7},   {30, 100, 99, true, 0.2401},  {INFINITY, 100, 2, false, 0},
      {NAN, 100, 2, false, 0},    {30, NAN, 2, false, 0},       {0, 0, 2, false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.d << " of " << c.r << " at " << c.resistance);
    double w = -1;
    EXPECT_EQ(kaleidon::BrushWeight(c.d, c.r, c.resistance, w), c.inside);
    if (c.inside) {
      EXPECT_NEAR(w, c.weight, 1e-12);
    }
  }
}

class BrushKernels : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    kaleidon::sRandom = &host::randomSuiteTable();
    buffer_.resize(kaleidon::kSegmentBufferSlots);
  }
  std::vector<PathSegment> buffer_;
};

TEST_F(BrushKernels, TheDragAngleIsSignedWrappedAndZeroNearTheCentre) {
  struct Case {
    RealPoint previous, current;
    double angle;
  };
  const Case kCases[] = {
      {{10, 0}, {0, 10}, kPi / 2},  {{0, 10}, {10, 0}, -kPi / 2},
      {{-10, 1}, {-10, -1}, 2 * std::atan2(1, 10) - 2 * kPi + 2 * kPi},  // across the negative x axis
      {{0.05, 0.05}, {10, 10}, 0},  {{10, 10}, {0.1, -0.1}, 0},          {{10, 0}, {10, 0}, 0},
  };
  for (const Case& c : kCases) {
    const double a = kaleidon::BrushDragAngle({0, 0}, c.previous, c.current);
    EXPECT_NEAR(a, c.angle, 1e-12);
    EXPECT_LE(std::fabs(a), kPi);
  }
}

// The map of one point written out again: weight (1 - d/r)^2 about the press point.
RealPoint Reference(int16_t mode, RealPoint p, RealPoint press, RealPoint vector, double scale, double angle) {
  const double r = 60, d = std::hypot(p.h - press.h, p.v - press.v);
  if (d >= r) return p;
  const double w = (1 - d / r) * (1 - d / r);
  const double dx = p.h - press.h, dy = p.v - press.v;
  switch (mode) {
    case kaleidon::kBrushScale: {
      const double f = std::max(0.0, 1 + w * scale);
      return {press.h + f * dx, press.v + f * dy};
    }
    case kaleidon::kBrushRotate: {
      const double a = w * angle;
      return {press.h + dx * std::cos(a) - dy * std::sin(a), press.v + dx * std::sin(a) + dy * std::cos(a)};
    }
    default: return {p.h + w * vector.h, p.v + w * vector.v};
  }
}

// Every mode on a circle and a square crossing the area: the craft driver's curves stay within
// a point of the exactly mapped samples, and a square's side crossing the area with both corners
// outside is bent too.
TEST_F(BrushKernels, CraftFollowsTheExactlyMappedCurve) {
  const RealPoint press{50, 40};
  ToolDragState drag;
  drag.mouseDownPoint = drag.toolCentre = drag.previousPoint = press;
  drag.currentPoint = {70, 55};
  drag.scaleAccumulator = 1.5;
  drag.angleAccumulator = kPi / 3;
  const std::vector<PathSegment> square = {Corner(0, 0), Corner(100, 0), Corner(100, 80), Corner(0, 80)};
  for (const int16_t mode : {kaleidon::kBrushMove, kaleidon::kBrushScale, kaleidon::kBrushRotate}) {
    for (const std::vector<PathSegment>& source : {Circle(50, 40, 30), square}) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << ", " << source.size() << " segments");
      int32_t count = 0;
      ASSERT_EQ(kaleidon::CraftSegments(drag, mode, 2, 60, source.data(), int32_t(source.size()), true, buffer_.data(),
                                        count),
                sdk::kNoError);
      ASSERT_GE(count, int32_t(source.size()));
      const std::vector<PathSegment> mapped(buffer_.begin(), buffer_.begin() + count);
      const std::vector<RealPoint> line = Samples(mapped, 64);
      double worst = 0;
      for (const RealPoint p : Samples(source, 200))
        worst = std::max(worst, DistanceToPolyline(Reference(mode, p, press, {20, 15}, 1.5, kPi / 3), line));
      EXPECT_LE(worst, 1.0);
    }
  }
}

// A curve's points in one call of a mode's many-point map come out as point by point: the same
// answer and bits for curves inside, across and outside the area, at every resistance.
TEST_F(BrushKernels, CraftManyPointMapsGiveTheOnePointMapsCurves) {
  const RealPoint press{50, 40};
  ToolDragState drag;
  drag.mouseDownPoint = drag.currentPoint = press;
  const PathSegment curves[][2] = {
      {Smooth(40, 30, 30, 20, 60, 35), Smooth(70, 50, 60, 45, 90, 60)},
      {Corner(-20, 40), Corner(120, 40)},
      {Corner(0, 0), Smooth(300, 300, 250, 280, 320, 330)},
      {Corner(400, 400), Corner(500, 420)},
      {Corner(45, 45), Corner(1e300, -1e300)},  // an end far outside
  };
  for (const int16_t resistance : {0, 2, 4})
    for (const int16_t mode : {kaleidon::kBrushMove, kaleidon::kBrushScale, kaleidon::kBrushRotate})
      for (const auto& curve : curves)
        for (const bool subdivide : {true, false}) {
          kaleidon::gBrushMapParams = {press, resistance, kPi / 3};
          PathSegment pairs[2][2] = {{curve[0], curve[1]}, {curve[0], curve[1]}};
          sdk::ErrorCode results[2];
          for (int many = 0; many < 2; ++many)
            results[many] = kaleidon::DeformSegmentCraft(drag, kaleidon::CraftMapOfMode(mode), pairs[many], subdivide,
                                                         60, {20, 15}, nullptr,
                                                         many ? kaleidon::CraftManyMapOfMode(mode) : nullptr);
          SCOPED_TRACE(::testing::Message() << "mode " << mode << ", resistance " << resistance << ", curve from "
                                            << curve[0].p.h);
          EXPECT_EQ(results[1], results[0]);
          for (int k = 0; k < 2; ++k)
            for (const auto member : {&PathSegment::p, &PathSegment::in, &PathSegment::out}) {
              EXPECT_EQ(std::bit_cast<uint64_t>((pairs[1][k].*member).h), std::bit_cast<uint64_t>((pairs[0][k].*member).h));
              EXPECT_EQ(std::bit_cast<uint64_t>((pairs[1][k].*member).v), std::bit_cast<uint64_t>((pairs[0][k].*member).v));
            }
        }
}

// The craft driver answers a path's source curves eight at a time, in packs of every width: every
// path comes out bit for bit as curve by curve through the one-point map, with curves inside,
// across and outside the area, straight curves, paths longer than a batch, open and closed.
TEST_F(BrushKernels, CraftPathsAnsweredAheadGiveTheBitsOfTheCurveByCurveMaps) {
  const RealPoint press{150, 40};
  ToolDragState drag;
  drag.mouseDownPoint = drag.toolCentre = drag.previousPoint = press;
  drag.currentPoint = {170, 55};
  drag.scaleAccumulator = 0.3;
  drag.angleAccumulator = 0.4;
  std::vector<PathSegment> zigzag;
  for (int k = 0; k < 23; ++k)
    zigzag.push_back(k % 3 == 0 ? Corner(k * 14.0, k % 2 * 30.0)
                                : Smooth(k * 14.0, k % 2 * 30.0, k * 14.0 - 5, 8, k * 14.0 + 5, -8));
  struct Case {
    const char* name;
    bool closed;
    std::vector<PathSegment> path;
    double radius;
  };
  const Case cases[] = {
      {"open zigzag across the area, three batches", false, zigzag, 60},
      {"closed zigzag inside the area", true, zigzag, 400},
      {"a circle about the centre", true, Circle(150, 40, 30), 45},
      {"straight curves", false, {Corner(120, 20), Corner(160, 30), Corner(190, -10)}, 80},
  };
  for (const PackWidth width : {PackWidth::kNarrow, PackWidth::kWide, PackWidth::kFull}) {
    if (kaleidon::SetPackWidth(width) != width) continue;  // a processor without AVX2 or AVX-512
    for (const Case& c : cases)
      for (const int16_t mode : {kaleidon::kBrushMove, kaleidon::kBrushScale, kaleidon::kBrushRotate}) {
        SCOPED_TRACE(::testing::Message() << c.name << ", mode " << mode << PackWidthName(width));
        const auto n = static_cast<int32_t>(c.path.size());
        std::vector<PathSegment> expected(kaleidon::kSegmentBufferSlots);
        int32_t expectedCount = 0;
        {
          const RealPoint vector = mode == kaleidon::kBrushScale    ? RealPoint{drag.scaleAccumulator, 0}
                                   : mode == kaleidon::kBrushRotate ? RealPoint{drag.angleAccumulator, 0}
                                                                    : RealPoint{20, 15};
          kaleidon::gBrushMapParams = {press, 2, drag.angleAccumulator};
          const sdk::RealRect box{press.h - c.radius, press.v + c.radius, press.h + c.radius, press.v - c.radius};
          kaleidon::MappedAnchors anchors;
          const sdk::ErrorCode result = kaleidon::BrushPathInBuffer(
              c.path.data(), n, c.closed, box, expected.data(), expectedCount, [&](PathSegment pair[2], bool subdivide) {
                const sdk::ErrorCode mapped = kaleidon::DeformSegmentCraft(drag, kaleidon::CraftMapOfMode(mode), pair,
                                                                           subdivide, c.radius, vector, &anchors);
                return mapped == kaleidon::kPointOutsideArea ? sdk::kNoError : mapped;
              });
          ASSERT_EQ(result, sdk::kNoError);
        }
        int32_t count = -1;
        ASSERT_EQ(kaleidon::CraftSegments(drag, mode, 2, c.radius, c.path.data(), n, c.closed, buffer_.data(), count),
                  sdk::kNoError);
        ASSERT_EQ(count, expectedCount);
        EXPECT_GE(count, n);
        for (int32_t k = 0; k < count; ++k)
          for (const auto member : {&PathSegment::p, &PathSegment::in, &PathSegment::out}) {
            EXPECT_EQ(std::bit_cast<uint64_t>((buffer_[k].*member).h), std::bit_cast<uint64_t>((expected[k].*member).h)) << k;
            EXPECT_EQ(std::bit_cast<uint64_t>((buffer_[k].*member).v), std::bit_cast<uint64_t>((expected[k].*member).v)) << k;
          }
        for (int32_t k = 0; k < count; ++k) EXPECT_EQ(buffer_[k].corner, expected[k].corner) << k;
      }
  }
  kaleidon::SetPackWidth(PackWidth::kFull);
}

// A side crossing the area with both corners outside is split at the middle of its inside part,
// so that it bends although no anchor lies in the area; an open path gets its end handles back
// on their anchors.
TEST_F(BrushKernels, CraftSplitsASideThatCrossesTheAreaWithBothEndsOutside) {
  ToolDragState drag;
  drag.mouseDownPoint = drag.toolCentre = drag.previousPoint = {50, 0};
  drag.currentPoint = {50, 10};
  const std::vector<PathSegment> line = {Smooth(-1000, 0, -1020, 0, -900, 5), Smooth(1000, 0, 900, 5, 1020, 0)};
  int32_t count = 0;
  ASSERT_EQ(kaleidon::CraftSegments(drag, kaleidon::kBrushMove, 2, 60, line.data(), 2, false, buffer_.data(), count),
            sdk::kNoError);
  ASSERT_GT(count, 2);
  double highest = -INFINITY;
  for (int32_t k = 0; k < count; ++k) highest = std::max(highest, buffer_[k].p.v);
  EXPECT_GT(highest, 5);
  EXPECT_EQ(buffer_[0].in.h, buffer_[0].p.h);
  EXPECT_EQ(buffer_[count - 1].out.h, buffer_[count - 1].p.h);
}

// A drag so large that points leave the range of reals leaves the path as it was.
TEST_F(BrushKernels, CraftLeavesAPathThatWouldLeaveTheReals) {
  ToolDragState drag;
  drag.mouseDownPoint = drag.toolCentre = drag.previousPoint = {0, 0};
  drag.currentPoint = {1.7e308, 1.7e308};
  const std::vector<PathSegment> square = {Corner(1.6e308, 0), Corner(1.7e308, 0), Corner(1.7e308, 10), Corner(1.6e308, 10)};
  const std::vector<PathSegment> near = {Corner(-10, -10), Corner(10, -10), Corner(10, 10), Corner(-10, 10)};
  for (const std::vector<PathSegment>& source : {square, near}) {
    int32_t count = -1;
    EXPECT_EQ(kaleidon::CraftSegments(drag, kaleidon::kBrushMove, 2, 100, source.data(), 4, true, buffer_.data(), count),
              sdk::kNoError);
    for (int32_t k = 0; k < count; ++k) EXPECT_TRUE(kaleidon::testing::IsFinite(buffer_[k]));
  }
}

struct RoughRun {
  std::vector<PathSegment> out;
  sdk::ErrorCode result;
};

RoughRun Roughen(std::vector<PathSegment>& buffer, const kaleidon::RoughParams& rough, int16_t lineMode,
                 const std::vector<PathSegment>& source, int32_t seed) {
  kaleidon::sRandom->setRandomSeed(seed);
  int32_t count = 0;
  const sdk::ErrorCode result = kaleidon::RoughSegments(rough, lineMode, rough.press, 100, source.data(),
                                                        int32_t(source.size()), true, buffer.data(), count);
  return {{buffer.begin(), buffer.begin() + count}, result};
}

bool Same(const std::vector<PathSegment>& a, const std::vector<PathSegment>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k].p.h != b[k].p.h || a[k].p.v != b[k].p.v || a[k].in.h != b[k].in.h || a[k].out.v != b[k].out.v) return false;
  return true;
}

TEST_F(BrushKernels, RoughIsReproducibleForItsSeedAndBoundedByTheBuffer) {
  const std::vector<PathSegment> square = {Corner(0, 0), Corner(60, 0), Corner(60, 60), Corner(0, 60)};
  const kaleidon::RoughParams rough{{30, 30}, 3, 12};
  const RoughRun a = Roughen(buffer_, rough, 1, square, 7), b = Roughen(buffer_, rough, 1, square, 7),
                 c = Roughen(buffer_, rough, 1, square, 8);
  EXPECT_TRUE(Same(a.out, b.out));
  EXPECT_FALSE(Same(a.out, c.out));
  // Pieces longer than 72 / |s| = 24 pt are halved: every side becomes 4 pieces of 15 pt.
  EXPECT_EQ(a.out.size(), 16u);
  // Each displacement is at most |a| / 2.
  const RoughRun still = Roughen(buffer_, {{30, 30}, 3, 0}, 1, square, 7);
  for (std::size_t k = 0; k < a.out.size(); ++k)
    EXPECT_LE(std::hypot(a.out[k].p.h - still.out[k].p.h, a.out[k].p.v - still.out[k].p.v), 6 + 1e-9);
  // A size so large that every piece is split to a point's length fills the buffer and then
  // stops splitting: the path is left as it was, and the walk ends.
  std::vector<PathSegment> zigzag;
  for (int k = 0; k < 400; ++k) zigzag.push_back(Corner(k % 2 == 0 ? -50 : 50, -40 + k * 0.2));
  const RoughRun full = Roughen(buffer_, {{0, 0}, 1e9, 5}, 0, zigzag, 7);
  EXPECT_EQ(full.result, sdk::kNoError);
  EXPECT_TRUE(full.out.empty());
  // A size and an amount of 0 leave the path.
  EXPECT_TRUE(Roughen(buffer_, {{30, 30}, 0, 0}, 0, square, 7).out.empty());
}

// A path clear of a step's reach (the area about the map's centre and the box about the tool
// centre in which the walk splits curves) comes out of the driver as it went in, so that a drag
// passes it by unread; one inside the area about the map's centre is changed, in every mode and
// for the rough tool with its tool centre away from the press.
TEST_F(BrushKernels, APathClearOfTheStepsReachComesOutAsItWentIn) {
  constexpr double kRadius = 60;
  const auto blob = [](RealPoint at) {
    return std::vector<PathSegment>{Smooth(at.h, at.v, at.h - 4, at.v + 2, at.h + 4, at.v - 2), Corner(at.h + 10, at.v),
                                    Smooth(at.h + 10, at.v + 10, at.h + 12, at.v + 6, at.h + 8, at.v + 14),
                                    Corner(at.h, at.v + 10)};
  };
  const auto comesBack = [&](const std::vector<PathSegment>& source, int32_t count) {
    return count == 0 || (count == int32_t(source.size()) && Same(source, {buffer_.begin(), buffer_.begin() + count}));
  };
  const auto boxOf = [](const std::vector<PathSegment>& path) {
    kaleidon::PointBox box;
    for (const PathSegment& s : path)
      for (const RealPoint p : {s.p, s.in, s.out}) box.Add(p);
    return box;
  };
  // Blobs (their points from -4 to 12 across, -2 to 14 up from where they are put) 1 pt beyond each
  // side of the reach, and one about the map's centre.
  const auto check = [&](const sdk::RealRect& reach, RealPoint centre, const auto& deform) {
    const RealPoint beyond[] = {{reach.left - 13, centre.v}, {reach.right + 5, centre.v},
                                {centre.h, reach.top + 3}, {centre.h, reach.bottom - 15}};
    for (const RealPoint at : beyond) {
      SCOPED_TRACE(::testing::Message() << "at " << at.h << ", " << at.v);
      const std::vector<PathSegment> path = blob(at);
      EXPECT_TRUE(boxOf(path).ClearOf(reach));
      EXPECT_TRUE(comesBack(path, deform(path)));
    }
    const std::vector<PathSegment> inside = blob({centre.h + kRadius / 3, centre.v});
    EXPECT_FALSE(boxOf(inside).ClearOf(reach));
    EXPECT_FALSE(comesBack(inside, deform(inside)));
  };
  ToolDragState drag;
  drag.mouseDownPoint = drag.toolCentre = {0, 0};
  drag.previousPoint = {150, 20};
  drag.currentPoint = {160, 30};
  drag.scaleAccumulator = 0.5;
  drag.angleAccumulator = 0.4;
  for (const int16_t mode : {kaleidon::kBrushMove, kaleidon::kBrushSweep, kaleidon::kBrushScale, kaleidon::kBrushRotate}) {
    SCOPED_TRACE(mode);
    drag.incrementalMove = mode == kaleidon::kBrushSweep ? 1 : 0;
    check(kaleidon::CraftReach(drag, mode, kRadius), mode == kaleidon::kBrushSweep ? drag.currentPoint : drag.mouseDownPoint,
          [&](const std::vector<PathSegment>& path) {
            int32_t count = 0;
            EXPECT_EQ(kaleidon::CraftSegments(drag, mode, 2, kRadius, path.data(), int32_t(path.size()), true,
                                              buffer_.data(), count),
                      sdk::kNoError);
            return count;
          });
  }
  const kaleidon::RoughParams rough{{0, 0}, 3, 12};
  const RealPoint toolCentre{100, -40};
  check(kaleidon::RoughReach(rough, toolCentre, kRadius), rough.press, [&](const std::vector<PathSegment>& path) {
    kaleidon::sRandom->setRandomSeed(7);
    int32_t count = 0;
    EXPECT_EQ(kaleidon::RoughSegments(rough, 1, toolCentre, kRadius, path.data(), int32_t(path.size()), true,
                                      buffer_.data(), count),
              sdk::kNoError);
    return count;
  });
}

// The push goes across the path at the angle the handles give: a quarter turn from the one handle
// off the anchor, else halfway between the two handles' angles in (-pi, pi] (so that handles either
// side of the negative x axis push along the positive one), reversed for a negative draw.
TEST_F(BrushKernels, RoughPushesAtTheAngleTheHandlesGive) {
  struct Case {
    const char* name;
    RealPoint in, out;
  };
  const Case cases[] = {
      {"in on the anchor", {0, 0}, {1, 0}},       {"in on the anchor, out down", {0, 0}, {0, -3}},
      {"out on the anchor", {-2, 1}, {0, 0}},     {"both on the anchor", {0, 0}, {0, 1e-12}},
      {"smooth", {-1, 0}, {1, 0}},                {"smooth, reversed", {1, 0}, {-1, 0}},
      {"smooth, slanted", {-3, -4}, {6, 8}},      {"about the negative x axis", {-1, -0.1}, {-1, 0.1}},
      {"out at minus pi", {0, 1}, {-1, -0.0}},   {"a cusp", {1, 1.0001}, {1, 1}},
      {"a right angle", {0, 2}, {5, 0}},
  };
  const auto angle = [](RealPoint p) { return p.h == 0 && p.v == 0 ? 0.0 : std::atan2(p.v, p.h); };
  for (const Case& c : cases) {
    for (const int32_t seed : {3, 4}) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      kaleidon::sRandom->setRandomSeed(seed);
      const double v = (kaleidon::sRandom->randomReal() - 0.5) * 10;
      const bool inOn = std::fabs(c.in.h) <= sdk::kRealPointTolerance && std::fabs(c.in.v) <= sdk::kRealPointTolerance;
      const bool outOn = std::fabs(c.out.h) <= sdk::kRealPointTolerance && std::fabs(c.out.v) <= sdk::kRealPointTolerance;
      const double theta = inOn ? angle(c.out) + kPi / 2 : outOn ? angle(c.in) - kPi / 2 : (angle(c.out) + angle(c.in)) / 2;
      kaleidon::sRandom->setRandomSeed(seed);
      PathSegment s{{0, 0}, c.in, c.out, false};
      ASSERT_EQ(kaleidon::RoughDisplacePoint({{0, 0}, 1, -10}, s, 100), sdk::kNoError);
      EXPECT_NEAR(s.p.h, v * std::cos(theta), 1e-12);
      EXPECT_NEAR(s.p.v, v * std::sin(theta), 1e-12);
      EXPECT_NEAR(s.out.h - s.p.h, c.out.h, 1e-12);
      EXPECT_NEAR(s.in.v - s.p.v, c.in.v, 1e-12);
    }
  }
}

// Polyline mode turns the anchors inside the area into corners; straight pieces that get split
// keep their shape before the displacement.
TEST_F(BrushKernels, RoughPolylineMakesCornersAndSplitsKeepStraightPieces) {
  const std::vector<PathSegment> square = {Corner(0, 0), Corner(60, 0), Corner(60, 60), Corner(0, 60)};
  const RoughRun flat = Roughen(buffer_, {{30, 30}, 3, 0}, 1, square, 1);
  for (const PathSegment& s : flat.out) {
    const bool onOutline = s.p.h == 0 || s.p.h == 60 || s.p.v == 0 || s.p.v == 60;
    EXPECT_TRUE(onOutline);
  }
  const RoughRun poly = Roughen(buffer_, {{30, 30}, 3, 10}, 0, square, 1);
  for (const PathSegment& s : poly.out) {
    EXPECT_EQ(s.in.h, s.p.h);
    EXPECT_EQ(s.out.v, s.p.v);
    EXPECT_TRUE(s.corner);
  }
  // A 100 pt side with size 7.2 (pieces up to 10 pt) is halved four times into 16 equal pieces,
  // each straight with its handles at its thirds.
  const std::vector<PathSegment> big = {Corner(0, 0), Corner(100, 0), Corner(100, 100), Corner(0, 100)};
  const RoughRun even = Roughen(buffer_, {{50, 50}, 7.2, 0}, 1, big, 1);
  ASSERT_EQ(even.out.size(), 64u);
  for (std::size_t k = 0; k < even.out.size(); ++k) {
    SCOPED_TRACE(k);
    const PathSegment& a = even.out[k];
    const PathSegment& b = even.out[(k + 1) % even.out.size()];
    EXPECT_NEAR(std::hypot(b.p.h - a.p.h, b.p.v - a.p.v), 6.25, 1e-9);
    EXPECT_NEAR(a.out.h, a.p.h + (b.p.h - a.p.h) / 3, 1e-9);
    EXPECT_NEAR(a.out.v, a.p.v + (b.p.v - a.p.v) / 3, 1e-9);
    EXPECT_NEAR(b.in.h, b.p.h + (a.p.h - b.p.h) / 3, 1e-9);
    EXPECT_NEAR(b.in.v, b.p.v + (a.p.v - b.p.v) / 3, 1e-9);
  }
}

// Whether two runs of segments hold the same bits, NaN and -0 included.
bool SameBits(const std::vector<PathSegment>& a, const std::vector<PathSegment>& b) {
  return a.size() == b.size() && kaleidon::SameBits(a.data(), b.data(), int32_t(a.size()));
}

// The displacement of a whole buffer gives, point by point, the bits, the answer and the draws of
// the one-point form. Runs of anchors with both handles off them (handles about the negative x
// axis and on it from either side of zero, anchors just inside and at the radius) take the packs;
// one odd point among them (a handle on its anchor, exactly or within the tolerance, an anchor on
// the press point, tiny and huge offsets, points that are no number, moves that overflow) sends
// its pack point by point. Every length, so that each lane and the short last pack meet each kind;
// in packs of every width the processor runs.
TEST_F(BrushKernels, RoughDisplacementOfManyPointsGivesTheOnePointBits) {
  constexpr double kRadius = 50;
  const RealPoint press{3, -2};
  const double tiny = 1e-160, big = 1e300, huge = 1.5e308;
  const std::vector<PathSegment> plain = {
      Smooth(10, 10, 8, 9, 12, 11),
      {{2, -3}, {1, -3.1}, {1, -2.9}, false},
      {{2, 0}, {1, -0.0}, {1, 0.0}, false},
      {{2, 0}, {3, -0.0}, {1, 0.0}, false},
      {{0, 0}, {0, 1}, {-1, -0.0}, false},
      {{0, 0}, {0, -1}, {1, 0}, false},
      Smooth(press.h + kRadius, press.v, 0, 0, 1, 1),
      Smooth(press.h + std::nextafter(kRadius, 0.0), press.v, 0, 0, 1, 1),
      Smooth(press.h + 40, press.v + 40, 0, 0, 1, 1),
      Smooth(-1, 4, -2, 3, 0, 6),
  };
  const std::vector<PathSegment> odd = {
      Corner(5, 5),
      {{7, 1}, {7, 1}, {9, 4}, false},
      {{-4, 6}, {-6, 3}, {-4, 6}, false},
      {{1, 1}, {1 + 1e-8, 1 - 1e-8}, {3, 1}, false},
      {press, {press.h - 1, press.v}, {press.h + 1, press.v}, false},
      {{1, 1}, {1 + tiny, 1 + tiny}, {1 - tiny, 1}, false},
      {{1, 1}, {1 - big, 1}, {1 + big, 1 + big}, false},
      {{1, 1}, {1 - huge, 1}, {1 + huge, 1 + huge}, false},
      {{1, 1}, {NAN, 1}, {2, 2}, false},
      {{NAN, 1}, {0, 1}, {2, 2}, false},
      {{1, 1}, {0, INFINITY}, {2, 2}, false},
  };
  for (const PackWidth width : {PackWidth::kNarrow, PackWidth::kWide, PackWidth::kFull}) {
    if (kaleidon::SetPackWidth(width) != width) continue;  // a processor without AVX2 or AVX-512
    for (const double amount : {12.0, -7.5, 0.0, 1.7e308, double(INFINITY)})
      for (const bool corners : {false, true})
        for (std::size_t length = 1; length <= 3 * plain.size(); ++length)
          for (std::size_t oddOne = 0; oddOne <= odd.size(); ++oddOne) {
            SCOPED_TRACE(::testing::Message() << "amount " << amount << (corners ? ", corners" : "") << ", " << length
                                              << " points, odd point " << oddOne << PackWidthName(width));
            std::vector<PathSegment> one(length);
            for (std::size_t k = 0; k < length; ++k) one[k] = plain[(k * 7 + length) % plain.size()];
            if (oddOne < odd.size()) one[(length * 5 + oddOne) % length] = odd[oddOne];
            std::vector<PathSegment> many = one;
            const kaleidon::RoughParams rough{press, 3, amount};
            kaleidon::sRandom->setRandomSeed(int32_t(length + oddOne));
            sdk::ErrorCode expected = sdk::kNoError;
            for (PathSegment& segment : one) {
              PathSegment moved = segment;
              const sdk::ErrorCode result = kaleidon::RoughDisplacePoint(rough, moved, kRadius);
              if (result == kaleidon::kPointOutsideArea) continue;
              if (result != sdk::kNoError) {
                expected = result;
                break;
              }
              segment = corners ? PathSegment{moved.p, moved.p, moved.p, true} : moved;
            }
            const double nextDraw = kaleidon::sRandom->randomReal();
            kaleidon::sRandom->setRandomSeed(int32_t(length + oddOne));
            EXPECT_EQ(kaleidon::RoughDisplaceMany(kaleidon::RoughTestsOf(rough, kRadius), many.data(), int32_t(length),
                                                  corners),
                      expected);
            EXPECT_EQ(kaleidon::sRandom->randomReal(), nextDraw);
            EXPECT_TRUE(SameBits(many, one));
          }
  }
  kaleidon::SetPackWidth(PackWidth::kFull);
}

// The subdivision test compares squares with bounds worked out once; it answers as the distances
// would, and puts a straight piece's handles where they would, for anchors and chords an ulp either
// side of the radius and of the split length, tiny and huge pieces and points that are no number.
TEST_F(BrushKernels, RoughSubdivisionTestAnswersAsTheDistancesWould) {
  // The test as distances: either anchor inside, and a chord longer than max(1, 72/|s|).
  const auto reference = [](const kaleidon::RoughParams& rough, PathSegment pair[2], double radius) {
    const double s = std::fabs(rough.size);
    if (s == 0 || !std::isfinite(s)) return sdk::kNoError;
    const RealPoint a = pair[0].p, b = pair[1].p;
    if (!(kaleidon::PointDistance(a, rough.press) < radius) && !(kaleidon::PointDistance(b, rough.press) < radius))
      return sdk::kNoError;
    const double chord = kaleidon::PointDistance(a, b);
    if (kaleidon::PointsEqual(pair[0].out, a) || kaleidon::PointsEqual(pair[1].in, b))
      kaleidon::RoughStraightenHandles(pair, chord);
    return chord > std::max(1.0, 72 / s) ? kaleidon::kSegmentSplitWanted : sdk::kNoError;
  };
  const RealPoint press{0.3, -0.7};
  std::vector<double> lengths;
  for (const double length : {1.0, 7.2, 24.0, 100.0, 0.1}) {
    double below = length, above = length;
    for (int k = 0; k < 4; ++k) {
      lengths.push_back(below = std::nextafter(below, 0.0));
      lengths.push_back(above = std::nextafter(above, INFINITY));
    }
    lengths.push_back(length);
  }
  int splits = 0, unsplit = 0;
  for (const double size : {3.0, 10.0, 0.72, -72.0, 1e-320, 0.0, double(NAN)})
    for (const double radius : {100.0, 7.2, 24.0, double(NAN), 0.0})
      for (const double length : lengths)
        for (const double turn : {0.0, 0.3, 1.0, 2.5, -1.2}) {
          const RealPoint along{length * std::cos(turn), length * std::sin(turn)};
          // Pieces whose start lies an exact distance from the press point, and whose chord is that
          // distance; curved and straight, the other end inside and far outside.
          const RealPoint starts[] = {{press.h + along.h, press.v + along.v}, {press.h, press.v + length}};
          for (const RealPoint a : starts)
            for (const RealPoint b : {RealPoint{a.h + along.h, a.v + along.v}, RealPoint{a.h - length, a.v},
                                      RealPoint{1e200, -1e200}, RealPoint{a.h + 1e-170, a.v}, RealPoint{NAN, a.v}})
              for (const bool straight : {false, true}) {
                PathSegment pair[2] = {{a, a, straight ? a : RealPoint{a.h + 0.5, a.v + 0.25}, false},
                                       {b, straight ? b : RealPoint{b.h - 0.25, b.v + 0.5}, b, false}};
                PathSegment expected[2] = {pair[0], pair[1]};
                const kaleidon::RoughParams rough{press, size, 5};
                const sdk::ErrorCode want = reference(rough, expected, radius);
                const sdk::ErrorCode got = kaleidon::RoughNeedsSubdivision(kaleidon::RoughTestsOf(rough, radius), pair);
                ASSERT_EQ(got, want) << "size " << size << ", radius " << radius << ", length " << length << ", turn "
                                     << turn << ", to " << b.h << ", " << b.v << (straight ? ", straight" : "");
                ASSERT_TRUE(SameBits({pair[0], pair[1]}, {expected[0], expected[1]}));
                (want == kaleidon::kSegmentSplitWanted ? splits : unsplit)++;
              }
        }
  // Both answers came up, near every bound.
  EXPECT_GT(splits, 1000);
  EXPECT_GT(unsplit, 1000);
}

}  // namespace brush_kernels_test
