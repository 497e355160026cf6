// Anchor insertion, the curve-in-rectangle scan and colour shading.
#include <cmath>

#include "geometry/path_utilities.h"
#include "geometry/segment_deformer.h"
#include "geometry_test_support.h"

namespace kaleidon {
namespace {

using sdk::RealPoint;
using testing::Corner;
using testing::GeometryTest;
using testing::Smooth;

using PathUtilitiesTest = GeometryTest;

// Compares both coordinates to within 1e-12 and tags a failure with `what`, so the anchor or
// handle that differs is named.
void ExpectPoint(RealPoint p, double x, double y, const char* what) {
  EXPECT_NEAR(p.h, x, 1e-12) << what;
  EXPECT_NEAR(p.v, y, 1e-12) << what;
}

TEST_F(PathUtilitiesTest, InsertAnchorOnAStraightCurveUsesTheHitPoint) {
  // Four slots for three segments: an insertion shifts every later segment up by one, so the array
  // needs room for one more.
  PathSegment path[4] = {Corner(0, 0), Corner(100, 0), Corner(100, 100)};
  // Index 1 names the curve from (0,0) to (100,0). Its point at t 0.4 would be (40,0), yet the
  // anchor must be the passed hit point (40,0.5).
  ASSERT_EQ(InsertAnchorInSegments(path, 3, false, 1, {40, 0.5}, 0.4), sdk::kNoError);
  ExpectPoint(path[1].p, 40, 0.5, "anchor");
  ExpectPoint(path[1].in, 40, 0.5, "in");
  ExpectPoint(path[1].out, 40, 0.5, "out");
  EXPECT_FALSE(path[1].corner);
  ExpectPoint(path[2].p, 100, 0, "old anchor 1");
  ExpectPoint(path[3].p, 100, 100, "old anchor 2, moved up");
}

TEST_F(PathUtilitiesTest, InsertAnchorAtTheMiddleEqualsTheMidpointSplit) {
  const PathSegment a = Smooth(0, 0, -5, 0, 0, 40), b = Smooth(100, 0, 60, 40, 120, 0);
  PathSegment inserted[3] = {a, b, {}};
  // The midpoint of this curve is not (0,0), so matching the midpoint split shows the passed point
  // is not used as the anchor here.
  ASSERT_EQ(InsertAnchorInSegments(inserted, 2, false, 1, {0, 0}, 0.5), sdk::kNoError);
  PathSegment split[3] = {a, b, {}};
  SplitSegmentAtMidpoint(split, 0, 2);
  for (int k = 0; k < 3; ++k) {
    ExpectPoint(inserted[k].p, split[k].p.h, split[k].p.v, "anchor");
    ExpectPoint(inserted[k].in, split[k].in.h, split[k].in.v, "in");
    ExpectPoint(inserted[k].out, split[k].out.h, split[k].out.v, "out");
  }
}

TEST_F(PathUtilitiesTest, InsertAnchorOnTheClosingCurveGoesToTheEnd) {
  PathSegment path[4] = {Smooth(0, 0, 0, -30, 0, 0), Corner(100, 0), Smooth(100, 100, 100, 100, 0, 130)};
  // For a closed path, index 0 names the closing curve from the last segment back to the first.
  // The new anchor goes after the last segment, at index n = 3, so segment 0 keeps its place.
  ASSERT_EQ(InsertAnchorInSegments(path, 3, true, 0, {0, 0}, 0.5), sdk::kNoError);
  // The closing curve (100,100) (0,130) (0,-30) (0,0) at the middle.
  ExpectPoint(path[3].p, 12.5, 50, "new anchor at index n");
  // Halving the closing curve gives (50,115), (0,50), (0,-15), then (25,82.5) and (0,17.5), then
  // the anchor (12.5,50). The outer points become the neighbours' handles.
  ExpectPoint(path[3].in, 25, 82.5, "new in");
  ExpectPoint(path[3].out, 0, 17.5, "new out");
  ExpectPoint(path[2].out, 50, 115, "segment n-1 out");
  ExpectPoint(path[0].in, 0, -15, "segment 0 in");
  ExpectPoint(path[1].p, 100, 0, "untouched");
}

TEST_F(PathUtilitiesTest, InsertAnchorRefusesAnIndexThatEndsNoCurve) {
  PathSegment path[4] = {Corner(0, 0), Corner(100, 0), Corner(100, 100)};
  // In an open path of three, only 1 and 2 end a curve: 0 starts the path, and -1, 3 and 7 lie
  // outside it.
  for (int i : {0, -1, 3, 7})
    EXPECT_EQ(InsertAnchorInSegments(path, 3, false, i, {1, 1}, 0.5), sdk::kBadParameter) << i;
  // A closed path of one segment has no closing curve either.
  EXPECT_EQ(InsertAnchorInSegments(path, 1, true, 0, {1, 1}, 0.5), sdk::kBadParameter);
  ExpectPoint(path[0].p, 0, 0, "unchanged");
}

TEST_F(PathUtilitiesTest, CurveParameterInRect) {
  const sdk::RealBezier line{{0, 0}, {0, 0}, {100, 0}, {100, 0}};
  double t = -7;
  // Crossing once in its middle.
  ASSERT_EQ(FindCurveParameterInRect(line, {40, 10, 60, -10}, &t), 1);
  // The scan samples t, so only nearness to 0.5 is asked.
  EXPECT_NEAR(t, 0.5, 0.01);
  // Never entering (also when only the control box would reach the rectangle).
  EXPECT_EQ(FindCurveParameterInRect(line, {40, 30, 60, 10}, &t), 0);
  const sdk::RealBezier arch{{0, 0}, {0, 100}, {100, 100}, {100, 0}};
  // y at t 0.5 is 3/8·100 + 3/8·100 = 75, while the control points reach 100. The rectangle holds
  // control points but no point of the curve.
  EXPECT_EQ(FindCurveParameterInRect(arch, {40, 100, 60, 80}, &t), 0);  // apex at y = 75
  // Entering at one end only.
  ASSERT_EQ(FindCurveParameterInRect(line, {-5, 5, 5, -5}, &t), 1);
  EXPECT_LT(t, 0.1);
  // A curve of length 2 is scanned in steps of 0.5: a rectangle between the samples is missed.
  const sdk::RealBezier shortLine{{0, 0}, {0, 0}, {2, 0}, {2, 0}};
  // The samples at t 0, 0.5 and 1 lie at x 0, 1 and 2. None falls in 0.55 to 0.65, so 0 is
  // returned although the curve crosses that band.
  EXPECT_EQ(FindCurveParameterInRect(shortLine, {0.55, 1, 0.65, -1}, &t), 0);
  ASSERT_EQ(FindCurveParameterInRect(shortLine, {0.95, 1, 1.05, -1}, &t), 1);
  // Exact equality: the sample at t 0.5, at x 1, is returned as it stands.
  EXPECT_EQ(t, 0.5);
  // A curve without length: its ends only.
  const sdk::RealBezier point{{3, 3}, {3, 3}, {3, 3}, {3, 3}};
  ASSERT_EQ(FindCurveParameterInRect(point, {0, 5, 5, 0}, &t), 1);
  EXPECT_EQ(t, 0.5);
}

TEST_F(PathUtilitiesTest, Shading) {
  double rgb[3] = {0.5, 0.2, 1};
  // A negative amount lightens, and channels stop at 1, so blue stays 1.
  ShadeRGBColor(rgb, -0.5);
  EXPECT_DOUBLE_EQ(rgb[0], 1);
  EXPECT_DOUBLE_EQ(rgb[1], 0.8);
  EXPECT_DOUBLE_EQ(rgb[2], 1);
  double darker[3] = {0.5, 0.2, 1};
  // At 0.5 each channel is halved: 0.5 to 0.25, 0.2 to 0.1, 1 to 0.5.
  ShadeRGBColor(darker, 0.5);
  EXPECT_DOUBLE_EQ(darker[0], 0.25);
  EXPECT_DOUBLE_EQ(darker[1], 0.1);
  EXPECT_DOUBLE_EQ(darker[2], 0.5);

  EXPECT_DOUBLE_EQ(ShadeBlackInk(0.5, 0.5), 1);  // 0.75 + 0.5, capped
  EXPECT_DOUBLE_EQ(ShadeBlackInk(0.5, -0.5), 0.25);
  EXPECT_DOUBLE_EQ(ShadeBlackInk(0.5, -2), -0.5);  // no cap below

  double cmyk[4] = {0.2, 0.4, 0.8, 0.5};
  ShadeProcessColor(cmyk, 0.5);
  EXPECT_DOUBLE_EQ(cmyk[0], 0.3);
  EXPECT_DOUBLE_EQ(cmyk[1], 0.6);
  EXPECT_DOUBLE_EQ(cmyk[2], 1);
  // Black follows ShadeBlackInk(0.5, 0.5) = 1, while cyan, magenta and yellow grow by half: 0.2 to
  // 0.3, and 0.8 to 1.2, capped at 1.
  EXPECT_DOUBLE_EQ(cmyk[3], 1);
  double lighter[4] = {0.2, 0.4, 0.8, 0.5};
  ShadeProcessColor(lighter, -0.5);
  EXPECT_DOUBLE_EQ(lighter[0], 0.1);
  // Lightening halves cyan, and black again matches ShadeBlackInk(0.5, -0.5).
  EXPECT_DOUBLE_EQ(lighter[3], 0.25);
}

}  // namespace
}  // namespace kaleidon
