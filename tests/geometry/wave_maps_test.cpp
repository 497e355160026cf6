// The wave styles against an independent computation: every curve of a rectangle and a circle is
// sampled densely, each sample moved by the style's formula written out here again, and every
// moved sample must lie within the deformer's tolerance of the bent path. Also the phase at its
// edge cases, the cases in which the drivers leave a path alone, and hostile drags.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/axis_maps.h"
#include "geometry/wave_maps.h"
#include "tests/geometry/curve_samples.h"
#include "tests/geometry/geometry_test_support.h"

namespace {

using kaleidon::PackWidth;
using kaleidon::PathSegment;
using kaleidon::RealPoint;
using kaleidon::ToolDragState;
using kaleidon::WaveSetup;
using kaleidon::testing::PackWidthName;
using kaleidon::testing::Circle;
using kaleidon::testing::Corner;
using kaleidon::testing::DistanceToPolyline;
using kaleidon::testing::ExpectSameAnchors;
using kaleidon::testing::GeometryTest;
using kaleidon::testing::Samples;
using kaleidon::testing::Smooth;
using kaleidon::testing::Swapped;
constexpr double kWavePi = std::numbers::pi;

struct WaveBox {
  double l, t, r, b;
};

// One point through the horizontal wave of `style` for the drag from `down` to `cur`.
RealPoint WaveReference(int style, RealPoint p, const WaveBox& box, RealPoint down, RealPoint cur, double n) {
  const double k = std::clamp(1 / (box.t - box.b), 0.001, 10.0);
  const double cx = (box.l + box.r) / 2, cy = (box.t + box.b) / 2;
  double w = (box.r - box.l) / 2;
  const double dy = (style == 2 ? -1 : 1) * (cur.v - down.v);
  if (style == 4) {
    // Compressed along the wave about the box centre first.
    p.h = cx + (p.h - cx) / (n * kWavePi);
    w /= n * kWavePi;
    const double phase = (p.h - cx) / w * kWavePi * n;
    const double cursorPhase = (cur.h - cx) / w * kWavePi;
    return {cx + w * std::sin(phase - cursorPhase), p.v + 0.3185 / n * dy * phase};
  }
  const double phi = std::fabs(p.h - cur.h) / w * kWavePi * n;
  switch (style) {
    case 0: return {p.h, p.v + k * dy * (p.v - cy) * (std::cos(phi) + 1)};
    case 1: return {p.h, p.v + k / 2 * dy * (p.v - box.b) * (std::cos(phi) + 1)};
    case 2: return {p.h, p.v + k / 2 * dy * (p.v - box.t) * (std::cos(phi) + 1)};
    default: return {p.h, p.v + dy * std::cos(phi)};
  }
}

std::vector<PathSegment> WaveRectangle(const WaveBox& box) {
  return {Corner(box.l, box.b), Corner(box.r, box.b), Corner(box.r, box.t), Corner(box.l, box.t)};
}

class WaveMaps : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    buffer_.resize(kaleidon::kSegmentBufferSlots);
  }
  static ToolDragState Drag(const WaveBox& box, RealPoint down, RealPoint cur) {
    ToolDragState drag;
    drag.selectionBounds = {box.l, box.t, box.r, box.b};
    drag.mouseDownPoint = down;
    drag.currentPoint = cur;
    return drag;
  }
  // The bent path (pre-scaled for the curl), or an empty one when the path stays as it was.
  std::vector<PathSegment> Bend(const ToolDragState& drag, int style, std::vector<PathSegment> path, double cycles,
                                bool vertical = false) {
    const WaveSetup setup = kaleidon::SetUpWave(drag, static_cast<int16_t>(style), cycles, vertical);
    kaleidon::PreScaleWaveSegments(setup, path.data(), int32_t(path.size()));
    int32_t count = 0;
    EXPECT_EQ(kaleidon::WaveSegments(setup, static_cast<int16_t>(style), path.data(), int32_t(path.size()), true,
                                     buffer_.data(), count),
              sdk::kNoError);
    return {buffer_.begin(), buffer_.begin() + count};
  }
  std::vector<PathSegment> buffer_;
};

TEST_F(WaveMaps, EveryStyleFollowsTheExactlyMappedCurveWithinTheDeformersTolerance) {
  const WaveBox box{0, 80, 100, 0};
  for (int style = 0; style < 5; ++style) {
    for (const double cycles : {1.0, 2.0, 3.5}) {
      SCOPED_TRACE(::testing::Message() << "style " << style << ", cycles " << cycles);
      const RealPoint down{30, 40}, cur{30, style == 3 ? 52.0 : 64.0};
      // The deformer's step tolerance: 1 / n within 0.05..0.5, the curl's within 0.01..0.1.
      const double tolerance = style == 4 ? std::clamp(1 / cycles, 0.01, 0.1) : std::clamp(1 / cycles, 0.05, 0.5);
      for (const std::vector<PathSegment>& source : {WaveRectangle(box), Circle(50, 40, 30)}) {
        const std::vector<PathSegment> bent = Bend(Drag(box, down, cur), style, source, cycles);
        ASSERT_GE(bent.size(), source.size());
        const std::vector<RealPoint> line = Samples(bent, 64);
        double worst = 0;
        for (const RealPoint p : Samples(source, 200))
          worst = std::max(worst, DistanceToPolyline(WaveReference(style, p, box, down, cur, cycles), line));
        EXPECT_LE(worst, 2 * tolerance);
        for (const PathSegment& s : bent) EXPECT_TRUE(kaleidon::testing::IsFinite(s));
      }
    }
  }
}

// The deformer maps a curve's points all at once through the map's form over many points: it must
// give every point the very bits the one-point map gives, over many cycles, in a pack or in the
// remainder after the last one; in full and wide packs where the processor has them, and in narrow
// ones.
TEST_F(WaveMaps, TheMapOverManyPointsGivesEachPointTheBitsOfTheOnePointMap) {
  const WaveBox box{0, 80, 100, 0};
  std::vector<RealPoint> points;
  for (int i = 0; i < 31; ++i) points.push_back({-20 + i * 4.9, 90 - i * 3.1});
  for (const PackWidth width : {PackWidth::kFull, PackWidth::kWide, PackWidth::kNarrow}) {
    if (kaleidon::SetPackWidth(width) != width) continue;  // a processor without AVX-512 or AVX2
    for (int style = 0; style < 5; ++style)
      for (const double cycles : {1.0, 7.5, 4000.0})
        for (const bool vertical : {false, true}) {
          SCOPED_TRACE(::testing::Message() << "style " << style << ", " << cycles << " cycles"
                                            << (vertical ? ", vertical" : "") << PackWidthName(width));
          const WaveSetup setup =
              kaleidon::SetUpWave(Drag(box, {30, 40}, vertical ? RealPoint{55, 43} : RealPoint{43, 55}),
                                  static_cast<int16_t>(style), cycles, vertical);
          ASSERT_FALSE(setup.leaveAlone);
          std::vector<RealPoint> many = points;
          setup.mapMany(many.data(), int32_t(many.size()), setup.amount, setup.dragVector, setup.cycles);
          for (std::size_t i = 0; i < points.size(); ++i) {
            RealPoint one = points[i];
            setup.map(one, setup.amount, setup.dragVector, setup.cycles);
            EXPECT_EQ(many[i].h, one.h) << i;
            EXPECT_EQ(many[i].v, one.v) << i;
          }
        }
  }
  kaleidon::SetPackWidth(PackWidth::kFull);
}

TEST_F(WaveMaps, TheVerticalDriverIsTheHorizontalOneWithTheAxesExchanged) {
  const WaveBox box{0, 80, 100, 0}, swapped{0, 100, 80, 0};
  for (int style = 0; style < 5; ++style) {
    SCOPED_TRACE(style);
    const RealPoint down{30, 100}, cur{60, 35};
    const std::vector<PathSegment> vertical = Bend(Drag(box, down, cur), style, Circle(50, 40, 30), 2, true);
    const std::vector<PathSegment> horizontal =
        Bend(Drag(swapped, Swapped(down), Swapped(cur)), style, Swapped(Circle(50, 40, 30)), 2);
    ASSERT_EQ(vertical.size(), horizontal.size());
    ASSERT_FALSE(vertical.empty());
    ExpectSameAnchors(vertical, Swapped(horizontal));
  }
}

// The phase: with one cycle, style 0 moves a point at the wave origin by 2 K dy (y - Yr) and leaves
// one half a box width away (phase pi) where it is; the uniform style moves points of equal phase
// alike, whatever their distance from the reference line.
TEST_F(WaveMaps, ThePhaseIsExactAtItsEdgeCases) {
  const WaveBox box{0, 80, 100, 0};
  const ToolDragState drag = Drag(box, {30, 40}, {30, 60});
  const double k = 1.0 / 80, dy = 20;
  struct Case {
    int style;
    RealPoint p;
    RealPoint expected;
  };
  const Case cases[] = {
      {0, {30, 70}, {30, 70 + 2 * k * dy * 30}},  // at the origin
      {0, {80, 70}, {80, 70}},                    // phase pi
      {0, {30, 40}, {30, 40}},                    // on the mid line
      {1, {30, 70}, {30, 70 + 2 * (k / 2) * dy * 70}},
      {2, {30, 10}, {30, 10 + 2 * (k / 2) * -dy * (10 - 80)}},
      {3, {30, 5}, {30, 5 + dy}},
      {3, {30, 75}, {30, 75 + dy}},
      {3, {80, 75}, {80, 75 - dy}},
      {3, {55, 5}, {55, 5 + dy * std::cos(kWavePi / 2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "style " << c.style << " at " << c.p.h << ", " << c.p.v);
    const WaveSetup setup = kaleidon::SetUpWave(drag, static_cast<int16_t>(c.style), 1, false);
    ASSERT_FALSE(setup.leaveAlone);
    kaleidon::gWaveMapParams = setup.params;
    RealPoint p = c.p;
    EXPECT_EQ(setup.map(p, setup.amount, setup.dragVector, setup.cycles), sdk::kNoError);
    EXPECT_NEAR(p.h, c.expected.h, 1e-12);
    EXPECT_NEAR(p.v, c.expected.v, 1e-12);
  }
}

TEST_F(WaveMaps, TheDriversLeaveAPathAloneWhereTheyShould) {
  const WaveBox box{0, 80, 100, 0};
  struct Case {
    const char* what;
    WaveBox box;
    int style;
    double cycles;
    RealPoint cur;
  };
  const Case cases[] = {
      {"a box without extent", {50, 40, 50, 40}, 0, 1, {50, 80}},
      {"no cycles", box, 0, 0, {30, 60}},
      {"no cycles with the curl, which would scale by infinity", box, 4, 0, {30, 60}},
      {"negative cycles", box, 4, -2, {30, 60}},
      {"cycles that are not a number", box, 4, NAN, {30, 60}},
      {"a style outside the table", box, 5, 1, {30, 60}},
      {"a style outside the table", box, -1, 1, {30, 60}},
      {"a cursor that is not a number", box, 0, 1, {NAN, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WaveSetup setup = kaleidon::SetUpWave(Drag(c.box, {30, 40}, c.cur), int16_t(c.style), c.cycles, false);
    EXPECT_TRUE(setup.leaveAlone);
    EXPECT_TRUE(Bend(Drag(c.box, {30, 40}, c.cur), c.style, Circle(50, 40, 30), c.cycles).empty());
  }
  // A zero drag keeps every point where it was; the curl has compressed the path nevertheless.
  for (int style = 0; style < 5; ++style) {
    SCOPED_TRACE(style);
    const std::vector<PathSegment> source = Circle(50, 40, 30);
    const std::vector<PathSegment> bent = Bend(Drag(box, {30, 40}, {60, 40}), style, source, 2);
    ASSERT_EQ(bent.size(), source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
      const double expectedX = style == 4 ? 50 + (source[i].p.h - 50) / (2 * kWavePi) : source[i].p.h;
      EXPECT_NEAR(bent[i].p.h, expectedX, 1e-12);
      EXPECT_EQ(bent[i].p.v, source[i].p.v);
    }
  }
}

// Huge amplitudes and cycles, drags near the largest real and a path of 100,000 segments: nothing
// that is not finite, and never more than the buffer holds.
TEST_F(WaveMaps, HostileDragsStayFiniteAndBounded) {
  const double big = 1.5e308;
  struct Case {
    WaveBox box;
    RealPoint down, cur;
    double cycles;
  };
  const Case cases[] = {
      {{-big, big, big, -big}, {big, 0}, {big, big}, 1},
      {{0, 80, 100, 0}, {30, -big}, {30, big}, 1},
      {{0, 80, 100, 0}, {30, 40}, {30, 1e12}, 4000},
      {{0, 1e-300, 1e-300, 0}, {0, 0}, {0, 1e300}, 4000},
  };
  for (int style = 0; style < 5; ++style)
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "style " << style << ", cycles " << c.cycles);
      for (const PathSegment& s : Bend(Drag(c.box, c.down, c.cur), style, WaveRectangle(c.box), c.cycles))
        ASSERT_TRUE(kaleidon::testing::IsFinite(s));
    }
  std::vector<PathSegment> many;
  for (int i = 0; i < 100000; ++i) many.push_back(Corner(i % 100, (i * 7) % 80));
  for (const double cycles : {1.0, 4000.0}) {
    const std::vector<PathSegment> bent = Bend(Drag({0, 80, 100, 0}, {30, 40}, {30, 60}), 0, many, cycles);
    EXPECT_TRUE(bent.empty());
  }
  std::vector<PathSegment> long1(20000, Corner(0, 0));
  for (int i = 0; i < 20000; ++i) long1[i] = Corner(i * 0.005, i % 2 ? 80 : 0);
  const std::vector<PathSegment> bent = Bend(Drag({0, 80, 100, 0}, {30, 40}, {30, 60}), 0, long1, 4000);
  EXPECT_LE(bent.size(), std::size_t(kaleidon::kSubdivisionLimit));
}

}  // namespace
