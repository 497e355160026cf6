// The 3D engine's driver: rotation matrices, bounds and origin, the per-path transform with its
// buffer limits, closed and open paths, allocation failures and the working set's life cycle.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/fast_trig.h"
#include "geometry/segment_deformer.h"
#include "geometry_test_support.h"
#include "paths_3d_builder.h"

namespace kaleidon {
namespace {

using namespace testing;
using sdk::RealPoint;

class PathEngine3DTest : public GeometryTest {
 protected:
  void TearDown() override {
    Free3DPathsInfo(set_);
    GeometryTest::TearDown();
  }
  // Builds the working set, sets the transform up from `params` and transforms by its style.
  sdk::ErrorCode Render(const std::vector<SourcePath>& paths, _3DTFilterParams& params) {
    EXPECT_EQ(BuildPaths3D(paths, set_), sdk::kNoError);
    Setup3DTransform(params, set_);
    return Transform3DByType(params, set_, params.style);
  }
  PathsInfo3D set_;
};

void Rotate(double p[3], int axis, double a) {
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  const double pu = p[u], pv = p[v];
  p[u] = std::cos(a) * pu - std::sin(a) * pv;
  p[v] = std::sin(a) * pu + std::cos(a) * pv;
}

TEST_F(PathEngine3DTest, RotationIsXOfYOfZ) {
  const double a = 0.3, b = -1.1, c = 2.5;
  double m[3][3];
  BuildRotationXYZ(m, a, b, c);
  const double starts[2][3] = {{1, 0, 0}, {0.2, -3, 7}};
  for (const double* start : starts) {
    // Rx(a) (Ry(b) (Rz(c) p)), each a right-handed turn.
    double expected[3] = {start[0], start[1], start[2]};
    Rotate(expected, 2, c);
    Rotate(expected, 1, b);
    Rotate(expected, 0, a);
    for (int row = 0; row < 3; ++row)
      EXPECT_NEAR(m[row][0] * start[0] + m[row][1] * start[1] + m[row][2] * start[2], expected[row], 1e-12);
  }
}

TEST_F(PathEngine3DTest, BoundsPerspectiveAndOrigin) {
  _3DTFilterParams params{};
  params.perspective = 10;
  Set3DBounds(params, {0, 120, 160, 0});  // diagonal 200
  EXPECT_EQ(params.boundsCentre.h, 80);
  EXPECT_EQ(params.boundsCentre.v, 60);
  EXPECT_EQ(params.boundsWidth, 160);
  EXPECT_EQ(params.boundsHeight, 120);
  EXPECT_DOUBLE_EQ(params.halfDiagonal, 100);
  EXPECT_DOUBLE_EQ(params.viewerDistance, 1000);
  params.perspective = 100;
  Set3DBounds(params, {0, 120, 160, 0});
  EXPECT_DOUBLE_EQ(params.viewerDistance, 100);  // the eye at half the diagonal
  params.perspective = 0;
  Set3DBounds(params, {0, 120, 160, 0});
  EXPECT_EQ(params.viewerDistance, sdk::kRealMax);  // no perspective
  Set3DBounds(params, {5, 5, 5, 5});
  EXPECT_EQ(params.viewerDistance, sdk::kRealMax);

  // A flat selection: each side counts as at least 5 % of the other.
  params.centreOffset = {0.5, 1};
  Set3DBounds(params, {0, 0, 100, 0});
  Update3DOriginOffset(params);
  EXPECT_DOUBLE_EQ(params.originOffset.h, 50);
  EXPECT_DOUBLE_EQ(params.originOffset.v, 5);
  params.centreOffset = {1, -2};
  Set3DBounds(params, {0, 100, 0, 0});
  Update3DOriginOffset(params);
  EXPECT_DOUBLE_EQ(params.originOffset.h, 5);
  EXPECT_DOUBLE_EQ(params.originOffset.v, -200);
}

const SourcePath kSquare{{Corner(0, 0), Corner(100, 0), Corner(100, 100), Corner(0, 100)}, true};
const SourcePath kWave{{Smooth(0, 0, 0, 0, 30, 60), Smooth(100, 0, 70, -60, 130, 60), Smooth(200, 0, 170, -60, 200, 0)}, false};

TEST_F(PathEngine3DTest, OneSegmentPathIsWrittenBackUnchanged) {
  _3DTFilterParams params = DefaultParams3D(kTwist3D);
  ASSERT_EQ(Render({{{Smooth(5, 5, 1, 2, 3, 4)}, false}}, params), sdk::kNoError);
  const PathInfo3D& result = set_.resultPaths[0];
  ASSERT_EQ(result.segmentCount, 1);
  EXPECT_EQ(result.segments[0].in.h, 1);
  EXPECT_EQ(result.segments[0].out.v, 4);
}

TEST_F(PathEngine3DTest, OpenPathEndsGetTheirHandlesOnTheirAnchors) {
  _3DTFilterParams params = DefaultParams3D(kArc3D);
  ASSERT_EQ(Render({kWave}, params), sdk::kNoError);
  const PathInfo3D& result = set_.resultPaths[0];
  ASSERT_GE(result.segmentCount, 3);
  const sdk::PathSegment& first = result.segments[0];
  const sdk::PathSegment& last = result.segments[result.segmentCount - 1];
  EXPECT_EQ(first.in.h, first.p.h);
  EXPECT_EQ(first.in.v, first.p.v);
  EXPECT_EQ(last.out.h, last.p.h);
  EXPECT_EQ(last.out.v, last.p.v);
  EXPECT_FALSE(result.closed);
  // The source stays as it was read.
  EXPECT_EQ(set_.sourcePaths[0].segmentCount, 3);
  EXPECT_EQ(set_.sourcePaths[0].segments[1].out.h, 130);
}

TEST_F(PathEngine3DTest, ClosingCurveIsTransformedLikeTheOthers) {
  // The closed square against the same square drawn open with its first anchor repeated at the
  // end: the same curves, so the same mapped segments, but for the first anchor's in-handle,
  // which the closed path takes from its closing curve.
  SourcePath open = kSquare;
  open.closed = false;
  open.segments.push_back(kSquare.segments[0]);
  for (int style = 1; style < 12; ++style) {
    _3DTFilterParams params = DefaultParams3D(style);
    ASSERT_EQ(Render({kSquare, open}, params), sdk::kNoError) << style;
    const PathInfo3D& closed = set_.resultPaths[0];
    const PathInfo3D& opened = set_.resultPaths[1];
    ASSERT_GE(closed.segmentCount, 4) << style;
    ASSERT_EQ(opened.segmentCount, closed.segmentCount + 1) << style;
    for (int k = 0; k < closed.segmentCount; ++k) {
      EXPECT_DOUBLE_EQ(closed.segments[k].p.h, opened.segments[k].p.h) << style << " " << k;
      EXPECT_DOUBLE_EQ(closed.segments[k].out.v, opened.segments[k].out.v) << style << " " << k;
      if (k > 0) {
        EXPECT_DOUBLE_EQ(closed.segments[k].in.h, opened.segments[k].in.h) << style << " " << k;
      }
    }
    const sdk::PathSegment& end = opened.segments[closed.segmentCount];
    EXPECT_DOUBLE_EQ(closed.segments[0].in.h, end.in.h) << style;
    EXPECT_DOUBLE_EQ(closed.segments[0].in.v, end.in.v) << style;
    EXPECT_TRUE(closed.closed);
    Free3DPathsInfo(set_);
  }
}

TEST_F(PathEngine3DTest, StyleOutsideTheTableRendersAsRotate) {
  _3DTFilterParams rotate = DefaultParams3D(kRotate3D);
  _3DTFilterParams other = rotate;
  other.style = 13;
  ASSERT_EQ(Render({kWave}, rotate), sdk::kNoError);
  std::vector<sdk::PathSegment> expected(set_.resultPaths[0].segments, set_.resultPaths[0].segments + set_.resultPaths[0].segmentCount);
  Free3DPathsInfo(set_);
  ASSERT_EQ(Render({kWave}, other), sdk::kNoError);
  ASSERT_EQ(set_.resultPaths[0].segmentCount, static_cast<int32_t>(expected.size()));
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(set_.resultPaths[0].segments[k].p.h, expected[k].p.h);
  EXPECT_EQ(other.pointMap, rotate.pointMap);
}

// A wave of a million cycles cannot be followed: subdivision runs into the buffer's end.
_3DTFilterParams UnfollowableWave() {
  _3DTFilterParams params = DefaultParams3D(kWaveHV3D);
  params.styleParams[1] = 1e6;
  params.inputAngles[0] = 0;
  return params;
}

TEST_F(PathEngine3DTest, PathThatFillsTheBufferKeepsItsSourceSegments) {
  // The closed path's only open curve takes the buffer to its last slot; the closing curve
  // must then not start beyond it.
  const SourcePath closedTwo{{Corner(0, 0), Corner(100, 50)}, true};
  const SourcePath openLong{{Corner(0, 0), Corner(100, 50), Corner(200, 0)}, false};
  for (const SourcePath& path : {closedTwo, openLong}) {
    _3DTFilterParams params = UnfollowableWave();
    ASSERT_EQ(Render({path}, params), sdk::kNoError);
    const PathInfo3D& result = set_.resultPaths[0];
    ASSERT_EQ(result.segmentCount, static_cast<int32_t>(path.segments.size()));
    for (size_t k = 0; k < path.segments.size(); ++k) {
      EXPECT_EQ(result.segments[k].p.h, path.segments[k].p.h);
      EXPECT_EQ(result.segments[k].p.v, path.segments[k].p.v);
    }
    Free3DPathsInfo(set_);
  }
}

TEST_F(PathEngine3DTest, ManyPathsSubdividedPastTheOutputCapStopWithTheOverflow) {
  // Each zigzag takes over 20000 pieces under 200 cycles: 80 of them pass two million.
  SourcePath path;
  for (int k = 0; k <= 1000; ++k) path.segments.push_back(Corner(k * 10, (k % 2) * 5));
  _3DTFilterParams params = DefaultParams3D(kWaveHV3D);
  params.styleParams[0] = 10;
  params.styleParams[1] = 200;
  params.styleParams[2] = 0;
  EXPECT_EQ(Render(std::vector<SourcePath>(80, path), params), kMapOverflow);
}

TEST_F(PathEngine3DTest, SubdivisionStopsAtTheLimit) {
  // 1000 zigzag curves under a wave of 200 cycles need about 28600 pieces: they fit. At 400
  // cycles they would need more than the buffer holds: the path stays as it was.
  SourcePath path;
  for (int k = 0; k <= 1000; ++k) path.segments.push_back(Corner(k * 10, (k % 2) * 5));
  for (double cycles : {200, 400}) {
    _3DTFilterParams params = DefaultParams3D(kWaveHV3D);
    params.styleParams[0] = 10;
    params.styleParams[1] = cycles;
    params.styleParams[2] = 0;
    ASSERT_EQ(Render({path}, params), sdk::kNoError);
    const PathInfo3D& result = set_.resultPaths[0];
    if (cycles == 200) {
      EXPECT_GT(result.segmentCount, 20000);
      EXPECT_LE(result.segmentCount, kSubdivisionLimit);
    } else {
      ASSERT_EQ(result.segmentCount, 1001);
      for (int k = 0; k <= 1000; ++k) ASSERT_EQ(result.segments[k].p.v, path.segments[k].p.v);
    }
    for (int32_t k = 0; k < result.segmentCount; ++k) ASSERT_TRUE(IsFinite(result.segments[k]));
    Free3DPathsInfo(set_);
  }
}

TEST_F(PathEngine3DTest, AllocationFailuresAreReturnedAndLeakNothing) {
  PathInfo3D result{};
  const sdk::PathSegment segments[3] = {Corner(0, 0), Corner(100, 0), Corner(100, 100)};
  const PathInfo3D source{3, 0, -1, const_cast<sdk::PathSegment*>(segments)};
  _3DTFilterParams params = DefaultParams3D(kTwist3D);
  Set3DBounds(params, {0, 100, 100, 0});
  Mapping3DSetupOf(kTwist3D)(params);
  struct Case {
    int failing;
    sdk::ErrorCode code, expected;
  } cases[] = {
      {1, sdk::kOutOfMemory, sdk::kOutOfMemory},  // the work buffer
      {1, sdk::kNoError, kNoMemoryBlock},         // the host answers with no block
      {2, sdk::kOutOfMemory, sdk::kOutOfMemory},  // the copy of the source
      {3, sdk::kOutOfMemory, sdk::kOutOfMemory},  // the transformed segments
  };
  for (const Case& c : cases) {
    TestBlocks::instance().reset();
    TestBlocks::instance().failAllocation(c.failing, c.code);
    EXPECT_EQ(Transform3DSegments(params, source, result), c.expected) << c.failing;
    const std::vector<std::string> live = TestBlocks::instance().liveNames();
    if (c.failing == 3) {
      // The result keeps its copy of the source.
      ASSERT_EQ(live, std::vector<std::string>{"transform segs"});
      EXPECT_EQ(result.segmentCount, 3);
      EXPECT_EQ(result.segments[2].p.v, 100);
    } else {
      EXPECT_TRUE(live.empty()) << c.failing;
    }
  }
  TestBlocks::instance().reset();
}

TEST_F(PathEngine3DTest, EachDragStepMatchesAFreshTransform) {
  // Turns that make more and then fewer segments than the step before: each step maps into the
  // blocks the one before left.
  const std::vector<SourcePath> paths = {kSquare, kWave};
  _3DTFilterParams params = DefaultParams3D(kSphere3D);
  ASSERT_EQ(BuildPaths3D(paths, set_), sdk::kNoError);
  std::vector<int32_t> counts;
  for (double angle : {0.0, 170.0, 0.0, 95.0, 10.0}) {
    params.inputAngles[0] = angle;
    Setup3DTransform(params, set_);
    ASSERT_EQ(Transform3DByType(params, set_, params.style), sdk::kNoError);
    PathsInfo3D fresh;
    ASSERT_EQ(BuildPaths3D(paths, fresh), sdk::kNoError);
    ASSERT_EQ(Transform3DByType(params, fresh, params.style), sdk::kNoError);
    for (int32_t p = 0; p < fresh.pathCount; ++p) {
      const PathInfo3D &step = set_.resultPaths[p], &expected = fresh.resultPaths[p];
      ASSERT_EQ(step.segmentCount, expected.segmentCount) << angle;
      EXPECT_EQ(step.largestDepth, expected.largestDepth) << angle;
      for (int32_t k = 0; k < expected.segmentCount; ++k) {
        const sdk::PathSegment &a = step.segments[k], &b = expected.segments[k];
        ASSERT_TRUE(a.p.h == b.p.h && a.p.v == b.p.v && a.in.h == b.in.h && a.in.v == b.in.v &&
                    a.out.h == b.out.h && a.out.v == b.out.v && a.corner == b.corner)
            << angle << " path " << p << " segment " << k;
      }
    }
    counts.push_back(set_.resultPaths[0].segmentCount);
    Free3DPathsInfo(fresh);
  }
  // The steps made fewer segments than the first and at last more than any before.
  EXPECT_LT(*std::min_element(counts.begin(), counts.end()), counts.front());
  EXPECT_GT(counts.back(), *std::max_element(counts.begin(), counts.end() - 1));
}

// A curve's eight points mapped and projected together come out as mapped and projected one by
// one, with the same depths: in every style, with and without perspective, and where a projection
// leaves the range of reals (a point at the eye keeps its unprojected place).
TEST_F(PathEngine3DTest, CurvesMappedManyAtOnceMatchThoseMappedPointByPoint) {
  ASSERT_EQ(BuildPaths3D({kSquare, kWave}, set_), sdk::kNoError);
  const sdk::PathSegment curves[][2] = {
      {Corner(0, 0), Corner(100, 0)},
      {Smooth(0, 0, 0, 0, 30, 60), Smooth(100, 0, 70, -60, 130, 60)},
      {Corner(100, 100), Smooth(10, 90, 60, 140, -20, 40)},
  };
  const auto deformBoth = [&](_3DTFilterParams& params, const sdk::PathSegment curve[2], const char* what) {
    SCOPED_TRACE(::testing::Message() << what << ", style " << params.style << ", curve at " << curve[0].p.h << ", "
                                      << curve[0].p.v);
    sdk::PathSegment pairs[2][2] = {{curve[0], curve[1]}, {curve[0], curve[1]}};
    double depths[2] = {0, 0};
    sdk::ErrorCode results[2];
    for (int many = 0; many < 2; ++many)
      results[many] = DeformSegment3D(params, pairs[many], depths[many], true, nullptr,
                                      many ? Many3DMapOf(params.pointMap) : nullptr);
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(depths[1], depths[0]);
    for (int k = 0; k < 2; ++k)
      for (const auto& [a, b] : {std::pair{pairs[1][k].p, pairs[0][k].p}, std::pair{pairs[1][k].in, pairs[0][k].in},
                                 std::pair{pairs[1][k].out, pairs[0][k].out}}) {
        EXPECT_EQ(a.h, b.h) << k;
        EXPECT_EQ(a.v, b.v) << k;
      }
  };
  for (int style = 0; style < k3DStyleCount; ++style)
    for (double perspective : {0.0, 40.0}) {
      _3DTFilterParams params = DefaultParams3D(style);
      params.inputAngles[0] = 30;
      params.outputAngles[1] = -20;
      params.perspective = perspective;
      Setup3DTransform(params, set_);
      Mapping3DSetupOf(params.style)(params);
      ASSERT_NE(Many3DMapOf(params.pointMap), nullptr);
      for (const auto& curve : curves) deformBoth(params, curve, "perspective");
    }
  _3DTFilterParams eye = DefaultParams3D(kRotate3D);
  eye.inputAngles[0] = 90;
  Setup3DTransform(eye, set_);
  Mapping3DSetupOf(eye.style)(eye);
  const sdk::PathSegment& start = curves[2][0];
  double atEye[3] = {start.p.h - eye.mappingCentre.h, start.p.v - eye.mappingCentre.v, 0};
  ASSERT_EQ(eye.pointMap(eye, atEye), sdk::kNoError);
  eye.viewerDistance = atEye[2];
  deformBoth(eye, curves[2], "at the eye");
}

// A path mapped with its source curves answered ahead, eight at a time, comes out as the deformer
// gives it curve by curve: segments, corners and depth bit for bit, in every style, where curves
// split, where a batch is cut short, and where a lane cannot be answered ahead (anchors on each
// other, coordinates whose squares leave the range of reals, points the map fails on).
TEST_F(PathEngine3DTest, PathsAnsweredAheadMatchThePathMappedCurveByCurve) {
  std::vector<SourcePath> paths = {kSquare, kWave};
  SourcePath ring{{}, true};
  for (int k = 0; k < 19; ++k) {
    const double a = k * 0.33, r = 60 + 25 * std::sin(3 * a);
    ring.segments.push_back(Smooth(100 + r * std::cos(a), 50 + r * std::sin(a), 100 + r * std::cos(a - 0.1),
                                   50 + r * std::sin(a - 0.1), 100 + r * std::cos(a + 0.1), 50 + r * std::sin(a + 0.1)));
  }
  paths.push_back(ring);
  paths.push_back({{Corner(0, 0), Corner(0, 0), Smooth(50, 50, 50, 50, 80, 20), Corner(1e-160, 0), Corner(200, 100),
                    Smooth(150, 1e-170, 150, 1e-170, 150, 1e-170)},
                   false});
  ASSERT_EQ(BuildPaths3D(paths, set_), sdk::kNoError);
  std::vector<sdk::PathSegment> answered(kSegmentBufferSlots), curveByCurve(kSegmentBufferSlots);
  int compared = 0;
  const auto compare = [&](_3DTFilterParams& params) {
    const Many3DMapFn many = Many3DMapOf(params.pointMap);
    ASSERT_NE(many, nullptr);
    for (int32_t p = 0; p < set_.pathCount; ++p) {
      SCOPED_TRACE(::testing::Message() << "style " << params.style << ", angle " << params.inputAngles[0]
                                        << ", perspective " << params.perspective << ", path " << p);
      const PathInfo3D& source = set_.sourcePaths[p];
      int32_t counts[2] = {0, 0};
      double depths[2] = {0, -sdk::kRealMax};
      DeformPath3D(params, many, source.segments, source.segmentCount, source.closed != 0, answered.data(), counts[0],
                   depths[0]);
      MappedAnchors anchors;
      DeformPathInBuffer(source.segments, source.segmentCount, source.closed != 0, curveByCurve.data(), counts[1],
                         [&](sdk::PathSegment pair[2], bool subdivide) {
                           double depth = -sdk::kRealMax;
                           const sdk::ErrorCode result = DeformSegment3D(params, pair, depth, subdivide, &anchors, many);
                           depths[1] = std::max(depths[1], depth);
                           return result == kSegmentSplitWanted ? kSegmentSplitWanted : kSegmentAccepted;
                         });
      ASSERT_EQ(counts[0], counts[1]);
      EXPECT_EQ(std::bit_cast<uint64_t>(depths[0]), std::bit_cast<uint64_t>(depths[1]));
      for (int32_t k = 0; k < counts[1]; ++k) {
        const sdk::PathSegment &a = answered[k], &b = curveByCurve[k];
        for (const auto& [x, y] : {std::pair{a.p, b.p}, std::pair{a.in, b.in}, std::pair{a.out, b.out}})
          ASSERT_TRUE(std::bit_cast<uint64_t>(x.h) == std::bit_cast<uint64_t>(y.h) &&
                      std::bit_cast<uint64_t>(x.v) == std::bit_cast<uint64_t>(y.v))
              << "segment " << k;
        ASSERT_EQ(a.corner, b.corner) << "segment " << k;
      }
      compared += counts[1];
    }
  };
  // Flat and without perspective, and turned with it; in every width of packs the processor runs.
  const std::pair<double, double> views[] = {{0, 0}, {35, 30}};
  for (const PackWidth width : {PackWidth::kNarrow, PackWidth::kWide, PackWidth::kFull}) {
    if (SetPackWidth(width) != width) continue;  // a processor without AVX2 or AVX-512
    for (int style = 0; style < k3DStyleCount; ++style)
      for (const auto& [angle, perspective] : views) {
        SCOPED_TRACE(PackWidthName(PackWidthInUse()));
        _3DTFilterParams params = DefaultParams3D(style);
        params.inputAngles[0] = angle;
        params.inputAngles[1] = angle / 3;
        params.outputAngles[2] = -20;
        params.perspective = perspective;
        Setup3DTransform(params, set_);
        Mapping3DSetupOf(params.style)(params);
        compare(params);
      }
  }
  SetPackWidth(PackWidth::kFull);
  // An arc across no width: every bend fails, and each curve is left unmapped.
  _3DTFilterParams flat = DefaultParams3D(kArc3D);
  Setup3DTransform(flat, set_);
  flat.boundsWidth = 0;
  Mapping3DSetupOf(flat.style)(flat);
  compare(flat);
  EXPECT_GT(compared, 1000);
}

TEST_F(PathEngine3DTest, NoWorkingSetTransformsNothing) {
  _3DTFilterParams params = DefaultParams3D(kSphere3D);
  PathsInfo3D empty;
  empty.pathCount = 5;  // a count left behind by a failed build
  EXPECT_EQ(Transform3DByType(params, empty, kSphere3D), sdk::kNoError);
  Free3DPathsInfo(empty);
  EXPECT_EQ(empty.pathCount, 0);
  EXPECT_EQ(empty.resultPaths, nullptr);
}

TEST_F(PathEngine3DTest, FreeReleasesEveryBlockAndClearsTheSet) {
  _3DTFilterParams params = DefaultParams3D(kScrew3D);
  ASSERT_EQ(Render({kSquare, kWave}, params), sdk::kNoError);
  EXPECT_FALSE(TestBlocks::instance().liveNames().empty());
  Free3DPathsInfo(set_);
  EXPECT_TRUE(TestBlocks::instance().liveNames().empty());
  EXPECT_EQ(set_.pathCount, 0);
  EXPECT_EQ(set_.bounds.right, 0);
  EXPECT_EQ(set_.sourcePaths, nullptr);
}

}  // namespace
}  // namespace kaleidon
