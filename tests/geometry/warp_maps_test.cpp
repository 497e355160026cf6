// The warp styles against an independent computation: every curve of a rectangle and a circle is
// sampled densely, each sample moved by the style's formula written out here again, and every
// moved sample must lie within the deformer's tolerance of the warped path. Also the cases in
// which the drivers leave a path alone, and the box factor's limits.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/axis_maps.h"
#include "geometry/warp_maps.h"
#include "tests/geometry/curve_samples.h"
#include "tests/geometry/geometry_test_support.h"

namespace {

using kaleidon::PackWidth;
using kaleidon::PathSegment;
using kaleidon::RealPoint;
using kaleidon::ToolDragState;
using kaleidon::WarpSetup;
using kaleidon::testing::PackWidthName;
using kaleidon::testing::Circle;
using kaleidon::testing::Corner;
using kaleidon::testing::DistanceToPolyline;
using kaleidon::testing::ExpectSameAnchors;
using kaleidon::testing::GeometryTest;
using kaleidon::testing::Samples;
using kaleidon::testing::Smooth;
using kaleidon::testing::Swapped;
constexpr double kPi = std::numbers::pi;

// The style table, typed again: profile family, centre (mirror or cursor), reference line,
// strength and the sign of the drag component.
enum Family { kArcEdges, kArcCentre, kArcShift, kCosEdges, kCosCentre, kCosShift, kSkew, kLinEdges, kLinCentre, kLinShift };
enum Ref { kMid, kBottom, kTop };
struct Style {
  Family family;
  bool mirror;
  Ref ref;
  double strength;  // in units of k, or absolute when `absolute`
  bool absolute;
  int sign;
};
const Style kStyles[22] = {
    {kArcEdges, true, kMid, 2, false, 1},     {kArcEdges, true, kBottom, 1, false, 1},
    {kArcEdges, true, kTop, 1, false, -1},    {kArcCentre, false, kMid, 2, false, 1},
    {kArcCentre, false, kBottom, 1, false, 1}, {kArcCentre, false, kTop, 1, false, -1},
    {kArcShift, false, kMid, 1, true, 1},     {kCosEdges, true, kMid, 1, false, 1},
    {kCosEdges, true, kBottom, 0.5, false, 1}, {kCosEdges, true, kTop, 0.5, false, -1},
    {kCosCentre, false, kMid, 1, false, 1},   {kCosCentre, false, kBottom, 0.5, false, 1},
    {kCosCentre, false, kTop, 0.5, false, -1}, {kCosShift, false, kMid, 0.5, true, 1},
    {kSkew, true, kMid, 2 / kPi, true, 1},    {kLinEdges, true, kMid, 2, false, 1},
    {kLinEdges, true, kBottom, 1, false, 1},  {kLinEdges, true, kTop, 1, false, -1},
    {kLinCentre, false, kMid, 2, false, 1},   {kLinCentre, false, kBottom, 1, false, 1},
    {kLinCentre, false, kTop, 1, false, -1},  {kLinShift, false, kMid, 1, true, 1},
};

struct Box {
  double l, t, r, b;
};

// One point through the horizontal warp of `style` for the drag from `down` to `cur`.
RealPoint Reference(int style, RealPoint p, const Box& box, RealPoint down, RealPoint cur, double margin, bool persp) {
  const Style& s = kStyles[style];
  const double k = std::clamp(1 / (box.t - box.b), 0.001, 10.0);
  const double x0 = s.mirror ? box.l + box.r - cur.h : cur.h;
  const double yr = s.ref == kMid ? (box.t + box.b) / 2 : s.ref == kBottom ? box.b : box.t;
  const double bend = s.absolute ? s.strength : s.strength * k;
  const double dy = s.sign * (cur.v - down.v);
  double w = (cur.h < (box.l + box.r) / 2 ? box.r - cur.h : cur.h - box.l) * (1 + margin);
  const double c = std::clamp(k / 2 * dy, 0.0, 1.0);
  const auto u = [&](double x) { return std::min(std::fabs(x - x0), w) / w; };
  const auto place = [&](double dist) { p.h = p.h > x0 ? x0 + dist : x0 - dist; };
  double f = 1;
  const bool edges = s.family == kArcEdges || s.family == kCosEdges || s.family == kLinEdges;
  if (persp) {
    const double u0 = u(p.h);
    switch (s.family) {
      case kArcEdges: place(w * (u0 + c * (1 - std::cos(kPi * u0)) / 2)); break;
      case kArcCentre: place(w * (u0 + c * (std::sin(kPi * u0 / 2) - u0))); break;
      case kArcShift: place(w * std::sin(kPi * u0 / 2)); break;
      case kCosEdges: place(w * (u0 + c * std::asin(u0) / (kPi / 2))); break;
      case kCosCentre: place(w * (u0 + c * (std::acos(1 - u0) / (kPi / 2) - u0))); break;
      case kLinEdges: place(w * (u0 + c * u0 * u0)); break;
      case kLinCentre: place(w * (u0 + c * (1 - (u0 - 1) * (u0 - 1) - u0))); break;
      case kSkew: p.h = x0 + w * std::sin(std::clamp(p.h - x0, -w, w) / w * kPi / 2); break;
      default: break;
    }
    if (edges) {
      f = c > 0 ? 1 + c : 0;
      if (c > 0) w *= 1 + c;
    }
  }
  const double u1 = u(p.h), across = p.v - yr;
  switch (s.family) {
    case kArcEdges: p.v += bend * dy * across * (1 - std::sqrt(std::fabs(1 - u1 * u1))) * f; break;
    case kArcCentre: p.v += bend * dy * across * std::sqrt(1 - u1 * u1); break;
    case kArcShift: p.v += bend * dy * std::sqrt(1 - u1 * u1); break;
    case kCosEdges: p.v += bend * dy * across * (1 - std::cos(kPi * u1)) * f; break;
    case kCosCentre: p.v += bend * dy * across * (std::cos(kPi * u1) + 1); break;
    case kCosShift: p.v += bend * dy * (std::cos(kPi * u1) + 1); break;
    case kSkew: p.v += std::asin(std::clamp(p.h - x0, -w, w) / w) * bend * dy; break;
    case kLinEdges: p.v += bend * dy * across * (1 - std::fabs(1 - u1)) * f; break;
    case kLinCentre: p.v += bend * dy * across * std::fabs(1 - u1); break;
    case kLinShift: p.v += bend * dy * std::fabs(1 - u1); break;
  }
  return p;
}

std::vector<PathSegment> Rectangle(const Box& box) {
  return {Corner(box.l, box.b), Corner(box.r, box.b), Corner(box.r, box.t), Corner(box.l, box.t)};
}

class WarpMaps : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    buffer_.resize(kaleidon::kSegmentBufferSlots);
  }
  ToolDragState Drag(const Box& box, RealPoint down, RealPoint cur) const {
    ToolDragState drag;
    drag.selectionBounds = {box.l, box.t, box.r, box.b};
    drag.mouseDownPoint = down;
    drag.currentPoint = cur;
    return drag;
  }
  // The warped path, or an empty one when the driver leaves the path alone.
  std::vector<PathSegment> Warp(const ToolDragState& drag, int style, const std::vector<PathSegment>& path,
                                bool persp, bool vertical = false) {
    const WarpSetup setup = kaleidon::SetUpWarp(drag, static_cast<int16_t>(style), kMargin, persp, vertical);
    int32_t count = 0;
    EXPECT_EQ(kaleidon::WarpSegments(setup, static_cast<int16_t>(style), path.data(), int32_t(path.size()), true,
                                     buffer_.data(), count),
              sdk::kNoError);
    return {buffer_.begin(), buffer_.begin() + count};
  }
  static constexpr double kMargin = 0.05;
  std::vector<PathSegment> buffer_;
};

// Each style with perspective on and off, dragged the way it bends (up for the bottom and mid
// lines, down for the top line), with the cursor at an edge for the edge styles and inside the box
// for the others.
TEST_F(WarpMaps, EveryStyleFollowsTheExactlyMappedCurveWithinTheDeformersTolerance) {
  const Box box{0, 80, 100, 0};
  for (int style = 0; style < 22; ++style) {
    for (const bool persp : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "style " << style << (persp ? " with" : " without") << " perspective");
      const double x = kStyles[style].mirror ? 100 : 30;
      const RealPoint down{x, 40}, cur{x, kStyles[style].sign > 0 ? 64.0 : 16.0};
      const ToolDragState drag = Drag(box, down, cur);
      // The linear styles are held to a tenth of the others' tolerance.
      const double tolerance = style >= 15 && style <= 20 ? 0.1 : 1.0;
      for (const std::vector<PathSegment>& source : {Rectangle(box), Circle(50, 40, 30)}) {
        const std::vector<PathSegment> warped = Warp(drag, style, source, persp);
        ASSERT_GE(warped.size(), source.size());
        const std::vector<RealPoint> line = Samples(warped, 64);
        double worst = 0;
        for (const RealPoint p : Samples(source, 200))
          worst = std::max(worst, DistanceToPolyline(Reference(style, p, box, down, cur, kMargin, persp), line));
        EXPECT_LE(worst, tolerance);
        for (const PathSegment& s : warped) EXPECT_TRUE(kaleidon::testing::IsFinite(s));
      }
    }
  }
}

// The deformer maps a curve's points all at once through the map's form over many points: it must
// give every point the very bits the one-point map gives, across the box, at the profile centre and
// beyond the margin, in a pack or in the remainder after the last one; in full and wide packs
// where the processor has them, and in narrow ones.
TEST_F(WarpMaps, TheMapOverManyPointsGivesEachPointTheBitsOfTheOnePointMap) {
  const Box box{0, 80, 100, 0};
  std::vector<RealPoint> points;
  for (int i = 0; i < 27; ++i) points.push_back({-20 + i * 5.3, 90 - i * 3.7});
  for (const PackWidth width : {PackWidth::kFull, PackWidth::kWide, PackWidth::kNarrow}) {
    if (kaleidon::SetPackWidth(width) != width) continue;  // a processor without AVX-512 or AVX2
    for (int style = 0; style < 22; ++style)
      for (const bool persp : {true, false})
        for (const bool vertical : {false, true}) {
          SCOPED_TRACE(::testing::Message() << "style " << style << (persp ? " with" : " without") << " perspective"
                                            << (vertical ? ", vertical" : "") << PackWidthName(width));
          const double x = kStyles[style].mirror ? 100 : 30;
          const RealPoint cur{x, kStyles[style].sign > 0 ? 64.0 : 16.0};
          const WarpSetup setup = kaleidon::SetUpWarp(Drag(box, {x, 40}, vertical ? Swapped(cur) : cur),
                                                      static_cast<int16_t>(style), kMargin, persp, vertical);
          if (setup.leaveAlone) continue;
          points.push_back({setup.params.profileCentre, setup.params.profileCentre});
          std::vector<RealPoint> many = points;
          setup.mapMany(many.data(), int32_t(many.size()), setup.amount, setup.dragVector, setup.perspectiveFlag);
          for (std::size_t i = 0; i < points.size(); ++i) {
            RealPoint one = points[i];
            setup.map(one, setup.amount, setup.dragVector, setup.perspectiveFlag);
            EXPECT_EQ(many[i].h, one.h) << i;
            EXPECT_EQ(many[i].v, one.v) << i;
          }
          points.pop_back();
        }
  }
  kaleidon::SetPackWidth(PackWidth::kFull);
}

// The vertical maps are the horizontal ones with x and y exchanged.
TEST_F(WarpMaps, TheVerticalDriverIsTheHorizontalOneWithTheAxesExchanged) {
  const Box box{0, 80, 100, 0}, swapped{0, 100, 80, 0};
  for (const int style : {0, 4, 6, 9, 13, 14, 16, 21}) {
    SCOPED_TRACE(style);
    const RealPoint down{30, 100}, cur{kStyles[style].sign > 0 ? 60.0 : 10.0, 100};
    const std::vector<PathSegment> vertical = Warp(Drag(box, down, cur), style, Circle(50, 40, 30), true, true);
    const std::vector<PathSegment> horizontal =
        Warp(Drag(swapped, Swapped(down), Swapped(cur)), style, Swapped(Circle(50, 40, 30)), true);
    ASSERT_EQ(vertical.size(), horizontal.size());
    ExpectSameAnchors(vertical, Swapped(horizontal));
  }
}

TEST_F(WarpMaps, TheDriversLeaveAPathAloneWhereTheStylesSaySo) {
  const Box box{0, 80, 100, 0};
  struct Case {
    const char* what;
    Box box;
    int style;
    RealPoint down, cur;
    bool persp;
  };
  const Case cases[] = {
      {"a box without extent", {50, 40, 50, 40}, 0, {50, 40}, {50, 80}, true},
      {"a box without width, the cursor on it", {50, 80, 50, 0}, 0, {50, 40}, {50, 60}, true},
      {"a box without width, the cursor on it", {50, 80, 50, 0}, 14, {50, 40}, {50, 60}, false},
      {"a mid style dragged down", box, 0, {100, 40}, {100, 20}, true},
      {"a bottom style dragged down", box, 4, {30, 40}, {30, 20}, true},
      {"a top style dragged up", box, 2, {100, 40}, {100, 60}, true},
      {"a top style dragged up", box, 20, {30, 40}, {30, 60}, true},
      {"a shift style without drag", box, 13, {30, 40}, {60, 40}, false},
      {"the skew without drag", box, 14, {30, 40}, {60, 40}, false},
      {"a style outside the table", box, 22, {30, 40}, {30, 60}, true},
      {"a style outside the table", box, -1, {30, 40}, {30, 60}, true},
      {"a cursor that is not a number", box, 0, {30, 40}, {NAN, 60}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(Warp(Drag(c.box, c.down, c.cur), c.style, Circle(50, 40, 30), c.persp).empty());
  }
  // A zero drag keeps every point where it was, whatever the style.
  for (int style = 0; style < 22; ++style) {
    const std::vector<PathSegment> source = Circle(50, 40, 30);
    const std::vector<PathSegment> warped = Warp(Drag(box, {30, 40}, {30, 40}), style, source, false);
    if (warped.empty()) continue;
    for (std::size_t i = 0; i < source.size(); ++i) EXPECT_EQ(warped[i].p.v, source[i].p.v) << style;
  }
}

TEST_F(WarpMaps, TheBoxFactorStaysBetweenAThousandthAndTen) {
  const struct {
    double height, k;
  } cases[] = {{0.05, 10}, {0, 10}, {2000, 0.001}, {50, 0.02}};
  for (const auto& c : cases) {
    const ToolDragState drag = Drag({0, c.height, 100, 0}, {30, 0}, {30, 10});
    const WarpSetup setup = kaleidon::SetUpWarp(drag, 4, 0, false, false);
    ASSERT_FALSE(setup.leaveAlone) << c.height;
    EXPECT_DOUBLE_EQ(setup.params.bend, c.k) << c.height;
    EXPECT_DOUBLE_EQ(setup.params.perspective, c.k / 2) << c.height;
  }
}

// Coordinates near the largest real: the path is left whole rather than written with infinities.
TEST_F(WarpMaps, DragsNearTheLargestRealLeaveThePathFinite) {
  const double big = 1.5e308;
  const Box box{-big, big, big, -big};
  for (int style = 0; style < 22; ++style) {
    const std::vector<PathSegment> warped =
        Warp(Drag(box, {big, 0}, {big, big}), style, Rectangle(box), true);
    for (const PathSegment& s : warped) EXPECT_TRUE(kaleidon::testing::IsFinite(s)) << style;
  }
}

}  // namespace
