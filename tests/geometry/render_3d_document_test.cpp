// The 3D engine on a document: collecting an art's paths, reading them into the working set,
// rendering them in place through the host's suites and restacking them by depth.
#include <cmath>
#include <vector>

#include "document_test_support.h"
#include "geometry/path_engine_3d.h"
#include "paths_3d_builder.h"

namespace kaleidon::testing {
namespace {

using sdk::ArtHandle;

// A record of `type` without perspective, origin offset or rotations.
_3DTFilterParams Params(int16_t type, int16_t stage = 1) {
  _3DTFilterParams params = DefaultParams3D(type >= 0 && type < k3DStyleCount ? type : 0);
  params.style = type;
  params.stage = stage;
  params.perspective = 0;
  params.centreOffset = {0, 0};
  std::fill_n(params.inputAngles, 3, 0.0);
  std::fill_n(params.outputAngles, 3, 0.0);
  return params;
}

class Render3DDocumentTest : public DocumentTest {
 protected:
  // Sets the record's transform up and renders the art.
  sdk::ErrorCode Render(ArtHandle art, _3DTFilterParams params) {
    PathsInfo3D none;
    Setup3DTransform(params, none);
    return Render3DPaths(art, params);
  }
  // Every coordinate of every path in the document is a finite number.
  void ExpectFiniteDocument() {
    for (ArtHandle layerGroup : document().layers()) ExpectFinitePaths(layerGroup);
  }
  void ExpectFinitePaths(ArtHandle art) {
    if (document().type(art) == doc::ArtType::kPath) {
      for (const sdk::PathSegment& s : document().segments(art)) EXPECT_TRUE(IsFinite(s));
    }
    for (ArtHandle child : document().children(art)) ExpectFinitePaths(child);
  }
};

// A wave in depth along x: paths right of the bounds centre come to the front, those left of it
// go back (a half sine over the width).
_3DTFilterParams DepthWave(int16_t stage = 1) {
  _3DTFilterParams params = Params(kWaveZ3D, stage);
  params.styleParams[0] = 50;
  params.styleParams[1] = 0.5;
  params.styleParams[2] = 0;
  params.styleParams[3] = 0;
  return params;
}

TEST_F(Render3DDocumentTest, TurningAboutTheVerticalAxisMirrorsAPathAboutItsBoundsCentre) {
  const ArtHandle triangle = path(nullptr, {Corner(0, 0), Corner(100, 0), Corner(0, 50)});
  _3DTFilterParams params = Params(kRotate3D, 0);
  params.inputAngles[1] = 180;
  ASSERT_EQ(Render(triangle, params), sdk::kNoError);

  const std::vector<sdk::PathSegment> result = document().segments(triangle);
  const sdk::RealPoint expected[] = {{100, 0}, {0, 0}, {100, 50}};
  ASSERT_EQ(result.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_NEAR(result[k].p.h, expected[k].h, 1e-9) << k;
    EXPECT_NEAR(result[k].p.v, expected[k].v, 1e-9) << k;
  }
  // An open path's outer handles lie on their anchors.
  EXPECT_TRUE(sRealMath->pointsEqual(result[0].in, result[0].p));
  EXPECT_TRUE(sRealMath->pointsEqual(result[2].out, result[2].p));
  EXPECT_FALSE(document().closed(triangle));
}

TEST_F(Render3DDocumentTest, AClosedPathStaysClosedAndEveryPathOfTheGroupIsWritten) {
  const ArtHandle g = group();
  const ArtHandle square = rectangle(g, 0, 0, 100, 100);
  const ArtHandle line = path(g, {Corner(0, 150), Corner(100, 150)});
  _3DTFilterParams params = Params(kTwist3D);
  params.styleParams[0] = 90;
  params.inputAngles[0] = 30;
  params.perspective = 40;
  ASSERT_EQ(Render(g, params), sdk::kNoError);

  EXPECT_TRUE(document().closed(square));
  EXPECT_GE(document().segmentCount(square), 4u);
  EXPECT_NE(document().segments(square)[0].p.v, 0.0);
  EXPECT_GE(document().segmentCount(line), 2u);
  EXPECT_NE(document().segments(line)[0].p.v, 150.0);
  ExpectFiniteDocument();
}

// The paths' order in their group after a render, front first: left (x 0..20) and right
// (x 180..200) squares, the left one starting in front. Turning about the vertical axis by -30
// degrees brings the right one forward too, so only whether the restacking runs decides.
struct DepthOrderCase {
  const char* name;
  int16_t type;
  int16_t stage;
  bool restacked;
};

class DepthOrder : public Render3DDocumentTest, public ::testing::WithParamInterface<DepthOrderCase> {};

TEST_P(DepthOrder, TheFarthestPathIsPaintedFirstOnlyForADeformingFullTransform) {
  const DepthOrderCase& c = GetParam();
  const ArtHandle g = group();
  const ArtHandle left = rectangle(g, 0, 0, 20, 20);
  const ArtHandle right = rectangle(g, 180, 0, 200, 20);
  _3DTFilterParams params = c.type == kWaveZ3D ? DepthWave(c.stage) : Params(c.type, c.stage);
  params.inputAngles[1] = -30;
  ASSERT_EQ(Render(g, params), sdk::kNoError);
  const std::vector<ArtHandle> expected =
      c.restacked ? std::vector<ArtHandle>{right, left} : std::vector<ArtHandle>{left, right};
  EXPECT_EQ(document().children(g), expected);
}

INSTANTIATE_TEST_SUITE_P(Render3D, DepthOrder,
                         ::testing::Values(DepthOrderCase{"WaveFull", kWaveZ3D, 1, true},
                                           DepthOrderCase{"WaveRotationOnly", kWaveZ3D, 0, false},
                                           DepthOrderCase{"Rotate", kRotate3D, 1, false},
                                           DepthOrderCase{"UnknownTypeRotates", 13, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Render3DDocumentTest, ACompoundPathMovesAsOneByTheDepthOfItsFrontmostPath) {
  const ArtHandle g = group();
  const ArtHandle holes = compound(g);
  const ArtHandle farLeft = rectangle(holes, 0, 0, 20, 20);
  const ArtHandle nearCentre = rectangle(holes, 80, 0, 99, 20);
  const ArtHandle right = rectangle(g, 180, 0, 200, 20);
  const ArtHandle inner = group(g);
  const ArtHandle nested = rectangle(group(inner), 150, 0, 170, 20);
  ASSERT_EQ(Render(g, DepthWave()), sdk::kNoError);

  // Back to front: the compound path (its frontmost path lies just left of the centre), then the
  // right path. The nested path lies in front of the compound path too, but its group is no
  // direct child of the rendered group: neither it nor the group holding it moves.
  EXPECT_EQ(document().children(g), (std::vector<ArtHandle>{right, holes, inner}));
  EXPECT_EQ(document().children(holes), (std::vector<ArtHandle>{farLeft, nearCentre}));
  EXPECT_EQ(document().parent(document().parent(nested)), inner);
}

TEST_F(Render3DDocumentTest, ArtWithoutPathsOrWithoutExtentRendersNothing) {
  const ArtHandle empty = group();
  group(empty);
  EXPECT_EQ(Render(empty, DepthWave()), kNoPathSelected);

  const ArtHandle points = group();
  const ArtHandle a = path(points, {Corner(5, 5)});
  const ArtHandle b = path(points, {Corner(5, 5), Corner(5, 5)});
  EXPECT_EQ(Render(points, DepthWave()), sdk::kNoError);
  EXPECT_EQ(document().segments(a).size(), 1u);
  EXPECT_EQ(document().segments(b)[1].p.h, 5.0);

  // A path of one segment beside a real one is written back as it was.
  const ArtHandle mixed = group();
  const ArtHandle dot = path(mixed, {Smooth(50, 50, 40, 40, 60, 60)});
  rectangle(mixed, 0, 0, 100, 100);
  ASSERT_EQ(Render(mixed, DepthWave()), sdk::kNoError);
  ASSERT_EQ(document().segments(dot).size(), 1u);
  EXPECT_EQ(document().segments(dot)[0].in.h, 40.0);
  EXPECT_EQ(document().segments(dot)[0].out.v, 60.0);
}

// Degenerate bounds, huge amounts, perspective up to the eye and quarter turns give every type
// points that cannot be mapped; none of them may write anything that is not a finite number.
TEST_F(Render3DDocumentTest, NothingThatIsNotFiniteLandsInTheDocument) {
  struct Shape {
    const char* name;
    std::vector<sdk::PathSegment> segments;
  };
  const Shape shapes[] = {
      {"vertical line", {Corner(10, 0), Corner(10, 100)}},
      {"horizontal line", {Corner(0, 10), Corner(100, 10)}},
      {"curve", {Smooth(0, 0, 0, 0, 50, 300), Smooth(100, 0, 50, -300, 100, 0)}},
  };
  const double amounts[] = {0, 1e300, -1e300};
  for (int16_t type = -1; type <= 13; ++type)
    for (const Shape& shape : shapes)
      for (double amount : amounts) {
        SCOPED_TRACE(::testing::Message() << "type " << type << ", " << shape.name << ", amount " << amount);
        app.setDocument(std::make_unique<doc::Document>());
        const ArtHandle g = group();
        path(g, shape.segments);
        path(g, {Corner(10, 10), Corner(10, 10)});
        _3DTFilterParams params = Params(type);
        std::fill_n(params.styleParams, 4, amount == 0 ? 360.0 : amount);
        params.centreOffset = {amount == 0 ? 0.0 : 200.0, amount < 0 ? -200.0 : 0.0};
        params.inputAngles[0] = 90;
        params.inputAngles[1] = 90;
        params.outputAngles[2] = 45;
        params.perspective = 100;
        EXPECT_EQ(Render(g, params), sdk::kNoError);
        ExpectFiniteDocument();
      }
}

TEST_F(Render3DDocumentTest, AFailedAllocationIsReturnedAndLeavesNoBlock) {
  auto scene = [&] {
    app.setDocument(std::make_unique<doc::Document>());
    const ArtHandle g = group();
    rectangle(g, 0, 0, 20, 20);
    rectangle(g, 180, 0, 200, 20);
    return g;
  };
  ASSERT_EQ(Render(scene(), DepthWave()), sdk::kNoError);
  const int allocations = TestBlocks::instance().allocations();
  ASSERT_GT(allocations, 8);
  for (int failing = 1; failing <= allocations; ++failing) {
    SCOPED_TRACE(failing);
    TestBlocks::instance().reset();
    TestBlocks::instance().failAllocation(failing);
    EXPECT_EQ(Render(scene(), DepthWave()), sdk::kOutOfMemory);
    EXPECT_TRUE(TestBlocks::instance().liveNames().empty());

    // A host that answers with no block: the render fails, except that without the reorder
    // buffer (the last block) the paths only keep their order.
    TestBlocks::instance().reset();
    TestBlocks::instance().failAllocation(failing, sdk::kNoError);
    const ArtHandle g = scene();
    const std::vector<ArtHandle> before = document().children(g);
    const sdk::ErrorCode result = Render(g, DepthWave());
    if (failing == allocations) {
      EXPECT_EQ(result, sdk::kNoError);
      EXPECT_EQ(document().children(g), before);
    } else {
      EXPECT_EQ(result, kNoMemoryBlock);
    }
    EXPECT_TRUE(TestBlocks::instance().liveNames().empty());
  }
}

TEST_F(Render3DDocumentTest, CollectingListsPathsInDocumentOrderAndUnitesTheirBounds) {
  const ArtHandle g = group();
  const ArtHandle a = rectangle(g, 0, 0, 10, 10);
  const ArtHandle holes = compound(g);
  const ArtHandle b = rectangle(holes, 20, -5, 30, 5);
  const ArtHandle c = rectangle(holes, 22, -3, 28, 3);
  const ArtHandle empty = path(g, {});
  document().newArt(doc::ArtType::kPluginArt, doc::PaintOrder::kInsideOnBottom, g);
  const ArtHandle d = rectangle(group(g), -40, 50, -30, 60);

  ArtHandleList list;
  sdk::RealRect bounds;
  ASSERT_EQ(CollectPathsAndBounds(g, list, bounds), sdk::kNoError);
  const std::vector<ArtHandle> expected{a, b, c, empty, d};
  ASSERT_EQ(list.count(), 5);
  for (int32_t k = 0; k < list.count(); ++k) EXPECT_EQ(list[k], expected[k]);
  EXPECT_EQ(bounds.left, -40);
  EXPECT_EQ(bounds.top, 60);
  EXPECT_EQ(bounds.right, 30);
  EXPECT_EQ(bounds.bottom, -5);

  ArtHandleList single;
  ASSERT_EQ(CollectPathsAndBounds(a, single, bounds), sdk::kNoError);
  ASSERT_EQ(single.count(), 1);
  EXPECT_EQ(single[0], a);

  // A long list grows as it goes.
  const ArtHandle many = group();
  std::vector<ArtHandle> made;
  for (int k = 0; k < 100; ++k) made.push_back(rectangle(many, k, 0, k + 1, 1));
  ArtHandleList all;
  ASSERT_EQ(CollectPathsAndBounds(many, all, bounds), sdk::kNoError);
  ASSERT_EQ(all.count(), 100);
  for (int32_t k = 0; k < 100; ++k) EXPECT_EQ(all[k], made[static_cast<size_t>(k)]);
}

TEST_F(Render3DDocumentTest, TheWorkingSetHoldsTwoCopiesOfEveryPathAndFreesThemOnFailure) {
  const ArtHandle g = group();
  const ArtHandle square = rectangle(g, 0, 0, 10, 10);
  const ArtHandle curve = path(g, {Smooth(0, 0, 0, 0, 5, 9), Smooth(10, 0, 5, -9, 10, 0)});
  ArtHandleList list;
  sdk::RealRect bounds;
  ASSERT_EQ(CollectPathsAndBounds(g, list, bounds), sdk::kNoError);

  PathsInfo3D paths;
  paths.bounds = bounds;
  ASSERT_EQ(Build3DPathsInfo(list, paths), sdk::kNoError);
  ASSERT_EQ(paths.pathCount, 2);
  const ArtHandle arts[] = {square, curve};
  for (int32_t k = 0; k < 2; ++k)
    for (const PathInfo3D* info : {&paths.resultPaths[k], &paths.sourcePaths[k]}) {
      const std::vector<sdk::PathSegment> segments = document().segments(arts[k]);
      ASSERT_EQ(info->segmentCount, static_cast<int32_t>(segments.size()));
      EXPECT_EQ(info->closed, document().closed(arts[k]) ? 1 : 0);
      EXPECT_EQ(info->largestDepth, -sdk::kRealMax);
      for (size_t s = 0; s < segments.size(); ++s) EXPECT_EQ(info->segments[s].out.v, segments[s].out.v);
    }
  EXPECT_NE(paths.resultPaths[0].segments, paths.sourcePaths[0].segments);

  // Building again replaces the working set.
  ASSERT_EQ(Build3DPathsInfo(list, paths), sdk::kNoError);
  EXPECT_EQ(TestBlocks::instance().liveNames().size(), 1u + 2u + 4u);  // list, two arrays, segments

  // Any failing allocation leaves no working set but keeps the bounds.
  Free3DPathsInfo(paths);
  for (int failing = 1; failing <= 6; ++failing) {
    paths.bounds = bounds;
    TestBlocks::instance().failAllocation(TestBlocks::instance().allocations() + failing);
    EXPECT_EQ(Build3DPathsInfo(list, paths), sdk::kOutOfMemory);
    EXPECT_EQ(paths.resultPaths, nullptr);
    EXPECT_EQ(paths.sourcePaths, nullptr);
    EXPECT_EQ(paths.pathCount, 0);
    EXPECT_EQ(paths.bounds.right, 10);
    EXPECT_EQ(TestBlocks::instance().liveNames().size(), 1u);  // the list
  }
}

TEST(CompareDepth, OrdersByDepthAndPutsANumberlessDepthFarthest) {
  const DepthEntry near{nullptr, 5}, far{nullptr, -5}, numberless{nullptr, std::nan("")};
  EXPECT_EQ(CompareDepth(near, far), 1);
  EXPECT_EQ(CompareDepth(far, near), -1);
  EXPECT_EQ(CompareDepth(near, near), 0);
  EXPECT_EQ(CompareDepth(numberless, far), -1);
  EXPECT_EQ(CompareDepth(far, numberless), 1);
}

}  // namespace
}  // namespace kaleidon::testing
