// The segment deformers and split helpers: the variant table (early exits, step tolerances,
// straight-curve rules, corner flags), the outside-area rules of the 2D kernels, the 3D projection,
// and the guarantee that nothing but finite numbers is written.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "geometry/segment_deformer.h"
#include "geometry_test_support.h"

namespace kaleidon {
namespace {

using sdk::ErrorCode;
using sdk::RealPoint;
using testing::Corner;
using testing::GeometryTest;
using testing::IsFinite;
using testing::Smooth;

bool SamePoint(RealPoint a, RealPoint b) { return a.h == b.h && a.v == b.v; }
bool SamePair(const PathSegment a[2], const PathSegment b[2]) {
  for (int k = 0; k < 2; ++k)
    if (!SamePoint(a[k].p, b[k].p) || !SamePoint(a[k].in, b[k].in) || !SamePoint(a[k].out, b[k].out) ||
        a[k].corner != b[k].corner)
      return false;
  return true;
}

// ---- Test maps ----

// Every point a map was asked to move, in call order.
std::vector<RealPoint> gCalls;

// A bend: y += x^2 / 200.
RealPoint Bend(RealPoint p) { return {p.h, p.v + p.h * p.h / 200}; }
template <class... V>
ErrorCode BendMap(RealPoint& p, V...) {
  gCalls.push_back(p);
  p = Bend(p);
  return 0;
}

// Moves only the points near two given abscissas (the test points of a curve) by gBump in y.
double gBump = 0, gBumpAt[2] = {0, 0}, gBumpWindow = 0;
RealPoint Bump(RealPoint p) {
  for (double x : gBumpAt)
    if (std::fabs(p.h - x) < gBumpWindow) return {p.h, p.v + gBump};
  return p;
}
template <class... V>
ErrorCode BumpMap(RealPoint& p, V...) {
  p = Bump(p);
  return 0;
}

// Inside a disc of radius `amount` about the origin the point moves by the drag vector.
ErrorCode DiscCraftMap(RealPoint& p, Real amount, RealPoint drag) {
  gCalls.push_back(p);
  if (std::hypot(p.h, p.v) >= amount) return kPointOutsideArea;
  p = {p.h + drag.h, p.v + drag.v};
  return 0;
}

constexpr ErrorCode kFailure = sdk::fourCC("FAIL");
template <class... V>
ErrorCode FailingMap(RealPoint& p, V...) {
  p = {1, 1};  // a failing map may have touched the point; the pair must not show it
  return kFailure;
}
template <class... V>
ErrorCode NaNMap(RealPoint& p, V...) {
  p.v = std::numeric_limits<double>::quiet_NaN();
  return 0;
}

class SegmentDeformerTest : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    gCalls.clear();
  }
  ToolDragState drag_;
};

// ---- Early exits and failures ----

TEST_F(SegmentDeformerTest, ZeroDragAmountOrCyclesLeavesThePairExactly) {
  const PathSegment original[2] = {Corner(0, 0), Corner(100, 0)};
  struct Case {
    const char* name;
    ErrorCode (*run)(PathSegment*, ToolDragState&);
  } cases[] = {
      {"craft zero drag", [](PathSegment* p, ToolDragState& d) { return DeformSegmentCraft(d, BendMap, p, true, 50, {0, 0}); }},
      {"craft zero amount", [](PathSegment* p, ToolDragState& d) { return DeformSegmentCraft(d, BendMap, p, true, 0, {3, 0}); }},
      {"warp zero drag", [](PathSegment* p, ToolDragState&) { return DeformSegmentWarp(1, BendMap, p, true, 5, {0, 0}, 0); }},
      {"warp zero amount", [](PathSegment* p, ToolDragState&) { return DeformSegmentWarp(1, BendMap, p, true, 0, {1, 2}, 0); }},
      {"wave zero drag", [](PathSegment* p, ToolDragState&) { return DeformSegmentWave(1, BendMap, p, true, 5, {0, 0}, 2); }},
      {"wave zero amount", [](PathSegment* p, ToolDragState&) { return DeformSegmentWave(1, BendMap, p, true, 0, {1, 0}, 2); }},
      {"wave zero cycles", [](PathSegment* p, ToolDragState&) { return DeformSegmentWave(1, BendMap, p, true, 5, {1, 0}, 0); }},
  };
  for (const Case& c : cases) {
    PathSegment pair[2] = {original[0], original[1]};
    EXPECT_EQ(c.run(pair, drag_), kSegmentAccepted) << c.name;
    EXPECT_TRUE(SamePair(pair, original)) << c.name;
  }
  EXPECT_TRUE(gCalls.empty());
}

TEST_F(SegmentDeformerTest, MapFailureIsReturnedAndThePairIsNotWritten) {
  const PathSegment original[2] = {Corner(0, 0), Corner(100, 0)};
  PathSegment pair[2] = {original[0], original[1]};
  EXPECT_EQ(DeformSegmentWarp(1, FailingMap, pair, true, 5, {1, 0}, 0), kFailure);
  EXPECT_TRUE(SamePair(pair, original));
  // A map that answers success with a point that is no number fails as an overflow.
  EXPECT_EQ(DeformSegmentWave(1, NaNMap, pair, true, 5, {1, 0}, 2), kMapOverflow);
  EXPECT_TRUE(SamePair(pair, original));
  EXPECT_EQ(DeformSegmentLens(drag_, 1, NaNMap, pair, false, {10, 10}, 1, 0), kMapOverflow);
  EXPECT_TRUE(SamePair(pair, original));
  // So does a many-point map where one point alone, whichever, is no number or infinite.
  static int gBadPoint;
  static double gBadValue;
  constexpr kaleidon::WarpManyMapFn kOneBad = [](RealPoint* points, int32_t count, Real, RealPoint, int32_t) {
    if (gBadPoint < count) points[gBadPoint].v = gBadValue;
  };
  for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    for (gBadPoint = 0; gBadPoint < 8; ++gBadPoint) {
      gBadValue = bad;
      EXPECT_EQ(DeformSegmentWarp(1, FailingMap, pair, true, 5, {1, 0}, 0, nullptr, kOneBad), kMapOverflow) << gBadPoint;
      EXPECT_TRUE(SamePair(pair, original));
    }
}

// ---- Shapes ----

TEST_F(SegmentDeformerTest, StraightSegmentComesBackAsACurveAlongTheMappedTangents) {
  PathSegment pair[2] = {Corner(0, 0), Corner(100, 0)};
  ASSERT_EQ(DeformSegmentWarp(1, BendMap, pair, false, 1, {1, 0}, 0), kSegmentAccepted);
  // Handles placed at the thirds before mapping: the third map call is P1 = (100/3, 0).
  ASSERT_EQ(gCalls.size(), 8u);
  EXPECT_NEAR(gCalls[2].h, 100.0 / 3, 1e-12);
  EXPECT_NEAR(gCalls[5].h, 200.0 / 3, 1e-12);
  EXPECT_NEAR(pair[1].p.v, 50, 1e-12);  // y = x^2 / 200
  // The tangent of y = x^2 / 200 is horizontal at 0 and has slope 1 at 100.
  const double startAngle = std::atan2(pair[0].out.v - pair[0].p.v, pair[0].out.h - pair[0].p.h);
  const double endAngle = std::atan2(pair[1].p.v - pair[1].in.v, pair[1].p.h - pair[1].in.h);
  EXPECT_NEAR(startAngle, 0, 1e-3);
  EXPECT_NEAR(endAngle, M_PI / 4, 1e-3);
  EXPECT_GT(pair[0].out.h - pair[0].p.h, 30);  // not a straight line: real handles
  EXPECT_TRUE(pair[0].corner && pair[1].corner);
}

TEST_F(SegmentDeformerTest, WithoutSubdivisionTheMappedCurveIsAcceptedUntested) {
  // A bend far too strong for one cubic: split wanted, unless splitting is not allowed.
  PathSegment pair[2] = {Corner(0, 0), Corner(1000, 0)};
  auto strongBend = [](RealPoint& p, Real, RealPoint, int32_t) -> ErrorCode {
    p = {p.h, std::sin(p.h / 50) * 100};
    return 0;
  };
  EXPECT_EQ(DeformSegmentWarp(1, strongBend, pair, true, 1, {1, 0}, 0), kSegmentSplitWanted);
  EXPECT_EQ(DeformSegmentWarp(1, strongBend, pair, false, 1, {1, 0}, 0), kSegmentAccepted);
  EXPECT_NEAR(pair[1].p.v, std::sin(20.0) * 100, 1e-9);
}

// ---- Step tolerances ----

// The collinear curve (0,0) (10,0) (50,0) (100,0) scaled: its tangent samples give exact
// directions, so an identity map reproduces it and only the bump at the test points differs.
struct ToleranceCase {
  const char* name;
  double scale;      // the curve's length is 100 * scale
  double tolerance;  // the deformer's step tolerance s for that variant and length
  ErrorCode (*run)(PathSegment*, const ToolDragState&);
};

ErrorCode Run3D(PathSegment* pair, int16_t style, std::initializer_list<double> amounts) {
  _3DTFilterParams params{};
  params.style = style;
  std::copy(amounts.begin(), amounts.end(), params.styleParams);
  params.viewerDistance = sdk::kRealMax;
  params.pointMap = [](_3DTFilterParams&, double p[3]) -> ErrorCode {
    const RealPoint q = Bump({p[0], p[1]});
    p[0] = q.h;
    p[1] = q.v;
    return 0;
  };
  double depth;
  return DeformSegment3D(params, pair, depth, true);
}

const ToleranceCase kToleranceCases[] = {
    {"3D twist", 1, 1, [](PathSegment* p, const ToolDragState&) { return Run3D(p, 1, {}); }},
    {"3D twist short", 0.05, 0.1, [](PathSegment* p, const ToolDragState&) { return Run3D(p, 1, {}); }},
    {"3D spiral long", 3, 1, [](PathSegment* p, const ToolDragState&) { return Run3D(p, 10, {}); }},
    {"3D rotate long", 3, 2, [](PathSegment* p, const ToolDragState&) { return Run3D(p, 0, {}); }},
    {"3D type 13", 1.5, 1.5, [](PathSegment* p, const ToolDragState&) { return Run3D(p, 13, {}); }},
    {"3D wave hv", 1, 0.25, [](PathSegment* p, const ToolDragState&) { return Run3D(p, 5, {0, 2, 0, -4}); }},
    {"3D wave z no cycles", 1, 0.5, [](PathSegment* p, const ToolDragState&) { return Run3D(p, 6, {0, 0, 0, 0}); }},
    {"3D wave r", 1, 0.05, [](PathSegment* p, const ToolDragState&) { return Run3D(p, 7, {0, 40, 0, 1}); }},
    {"craft", 1, 0.5, [](PathSegment* p, const ToolDragState& d) { return DeformSegmentCraft(d, BumpMap, p, true, 1000, {0.5, -0.25}); }},
    {"craft small drag", 1, 0.01, [](PathSegment* p, const ToolDragState& d) { return DeformSegmentCraft(d, BumpMap, p, true, 1000, {0.001, 0}); }},
    {"lens kind 2", 1, 0.05, [](PathSegment* p, const ToolDragState& d) { return DeformSegmentLens(d, 2, BumpMap, p, true, {1, 1}, 1, 20); }},
    {"lens kind 2 no option", 1, 0.1, [](PathSegment* p, const ToolDragState& d) { return DeformSegmentLens(d, 2, BumpMap, p, true, {1, 1}, 1, 0); }},
    {"lens kind 1", 0.05, 0.05, [](PathSegment* p, const ToolDragState& d) { return DeformSegmentLens(d, 1, BumpMap, p, true, {1, 1}, 1, 20); }},
    {"warp 15", 0.05, 0.05, [](PathSegment* p, const ToolDragState&) { return DeformSegmentWarp(15, BumpMap, p, true, 1, {1, 0}, 0); }},
    {"warp 20", 1, 0.1, [](PathSegment* p, const ToolDragState&) { return DeformSegmentWarp(20, BumpMap, p, true, 1, {1, 0}, 0); }},
    {"warp 14", 0.05, 0.1, [](PathSegment* p, const ToolDragState&) { return DeformSegmentWarp(14, BumpMap, p, true, 1, {1, 0}, 0); }},
    {"warp 1", 3, 1, [](PathSegment* p, const ToolDragState&) { return DeformSegmentWarp(1, BumpMap, p, true, 1, {1, 0}, 0); }},
    {"wave 4", 1, 0.02, [](PathSegment* p, const ToolDragState&) { return DeformSegmentWave(4, BumpMap, p, true, 1, {1, 0}, 50); }},
    {"wave 1", 1, 0.25, [](PathSegment* p, const ToolDragState&) { return DeformSegmentWave(1, BumpMap, p, true, 1, {1, 0}, 4); }},
    {"wave 1 negative cycles", 1, 0.05, [](PathSegment* p, const ToolDragState&) { return DeformSegmentWave(1, BumpMap, p, true, 1, {1, 0}, -4); }},
};

TEST_F(SegmentDeformerTest, SplitsExactlyWhenATestPointDeviatesByMoreThanTheStepTolerance) {
  for (const ToleranceCase& c : kToleranceCases) {
    const double k = c.scale;
    gBumpAt[0] = (0.4444444444444445 * 10 + 0.2222222218888889 * 50 + 0.03703703692592593 * 100) * k;
    gBumpAt[1] = (0.2222222218888889 * 10 + 0.4444444444444445 * 50 + 0.29629629674074076 * 100) * k;
    gBumpWindow = 0.5 * k;
    for (double factor : {0.9, 1.1}) {
      gBump = factor * c.tolerance;
      PathSegment pair[2] = {{{0, 0}, {0, 0}, {10 * k, 0}, false}, {{100 * k, 0}, {50 * k, 0}, {100 * k, 0}, false}};
      EXPECT_EQ(c.run(pair, drag_), factor < 1 ? kSegmentAccepted : kSegmentSplitWanted)
          << c.name << " with a deviation of " << factor << " s";
    }
  }
}

TEST_F(SegmentDeformerTest, TinyMappedCurvesAreNeverTested) {
  // Mapped ends and handles all closer than min(1, len / 100): accepted however far the test
  // points moved.
  gBumpAt[0] = 0.4444444444444445 * 10 + 0.2222222218888889 * 50 + 0.03703703692592593 * 100;
  gBumpAt[1] = 0.2222222218888889 * 10 + 0.4444444444444445 * 50 + 0.29629629674074076 * 100;
  gBumpWindow = 0.5;
  gBump = 50;
  auto shrink = [](RealPoint& p, Real, RealPoint, int32_t) -> ErrorCode {
    p = Bump(p);
    p.h *= 0.001;
    return 0;
  };
  PathSegment pair[2] = {{{0, 0}, {0, 0}, {10, 0}, false}, {{100, 0}, {50, 0}, {100, 0}, false}};
  EXPECT_EQ(DeformSegmentWarp(1, shrink, pair, true, 1, {1, 0}, 0), kSegmentAccepted);
  EXPECT_NEAR(pair[1].p.h, 0.1, 1e-15);
}

// ---- Outside the area (craft and lens) ----

TEST_F(SegmentDeformerTest, CraftSegmentEntirelyOutsideIsWrittenBackUnchanged) {
  for (bool corner : {false, true}) {
    gCalls.clear();
    PathSegment original[2] = {{{200, 0}, {190, 5}, {210, 40}, corner}, {{300, 50}, {280, 60}, {310, 40}, corner}};
    PathSegment pair[2] = {original[0], original[1]};
    EXPECT_EQ(DeformSegmentCraft(drag_, DiscCraftMap, pair, true, 50, {5, 5}), kSegmentAccepted);
    EXPECT_TRUE(SamePair(pair, original));
    EXPECT_EQ(gCalls.size(), 8u);
  }
}

TEST_F(SegmentDeformerTest, CraftSegmentCrossingTheAreaBetweenOutsideEndsAsksForASplit) {
  // Ends, handles and near samples outside the disc of radius 50; the points at t = 1/3 and 2/3
  // (x = -48.1 and 48.1) inside it.
  drag_.mouseDownPoint = {0, 0};
  const PathSegment original[2] = {Corner(-100, 10), Corner(100, 10)};
  PathSegment pair[2] = {original[0], original[1]};
  EXPECT_EQ(DeformSegmentCraft(drag_, DiscCraftMap, pair, true, 50, {5, 5}), kSegmentSplitWanted);
  EXPECT_TRUE(SamePair(pair, original));
  // With splitting withdrawn (a full buffer) the segment is accepted as it is, so the caller can
  // go on instead of asking again for ever.
  EXPECT_EQ(DeformSegmentCraft(drag_, DiscCraftMap, pair, false, 50, {5, 5}), kSegmentAccepted);
  EXPECT_TRUE(SamePair(pair, original));
}

TEST_F(SegmentDeformerTest, CraftHandlesAndCornersFollowTheArea) {
  // Start inside the disc, end outside: only the start gets its straight-curve handle, only the
  // start becomes a corner, and the end keeps its mapped (unmoved) handle.
  drag_.mouseDownPoint = {0, 0};
  PathSegment pair[2] = {Corner(0, 0), Corner(200, 0)};
  ASSERT_EQ(DeformSegmentCraft(drag_, DiscCraftMap, pair, false, 50, {0, 10}), kSegmentAccepted);
  EXPECT_NEAR(gCalls[2].h, 200.0 / 3, 1e-12);  // P1 at the first third
  EXPECT_EQ(gCalls[5].h, 200);                 // P2 left on its anchor
  EXPECT_TRUE(pair[0].corner);
  EXPECT_FALSE(pair[1].corner);
  EXPECT_EQ(pair[1].in.h, 200);
  EXPECT_EQ(pair[1].in.v, 0);
  EXPECT_EQ(pair[0].p.v, 10);

  // The reference point is the current point in incremental-move mode.
  gCalls.clear();
  drag_.incrementalMove = 1;
  drag_.currentPoint = {200, 0};
  PathSegment moved[2] = {Corner(0, 0), Corner(200, 0)};
  DeformSegmentCraft(drag_, DiscCraftMap, moved, false, 50, {0, 10});
  EXPECT_EQ(gCalls[2].h, 0);                   // P1 left on its anchor
  EXPECT_NEAR(gCalls[5].h, 400.0 / 3, 1e-12);  // P2 at the second third
}

TEST_F(SegmentDeformerTest, LensStraightHandlesOnlyForAnchorsInsideTheLensBox) {
  drag_.currentPoint = {50, 0};  // right-bottom corner; the box spans x -50..50, y 0..50
  auto recordLens = [](RealPoint& p, RealPoint, Real, int16_t) -> ErrorCode {
    gCalls.push_back(p);
    return kPointOutsideArea;
  };
  PathSegment pair[2] = {Corner(0, 10), Corner(200, 10)};
  DeformSegmentLens(drag_, 1, recordLens, pair, true, {100, 50}, 1, 0);
  ASSERT_GE(gCalls.size(), 6u);
  EXPECT_NEAR(gCalls[2].h, 200.0 / 3, 1e-12);
  EXPECT_EQ(gCalls[5].h, 200);
}

// ---- 3D ----

struct Map3DFixture {
  _3DTFilterParams params{};
  Map3DFixture(PointMap3DFn map, double viewerDistance) {
    params.style = 0;
    params.viewerDistance = viewerDistance;
    params.pointMap = map;
  }
};

double gZ = 0;  // the depth the constant-depth map gives

TEST_F(SegmentDeformerTest, PerspectiveScalesByViewerDistanceOverDepthGap) {
  auto atDepth = [](_3DTFilterParams&, double p[3]) -> ErrorCode {
    p[2] = gZ;
    return 0;
  };
  struct Case {
    double viewer, z, factor;
  } cases[] = {
      {sdk::kRealMax, 500, 1},  // perspective 0: no scaling
      {1000, 500, 2},
      {1000, -1000, 0.5},
      {1000, 1000, 1},     // at the eye: no perspective instead of a division by zero
      {1000, 2000, -1},    // behind the eye: mirrored, as the projection gives
  };
  for (const Case& c : cases) {
    gZ = c.z;
    Map3DFixture f(atDepth, c.viewer);
    f.params.mappingCentre = {10, 10};
    PathSegment pair[2] = {Corner(20, 10), Corner(10, 30)};
    double depth = 0;
    ASSERT_EQ(DeformSegment3D(f.params, pair, depth, true), kSegmentAccepted);
    EXPECT_NEAR(pair[0].p.h, 10 + 10 * c.factor, 1e-9) << c.viewer << " " << c.z;
    EXPECT_NEAR(pair[1].p.v, 10 + 20 * c.factor, 1e-9) << c.viewer << " " << c.z;
    EXPECT_EQ(depth, c.z);
    EXPECT_TRUE(pair[0].corner && pair[1].corner);
  }
}

TEST_F(SegmentDeformerTest, DepthIsTheLargerMappedZOfTheTwoAnchors) {
  Map3DFixture f([](_3DTFilterParams&, double p[3]) -> ErrorCode {
    p[2] = p[0] > 60 && p[0] < 90 ? 1000 : p[0];  // handles and samples deeper than anchors
    return 0;
  }, sdk::kRealMax);
  PathSegment pair[2] = {{{0, 0}, {0, 0}, {70, 20}, false}, {{100, 0}, {80, 30}, {100, 0}, false}};
  double depth = 0;
  ASSERT_EQ(DeformSegment3D(f.params, pair, depth, false), kSegmentAccepted);
  EXPECT_EQ(depth, 100);
}

TEST_F(SegmentDeformerTest, StartSampleOnTheMappedAnchorCollapsesTheHandle) {
  Map3DFixture f([](_3DTFilterParams&, double p[3]) -> ErrorCode {
    if (p[0] < 1) p[0] = p[1] = 0;  // squeezes the start and its near sample together
    return 0;
  }, sdk::kRealMax);
  PathSegment pair[2] = {{{0, 0}, {0, 0}, {30, 10}, false}, {{100, 0}, {70, 10}, {100, 0}, false}};
  double depth;
  ASSERT_EQ(DeformSegment3D(f.params, pair, depth, false), kSegmentAccepted);
  EXPECT_EQ(pair[0].out.h, pair[0].p.h);
  EXPECT_EQ(pair[0].out.v, pair[0].p.v);
  EXPECT_NE(pair[1].in.h, pair[1].p.h);  // the end keeps its handle
}

TEST_F(SegmentDeformerTest, ProjectionThatWouldOverflowKeepsThePointFinite) {
  Map3DFixture f([](_3DTFilterParams&, double p[3]) -> ErrorCode {
    p[2] = 999.9999999999999;  // just in front of the eye: a projection factor near 1e16
    return 0;
  }, 1000);
  PathSegment pair[2] = {Corner(1e300, 0), Corner(-1e300, 1e300)};
  double depth;
  ASSERT_EQ(DeformSegment3D(f.params, pair, depth, false), kSegmentAccepted);
  EXPECT_TRUE(IsFinite(pair[0]) && IsFinite(pair[1]));
  EXPECT_EQ(pair[0].p.h, 1e300);
}

TEST_F(SegmentDeformerTest, OverflowingMapLeavesThePairUnmapped) {
  Map3DFixture f([](_3DTFilterParams&, double p[3]) -> ErrorCode {
    return p[0] > 50 ? kMapOverflow : 0;
  }, sdk::kRealMax);
  const PathSegment original[2] = {Corner(0, 0), Corner(100, 0)};
  PathSegment pair[2] = {original[0], original[1]};
  double depth;
  EXPECT_EQ(DeformSegment3D(f.params, pair, depth, true), kMapOverflow);
  EXPECT_TRUE(SamePair(pair, original));
}

// ---- Whole paths in a work buffer ----

TEST_F(SegmentDeformerTest, PathWhoseCurvesNeverSettleEndsWithAFullBuffer) {
  // A map too wild for any cubic: every piece asks to be split until the buffer is full, then the
  // rest is accepted untested; the driver ends and never writes past the buffer.
  std::vector<PathSegment> buffer(kSegmentBufferSlots);
  const PathSegment path[3] = {Corner(0, 0), Corner(100, 0), Corner(100, 100)};
  auto wild = [](RealPoint& p, Real, RealPoint, Real) -> ErrorCode {
    p.v += 10 * std::sin(1e9 * p.h) + 10 * std::sin(1e9 * p.v);
    return 0;
  };
  int32_t count = -1;
  ASSERT_EQ(DeformPathInBuffer(path, 3, false, buffer.data(), count,
                               [&](PathSegment pair[2], bool subdivide) {
                                 return DeformSegmentWave(1, wild, pair, subdivide, 1, {0, 1}, 1);
                               }),
            sdk::kNoError);
  EXPECT_EQ(count, 0);  // the second curve found no room: the path is left as it was
  for (const PathSegment& s : buffer) ASSERT_TRUE(IsFinite(s));
}

TEST_F(SegmentDeformerTest, PathDriverReturnsAMapFailureAtOnce) {
  std::vector<PathSegment> buffer(kSegmentBufferSlots);
  const PathSegment path[3] = {Corner(0, 0), Corner(100, 0), Corner(200, 0)};
  int calls = 0;
  int32_t count = -1;
  EXPECT_EQ(DeformPathInBuffer(path, 3, true, buffer.data(), count,
                               [&](PathSegment pair[2], bool subdivide) {
                                 ++calls;
                                 return DeformSegmentWarp(1, FailingMap, pair, subdivide, 1, {1, 0}, 0);
                               }),
            kFailure);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(count, 0);
}

TEST_F(SegmentDeformerTest, KeptAnchorsMapEachCurveStartOnceAndChangeNoBit) {
  // Every deformer call of a path after the first starts where the call before it ended or, after
  // a split, where it started: with the anchors kept it maps that point no more, and the path
  // comes out bit for bit as without them, splits, points outside the area and 3D depth included.
  drag_.mouseDownPoint = {0, 0};
  Map3DFixture bowl([](_3DTFilterParams&, double p[3]) -> ErrorCode {
    gCalls.push_back({p[0], p[1]});
    p[2] = (p[0] * p[0] + p[1] * p[1]) / 100;
    return 0;
  }, 400);
  double largest = 0;
  using Deform = std::function<ErrorCode(PathSegment*, bool, MappedAnchors*)>;
  struct Case {
    const char* name;
    bool closed;
    std::vector<PathSegment> path;
    Deform deform;
  };
  const Case cases[] = {
      {"warp, closed, splits", true,
       {Smooth(0, 0, -30, 40, 30, -40), Corner(200, 0), Smooth(200, 150, 260, 100, 140, 200)},
       [](PathSegment* p, bool s, MappedAnchors* a) { return DeformSegmentWarp(1, BendMap, p, s, 1, {0, 1}, 0, a); }},
      {"craft, open, through the area", false,
       {Corner(-100, 10), Corner(100, 10), Smooth(30, -20, 60, 0, 0, -40), Corner(-200, 0)},
       [](PathSegment* p, bool s, MappedAnchors* a) {
         // The disc's push fades to nothing at its edge.
         auto fading = [](RealPoint& q, Real amount, RealPoint drag) -> ErrorCode {
           gCalls.push_back(q);
           const double r = std::hypot(q.h, q.v) / amount;
           if (r >= 1) return kPointOutsideArea;
           q = {q.h + drag.h * (1 - r) * (1 - r), q.v + drag.v * (1 - r) * (1 - r)};
           return 0;
         };
         return DeformSegmentCraft({}, fading, p, s, 50, {20, 20}, a);
       }},
      {"3D, closed", true,
       {Corner(-60, -60), Smooth(60, -60, 40, -80, 80, -40), Corner(60, 60), Corner(-60, 60)},
       [&](PathSegment* p, bool s, MappedAnchors* a) { return DeformSegment3D(bowl.params, p, largest, s, a); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto n = static_cast<int32_t>(c.path.size());
    std::vector<PathSegment> buffers[2] = {std::vector<PathSegment>(kSegmentBufferSlots),
                                           std::vector<PathSegment>(kSegmentBufferSlots)};
    int32_t counts[2] = {0, 0};
    size_t mapCalls[2] = {0, 0};
    int deformCalls = 0;
    double depths[2] = {0, 0};
    for (int kept = 0; kept < 2; ++kept) {
      gCalls.clear();
      deformCalls = 0;
      largest = 0;
      MappedAnchors anchors;
      ASSERT_EQ(DeformPathInBuffer(c.path.data(), n, c.closed, buffers[kept].data(), counts[kept],
                                   [&](PathSegment pair[2], bool subdivide) {
                                     ++deformCalls;
                                     return c.deform(pair, subdivide, kept ? &anchors : nullptr);
                                   }),
                sdk::kNoError);
      mapCalls[kept] = gCalls.size();
      depths[kept] = largest;
    }
    ASSERT_GT(counts[0], n);  // some curve was split
    ASSERT_EQ(counts[1], counts[0]);
    for (int32_t k = 0; k < counts[0]; ++k) EXPECT_TRUE(SamePair(&buffers[1][k], &buffers[0][k])) << k;
    EXPECT_EQ(depths[1], depths[0]);
    EXPECT_EQ(mapCalls[0] - mapCalls[1], static_cast<size_t>(deformCalls - 1));
  }
}

// The many-point forms of the test maps, point after point.
template <ErrorCode (*kMap)(RealPoint&, Real, RealPoint, int32_t)>
void WarpMany(RealPoint* points, int32_t count, Real amount, RealPoint drag, int32_t option) {
  for (int32_t i = 0; i < count; ++i) kMap(points[i], amount, drag, option);
}
template <ErrorCode (*kMap)(RealPoint&, Real, RealPoint, Real)>
void WaveMany(RealPoint* points, int32_t count, Real amount, RealPoint drag, Real cycles) {
  for (int32_t i = 0; i < count; ++i) kMap(points[i], amount, drag, cycles);
}
// The bend, which leaves no number beyond x = 300.
template <class... V>
ErrorCode BendToNaN(RealPoint& p, V... v) {
  BendMap(p, v...);
  if (p.h > 300) p.v = std::numeric_limits<double>::quiet_NaN();
  return 0;
}

TEST_F(SegmentDeformerTest, PathDriversMapCurvesAheadAndGiveTheBitsOfTheCurveByCurveDriver) {
  // The warp and wave path drivers map a path's curves several at a time through the many-point
  // form, each shared anchor once: every path comes out bit for bit as curve by curve through the
  // one-point map, with the pieces of split curves, straight curves, open and closed paths longer
  // than one batch, and a point leaving the reals in a late curve failing the path as it did.
  std::vector<PathSegment> zigzag;
  for (int k = 0; k < 23; ++k)
    zigzag.push_back(k % 3 == 0 ? Corner(k * 14.0, k % 2 * 30.0)
                                : Smooth(k * 14.0, k % 2 * 30.0, k * 14.0 - 5, 8, k * 14.0 + 5, -8));
  struct Case {
    const char* name;
    bool closed;
    std::vector<PathSegment> path;
  };
  const Case cases[] = {
      {"closed, splits", true, {Smooth(0, 0, -30, 40, 30, -40), Corner(200, 0), Smooth(200, 150, 260, 100, 140, 200)}},
      {"open zigzag, three batches", false, zigzag},
      {"closed zigzag, a late point leaves the reals", true, zigzag},
      {"two straight curves", false, {Corner(0, 0), Corner(60, 10), Corner(90, -40)}},
  };
  for (const Case& c : cases)
    for (bool wave : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (wave ? ", wave" : ", warp"));
      const auto n = static_cast<int32_t>(c.path.size());
      const bool toNaN = std::string(c.name).find("reals") != std::string::npos;
      std::vector<PathSegment> buffers[2] = {std::vector<PathSegment>(kSegmentBufferSlots),
                                             std::vector<PathSegment>(kSegmentBufferSlots)};
      int32_t counts[2] = {0, 0};
      ErrorCode results[2];
      const WarpPointMapFn warpMap = toNaN ? WarpPointMapFn{BendToNaN} : WarpPointMapFn{BendMap};
      const WavePointMapFn waveMap = toNaN ? WavePointMapFn{BendToNaN} : WavePointMapFn{BendMap};
      const WarpManyMapFn warpMany = toNaN ? WarpManyMapFn{WarpMany<BendToNaN>} : WarpManyMapFn{WarpMany<BendMap>};
      const WaveManyMapFn waveMany = toNaN ? WaveManyMapFn{WaveMany<BendToNaN>} : WaveManyMapFn{WaveMany<BendMap>};
      int deformCalls = 0;
      MappedAnchors anchors;
      results[0] = DeformPathInBuffer(c.path.data(), n, c.closed, buffers[0].data(), counts[0],
                                      [&](PathSegment pair[2], bool subdivide) {
                                        ++deformCalls;
                                        if (wave)
                                          return DeformSegmentWave(1, waveMap, pair, subdivide, 1, {0, 1}, 2, &anchors);
                                        return DeformSegmentWarp(1, warpMap, pair, subdivide, 1, {0, 1}, 0, &anchors);
                                      });
      gCalls.clear();
      results[1] = wave ? DeformPathWave(1, waveMap, waveMany, 1, {0, 1}, 2, c.path.data(), n, c.closed,
                                         buffers[1].data(), counts[1])
                        : DeformPathWarp(1, warpMap, warpMany, 1, {0, 1}, 0, c.path.data(), n, c.closed,
                                         buffers[1].data(), counts[1]);
      EXPECT_EQ(results[1], results[0]);
      EXPECT_EQ(results[0], toNaN ? kMapOverflow : sdk::kNoError);
      EXPECT_EQ(counts[1], counts[0]);
      // The very pieces over the whole path, or those of the curves before the one that failed.
      const int32_t written = toNaN ? n - 2 : counts[0];
      ASSERT_GT(written, 0);
      for (int32_t k = 0; k < written; ++k) EXPECT_TRUE(SamePair(&buffers[1][k], &buffers[0][k])) << k;
      // A path longer than a batch maps fewer points than eight per deformer call.
      if (n > 9) {
        EXPECT_LT(gCalls.size(), static_cast<size_t>(8 * deformCalls));
      }
    }
}

TEST_F(SegmentDeformerTest, ManyPointMapGivesThe3DCurvesAndDepthsOfOnePointMaps) {
  // A bowl that fails beyond x = 150, and its many-point form, which leaves a failed point NaN: a
  // curve comes out as point by point, also where a failure stops it after its start anchor.
  constexpr PointMap3DFn kBowl = [](_3DTFilterParams&, double p[3]) -> ErrorCode {
    if (p[0] > 150) return kMapOverflow;
    p[1] += p[0] * p[0] / 300;
    p[2] = (p[0] * p[0] + p[1] * p[1]) / 100;
    return 0;
  };
  constexpr Many3DMapFn kBowlMany = [](_3DTFilterParams& params, double* x, double* y, double* z, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      double p[3] = {x[i], y[i], 0};
      if (kBowl(params, p) != 0) p[0] = std::nan("");
      x[i] = p[0];
      y[i] = p[1];
      z[i] = p[2];
    }
  };
  Map3DFixture bowl(kBowl, 400);
  const PathSegment curves[][2] = {
      {Corner(-60, -60), Smooth(60, -60, 40, -80, 80, -40)},
      {Smooth(-20, 10, -40, 30, 0, -10), Corner(5, 5)},
      {Corner(100, 0), Corner(200, 30)},       // the end anchor fails
      {Corner(170, 0), Corner(-20, 30)},       // the start anchor fails
      {Smooth(0, 0, 30, 0, 160, 40), Corner(140, 20)},  // a handle fails
  };
  for (const auto& curve : curves)
    for (bool subdivide : {true, false}) {
      PathSegment pairs[2][2] = {{curve[0], curve[1]}, {curve[0], curve[1]}};
      double depths[2] = {0, 0};
      ErrorCode results[2];
      for (int many = 0; many < 2; ++many)
        results[many] = DeformSegment3D(bowl.params, pairs[many], depths[many], subdivide, nullptr,
                                        many ? kBowlMany : nullptr);
      EXPECT_EQ(results[1], results[0]) << curve[0].p.h;
      EXPECT_TRUE(SamePair(pairs[1], pairs[0])) << curve[0].p.h;
      EXPECT_EQ(depths[1], depths[0]) << curve[0].p.h;
    }
}

// ---- Split helpers ----

TEST_F(SegmentDeformerTest, MidpointSplitInsertsTheDeCasteljauPointAndShiftsTheRest) {
  PathSegment buffer[5] = {Corner(-10, -10), Smooth(0, 0, 0, 0, 0, 40), Smooth(100, 0, 60, 40, 100, 0),
                           Corner(200, 200), {}};
  SplitSegmentAtMidpoint(buffer, 1, 4);
  // P0 (0,0) P1 (0,40) P2 (60,40) P3 (100,0): A (0,20), B (30,40), C (80,20), AB (15,30),
  // BC (55,30), M (35,30).
  EXPECT_EQ(buffer[1].out.h, 0);
  EXPECT_EQ(buffer[1].out.v, 20);
  EXPECT_EQ(buffer[2].p.h, 35);
  EXPECT_EQ(buffer[2].p.v, 30);
  EXPECT_EQ(buffer[2].in.h, 15);
  EXPECT_EQ(buffer[2].out.h, 55);
  EXPECT_FALSE(buffer[2].corner);
  EXPECT_EQ(buffer[3].in.h, 80);
  EXPECT_EQ(buffer[3].in.v, 20);
  EXPECT_EQ(buffer[3].p.h, 100);
  EXPECT_EQ(buffer[4].p.h, 200);  // moved up by one
  EXPECT_EQ(buffer[0].p.h, -10);

  PathSegment straight[3] = {Corner(0, 0), Corner(10, 20), {}};
  SplitSegmentAtMidpoint(straight, 0, 2);
  EXPECT_EQ(straight[1].p.h, 5);
  EXPECT_EQ(straight[1].p.v, 10);
  // Both handles on the line y = 2x.
  EXPECT_EQ(straight[1].in.v, 2 * straight[1].in.h);
  EXPECT_EQ(straight[1].out.v, 2 * straight[1].out.h);
}

TEST_F(SegmentDeformerTest, SplitAtParameter) {
  const sdk::RealBezier curve{{0, 0}, {0, 40}, {60, 40}, {100, 0}};
  PathSegment buffer[3] = {Smooth(0, 0, 0, 0, 0, 40), Smooth(100, 0, 60, 40, 100, 0), {}};
  const PathSegment original[3] = {buffer[0], buffer[1], buffer[2]};
  for (double t : {-0.5, 1.5, std::numeric_limits<double>::quiet_NaN()}) {
    SplitSegmentAt(curve, buffer, 0, 2, t);
    for (int k = 0; k < 2; ++k) EXPECT_TRUE(SamePair(&buffer[k], &original[k])) << t;
  }
  SplitSegmentAt(curve, buffer, 0, 2, 0.25);
  const RealPoint expected = sRealBezier->bezierPointAt(curve, 0.25);
  EXPECT_DOUBLE_EQ(buffer[1].p.h, expected.h);
  EXPECT_DOUBLE_EQ(buffer[1].p.v, expected.v);
  EXPECT_EQ(buffer[0].out.v, 10);  // (0,0)..(0,40) at a quarter
  EXPECT_DOUBLE_EQ(buffer[2].in.h, 70);  // (60,40)..(100,0) at a quarter
  EXPECT_DOUBLE_EQ(buffer[2].in.v, 30);
  EXPECT_EQ(buffer[2].p.h, 100);
}

}  // namespace
}  // namespace kaleidon
