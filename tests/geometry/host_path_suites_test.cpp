// The host's path suite and the art suite's bounds, layer and placement calls that the geometry
// relies on: answers as codes, never an exception, for every art the plug-in may hand them.
#include <vector>

#include "document_test_support.h"

namespace kaleidon::testing {
namespace {

using sdk::ArtHandle;

// Each test acts through the host's path and art tables and checks the outcome through the
// document or the other table.
class HostPathSuitesTest : public DocumentTest {
 protected:
  const sdk::PathSuite& paths = host::pathSuiteTable();
  const sdk::ArtSuite& art = host::artSuiteTable();
};

TEST_F(HostPathSuitesTest, SegmentsAreReadAndWrittenByRange) {
  const ArtHandle line = path(nullptr, {Corner(0, 0), Corner(10, 0)});
  int32_t count = 0;
  ASSERT_EQ(paths.getPathSegmentCount(line, &count), sdk::kNoError);
  EXPECT_EQ(count, 2);

  // Writing past the end grows the path; the count then trims it.
  const sdk::PathSegment more[] = {Corner(10, 10), Corner(0, 10), Corner(-5, 5)};
  // Writing 3 segments from index 1 into the 2-segment path replaces (10, 0) and appends two more,
  // so the path ends with 1 + 3 = 4 segments.
  ASSERT_EQ(paths.setPathSegments(line, 1, 3, more), sdk::kNoError);
  EXPECT_EQ(document().segmentCount(line), 4u);
  // Trimming to 3 drops (-5, 5) and leaves (0, 0), (10, 10), (0, 10), which the reads below check
  // one coordinate each.
  ASSERT_EQ(paths.setPathSegmentCount(line, 3), sdk::kNoError);
  sdk::PathSegment read[3];
  ASSERT_EQ(paths.getPathSegments(line, 0, 3, read), sdk::kNoError);
  EXPECT_EQ(read[0].p.h, 0);
  EXPECT_EQ(read[1].p.v, 10);
  EXPECT_EQ(read[2].p.h, 0);
  // Growing by the count repeats the last segment.
  ASSERT_EQ(paths.setPathSegmentCount(line, 5), sdk::kNoError);
  // The two added segments copy (0, 10), so index 4 has v = 10.
  EXPECT_EQ(document().segments(line)[4].p.v, 10);

  // Starts true so that reading false proves the call wrote it.
  bool closed = true;
  ASSERT_EQ(paths.getPathClosed(line, &closed), sdk::kNoError);
  EXPECT_FALSE(closed);
  ASSERT_EQ(paths.setPathClosed(line, true), sdk::kNoError);
  EXPECT_TRUE(document().closed(line));
}

TEST_F(HostPathSuitesTest, BadRangesOtherArtAndGoneArtAreRefusedWithTheirCodes) {
  const ArtHandle line = path(nullptr, {Corner(0, 0), Corner(10, 0)});
  sdk::PathSegment buffer[4];
  // From index 1, two segments would reach index 2 of a 2-segment path, past its end.
  EXPECT_EQ(paths.getPathSegments(line, 1, 2, buffer), sdk::kBadParameter);
  EXPECT_EQ(paths.getPathSegments(line, -1, 1, buffer), sdk::kBadParameter);
  EXPECT_EQ(paths.getPathSegments(line, 0, 1, nullptr), sdk::kBadParameter);
  EXPECT_EQ(paths.setPathSegments(line, 3, 1, buffer), sdk::kBadParameter);  // a gap
  EXPECT_EQ(paths.setPathSegmentCount(line, -1), sdk::kBadParameter);
  EXPECT_EQ(paths.setPathSegmentCount(line, sdk::kMaxPathSegmentCount + 1), sdk::kBadParameter);
  EXPECT_EQ(paths.getPathSegmentCount(line, nullptr), sdk::kBadParameter);
  EXPECT_EQ(document().segmentCount(line), 2u);

  // A group is not a path, so each path call on it answers kBadParameter rather than kBadHandle.
  const ArtHandle g = group();
  int32_t count = 0;
  bool flag = false;
  EXPECT_EQ(paths.getPathSegmentCount(g, &count), sdk::kBadParameter);
  EXPECT_EQ(paths.setPathClosed(g, true), sdk::kBadParameter);
  EXPECT_EQ(paths.setPathGuide(g, true), sdk::kBadParameter);
  EXPECT_EQ(paths.getPathGuide(g, &flag), sdk::kBadParameter);

  document().dispose(line);
  EXPECT_EQ(paths.getPathSegmentCount(line, &count), sdk::kBadHandle);
  EXPECT_EQ(paths.setPathGuide(line, true), sdk::kBadHandle);
  // With no document the group answers kNoDocument, not the kBadParameter it got above.
  app.setDocument(nullptr);
  EXPECT_EQ(paths.getPathClosed(g, &flag), sdk::kNoDocument);
}

TEST_F(HostPathSuitesTest, AGuideStaysAGuideWhenCopiedAndLeavesTheUserAttributesAlone) {
  const ArtHandle line = path(nullptr, {Corner(0, 0), Corner(10, 0)});
  ASSERT_EQ(paths.setPathGuide(line, true), sdk::kNoError);
  bool guide = false;
  ASSERT_EQ(paths.getPathGuide(line, &guide), sdk::kNoError);
  EXPECT_TRUE(guide);
  // Starts at 1 so the read must clear it: a guide sets none of the selected, locked or hidden
  // bits.
  uint32_t attributes = 1;
  ASSERT_EQ(art.getArtUserAttributes(line, sdk::kArtSelected | sdk::kArtLocked | sdk::kArtHidden, &attributes),
            sdk::kNoError);
  EXPECT_EQ(attributes, 0u);

  sdk::ArtHandle copy = nullptr;
  // The copy, placed above the original, reads back as a guide too.
  ASSERT_EQ(art.duplicateArt(line, sdk::kPlaceAbove, line, &copy), sdk::kNoError);
  ASSERT_EQ(paths.getPathGuide(copy, &guide), sdk::kNoError);
  EXPECT_TRUE(guide);
  ASSERT_EQ(paths.setPathGuide(line, false), sdk::kNoError);
  ASSERT_EQ(paths.getPathGuide(line, &guide), sdk::kNoError);
  EXPECT_FALSE(guide);
}

TEST_F(HostPathSuitesTest, BoundsAreTheCurvesExtentAndEmptyArtHasNone) {
  const ArtHandle g = group();
  // The curve's heights are 0, 40, 40, 0, so at t = 1/2 it rises to 3/8·40 + 3/8·40 = 30, which is
  // the bounds' top.
  const ArtHandle bump = path(g, {Smooth(0, 0, 0, 0, 0, 40), Smooth(100, 0, 100, 40, 100, 0)});
  sdk::RealRect bounds;
  ASSERT_EQ(art.getArtTransformBounds(bump, nullptr, sdk::kBoundsWithoutStroke, &bounds), sdk::kNoError);
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.right, 100);
  EXPECT_NEAR(bounds.top, 30, 1e-9);  // the curve's top, below its control points
  EXPECT_EQ(bounds.bottom, 0);

  const sdk::RealMatrix shift = sRealMath->matrixTranslate(5, -5);
  ASSERT_EQ(art.getArtTransformBounds(g, &shift, sdk::kBoundsWithoutStroke, &bounds), sdk::kNoError);
  EXPECT_EQ(bounds.left, 5);
  EXPECT_EQ(bounds.bottom, -5);

  // Art with nothing to measure, a path with no segments or an empty group, answers kNotFound
  // instead of a rectangle.
  EXPECT_EQ(art.getArtTransformBounds(path(g, {}), nullptr, sdk::kBoundsWithoutStroke, &bounds), sdk::kNotFound);
  EXPECT_EQ(art.getArtTransformBounds(group(), nullptr, sdk::kBoundsWithoutStroke, &bounds), sdk::kNotFound);
  EXPECT_EQ(art.getArtTransformBounds(g, nullptr, sdk::kBoundsWithoutStroke, nullptr), sdk::kBadParameter);
}

TEST_F(HostPathSuitesTest, ArtKnowsItsLayerAndNewArtCanGoAboveOrBelowAll) {
  const ArtHandle first = layer();
  // The rectangle sits two groups deep, yet its layer is still found as the one that holds the
  // outer group.
  const ArtHandle inner = rectangle(group(group()), 0, 0, 1, 1);
  ArtHandle found = nullptr;
  ASSERT_EQ(art.getArtLayerGroup(inner, &found), sdk::kNoError);
  EXPECT_EQ(found, first);
  const ArtHandle other = document().newLayer({"other"});
  const ArtHandle there = rectangle(other, 0, 0, 1, 1);
  ASSERT_EQ(art.getArtLayerGroup(there, &found), sdk::kNoError);
  EXPECT_EQ(found, other);

  ArtHandle top = nullptr, bottom = nullptr;
  // Set before the parentless calls below so that they place into the first layer, where the child
  // checks look.
  document().setCurrentLayer(first);
  ASSERT_EQ(art.newArt(sdk::kArtPath, sdk::kPlaceAboveAll, nullptr, &top), sdk::kNoError);
  ASSERT_EQ(art.newArt(sdk::kArtGroup, sdk::kPlaceBelowAll, nullptr, &bottom), sdk::kNoError);
  // Above-all art comes first among the layer's children and below-all art last.
  EXPECT_EQ(document().firstChild(first), top);
  EXPECT_EQ(document().lastChild(first), bottom);
  EXPECT_EQ(art.newArt(sdk::kArtPath, 7, nullptr, &top), sdk::kBadParameter);

  document().dispose(inner);
  // The disposed handle answers kBadHandle; the other rectangle still exists, so its failure below
  // comes only from the null output.
  EXPECT_EQ(art.getArtLayerGroup(inner, &found), sdk::kBadHandle);
  EXPECT_EQ(art.getArtLayerGroup(there, nullptr), sdk::kBadParameter);
}

}  // namespace
}  // namespace kaleidon::testing
