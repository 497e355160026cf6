// The host's real-math and Bezier helpers: the overflow policy, the conventions the plug-in's
// geometry relies on, and curve evaluation, division and length against independent geometry.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/host/suites/real_bezier.h"
#include "platform/host/suites/real_math.h"

namespace {

using sdk::kRealMax;
using sdk::RealBezier;
using sdk::RealPoint;

const sdk::RealMathSuite& M() { return host::realMathSuiteTable(); }
const sdk::RealBezierSuite& B() { return host::realBezierSuiteTable(); }

TEST(HostRealMath, DivisionAndMultiplicationNeverAnswerInfinityOrNaN) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double a, b, quotient;
  } cases[] = {
      {6, 3, 2},
      {1, 0, kRealMax},
      {-1, 0, -kRealMax},
      {0, 0, kRealMax},      // 0 / 0: unbounded, as a perspective of 0 needs
      {5, -0.0, kRealMax},   // the sign of a zero divisor does not count
      {1e300, 1e-300, kRealMax},
      {-1e300, 1e-300, -kRealMax},
      {1e308, 2, kRealMax},  // finite but beyond the host's largest real
      {inf, 2, kRealMax},
      {nan, 2, kRealMax},
  };
  for (const Case& c : cases) EXPECT_EQ(M().realDivide(c.a, c.b), c.quotient) << c.a << " / " << c.b;
  EXPECT_EQ(M().realMultiply(3, 4), 12);
  EXPECT_EQ(M().realMultiply(1e200, 1e200), kRealMax);
  EXPECT_EQ(M().realMultiply(-1e200, 1e200), -kRealMax);
  EXPECT_EQ(M().realMultiply(inf, 0), kRealMax);
}

TEST(HostRealMath, PointsAnglesAndRectangles) {
  EXPECT_TRUE(M().pointsEqual({1, 2}, {1 + 5e-8, 2 - 5e-8}));
  EXPECT_FALSE(M().pointsEqual({1, 2}, {1 + 1e-6, 2}));
  EXPECT_DOUBLE_EQ(M().pointDistance({1, 1}, {4, 5}), 5);
  EXPECT_EQ(M().pointAngle({3, 3}, {3, 3}), 0);
  EXPECT_DOUBLE_EQ(M().pointAngle({0, 0}, {0, 2}), M_PI / 2);  // y grows upwards
  EXPECT_DOUBLE_EQ(M().pointAngle({0, 0}, {-1, 0}), M_PI);
  const RealPoint v = M().pointFromLengthAndAngle(2, M_PI / 2);
  EXPECT_NEAR(v.h, 0, 1e-15);
  EXPECT_DOUBLE_EQ(v.v, 2);

  const sdk::RealRect r{0, 10, 20, 0};  // top above bottom
  EXPECT_TRUE(M().pointInRect({0, 0}, r));    // edges belong to the rectangle
  EXPECT_TRUE(M().pointInRect({20, 10}, r));
  EXPECT_FALSE(M().pointInRect({20.001, 5}, r));
  EXPECT_FALSE(M().pointInRect({5, -0.001}, r));
  const sdk::RealRect u = M().rectUnion(r, {-5, 3, 4, -2});
  EXPECT_EQ(u.left, -5);
  EXPECT_EQ(u.top, 10);
  EXPECT_EQ(u.right, 20);
  EXPECT_EQ(u.bottom, -2);

  EXPECT_EQ(M().realSquareRoot(-4), 0);
  EXPECT_DOUBLE_EQ(M().degreesToRadians(180), M_PI);
  EXPECT_DOUBLE_EQ(M().radiansToDegrees(M_PI / 2), 90);
}

TEST(HostRealMath, RotationTurnsCounterClockwiseWithYUp) {
  const RealPoint p = M().matrixTransformPoint(M().matrixRotate(M_PI / 2), {1, 0});
  EXPECT_NEAR(p.h, 0, 1e-15);
  EXPECT_DOUBLE_EQ(p.v, 1);
  const RealPoint q = M().matrixTransformPoint(M().matrixTranslate(3, -2), {1, 1});
  EXPECT_EQ(q.h, 4);
  EXPECT_EQ(q.v, -1);
}

RealPoint Lerp(RealPoint a, RealPoint b, double t) { return {a.h + (b.h - a.h) * t, a.v + (b.v - a.v) * t}; }

// Repeated linear interpolation, written out independently of the suite.
RealPoint DeCasteljau(const RealBezier& c, double t) {
  const RealPoint a = Lerp(c.p0, c.p1, t), b = Lerp(c.p1, c.p2, t), d = Lerp(c.p2, c.p3, t);
  return Lerp(Lerp(a, b, t), Lerp(b, d, t), t);
}

const RealBezier kCurve{{0, 0}, {10, 40}, {60, -20}, {80, 30}};

TEST(HostRealBezier, PointAtAndDivideAgreeWithDeCasteljau) {
  for (double t : {0.0, 0.1, 0.25, 0.5, 0.77, 1.0}) {
    const RealPoint expected = DeCasteljau(kCurve, t);
    const RealPoint p = B().bezierPointAt(kCurve, t);
    EXPECT_NEAR(p.h, expected.h, 1e-12);
    EXPECT_NEAR(p.v, expected.v, 1e-12);

    RealBezier left, right;
    B().bezierDivide(kCurve, t, &left, &right);
    EXPECT_NEAR(left.p3.h, expected.h, 1e-12);
    EXPECT_NEAR(right.p0.v, expected.v, 1e-12);
    // Each half retraces its part of the curve.
    for (double s : {0.2, 0.6}) {
      const RealPoint onLeft = B().bezierPointAt(left, s), onCurve = DeCasteljau(kCurve, s * t);
      EXPECT_NEAR(onLeft.h, onCurve.h, 1e-9);
      EXPECT_NEAR(onLeft.v, onCurve.v, 1e-9);
      const RealPoint onRight = B().bezierPointAt(right, s), onCurve2 = DeCasteljau(kCurve, t + s * (1 - t));
      EXPECT_NEAR(onRight.h, onCurve2.h, 1e-9);
      EXPECT_NEAR(onRight.v, onCurve2.v, 1e-9);
    }
  }
}

// Polyline length at a million pieces: the reference for the suite's length.
double DenseLength(const RealBezier& c) {
  double length = 0;
  RealPoint previous = c.p0;
  for (int k = 1; k <= 1000000; ++k) {
    const RealPoint p = DeCasteljau(c, k / 1e6);
    length += std::hypot(p.h - previous.h, p.v - previous.v);
    previous = p;
  }
  return length;
}

TEST(HostRealBezier, LengthWithinFlatness) {
  const double k = 0.5522847498307936 * 100;  // quarter circle of radius 100
  const RealBezier quarter{{100, 0}, {100, k}, {k, 100}, {0, 100}};
  const RealBezier cusp{{0, 0}, {100, 100}, {0, 100}, {100, 0}};
  for (const RealBezier& c : {kCurve, quarter, cusp}) {
    EXPECT_NEAR(B().bezierLength(c, 0.1), DenseLength(c), 0.1);
    EXPECT_NEAR(B().bezierLength(c, 0), DenseLength(c), 0.1);  // 0 means the default flatness
  }
  // Far below a fine flatness where the length has a closed form: the cusp's speed is
  // 300 |1 - 2t| sqrt((1 - 2t)^2 + 1), so the arc to t <= 1/2 is 50 (2^(3/2) - ((1 - 2t)^2 + 1)^(3/2)).
  const auto cuspArc = [](double t) { return 50 * (std::pow(2, 1.5) - std::pow((1 - 2 * t) * (1 - 2 * t) + 1, 1.5)); };
  EXPECT_NEAR(B().bezierLength(cusp, 0.001), 2 * cuspArc(0.5), 1e-6);
  for (const double t : {0.1, 0.25, 0.45}) {
    RealBezier left;
    B().bezierDivide(cusp, t, &left, nullptr);
    EXPECT_NEAR(B().bezierLength(left, 0.001), cuspArc(t), 1e-6) << t;
    double found = -1;
    ASSERT_EQ(B().bezierParameterAtLength(cusp, cuspArc(t), 0.001, &found), sdk::kNoError);
    EXPECT_NEAR(found, t, 1e-6) << t;
  }
  EXPECT_DOUBLE_EQ(B().bezierLength({{0, 0}, {0, 0}, {3, 4}, {3, 4}}, 0.1), 5);
  EXPECT_EQ(B().bezierLength({{2, 2}, {2, 2}, {2, 2}, {2, 2}}, 0.1), 0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(B().bezierLength({{0, 0}, {nan, 0}, {1, 1}, {2, 2}}, 0.1), 0);
  // A huge wild curve ends at the subdivision bound instead of running on.
  EXPECT_TRUE(std::isfinite(B().bezierLength({{0, 0}, {1e300, 0}, {-1e300, 1}, {2, 2}}, 0.1)));
}

// The parameter at a length, checked against the dense polyline length of the part before it.
TEST(HostRealBezier, ParameterAtLength) {
  const double k = 0.5522847498307936 * 100;
  const RealBezier quarter{{100, 0}, {100, k}, {k, 100}, {0, 100}};
  const RealBezier cusp{{0, 0}, {100, 100}, {0, 100}, {100, 0}};
  const RealBezier line{{0, 0}, {0, 0}, {30, 40}, {30, 40}};
  for (const RealBezier& c : {kCurve, quarter, cusp, line}) {
    const double total = B().bezierLength(c, 0.001);
    for (const double fraction : {0.0, 0.1, 0.37, 0.5, 0.9, 1.0}) {
      double t = -1;
      ASSERT_EQ(B().bezierParameterAtLength(c, total * fraction, 0.001, &t), sdk::kNoError);
      RealBezier left;
      B().bezierDivide(c, t, &left, nullptr);
      EXPECT_NEAR(DenseLength(left), total * fraction, 0.002) << fraction;
    }
  }
  double t = 0;
  EXPECT_EQ(B().bezierParameterAtLength(line, 25, 0.001, &t), sdk::kNoError);
  EXPECT_NEAR(t, 0.5, 1e-9);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(B().bezierParameterAtLength(line, 51, 0.001, &t), sdk::kBadParameter);
  EXPECT_EQ(B().bezierParameterAtLength(line, -1, 0.001, &t), sdk::kBadParameter);
  EXPECT_EQ(B().bezierParameterAtLength(line, nan, 0.001, &t), sdk::kBadParameter);
  EXPECT_EQ(B().bezierParameterAtLength({{0, 0}, {nan, 0}, {1, 1}, {2, 2}}, 0, 0.001, &t), sdk::kBadParameter);
}

}  // namespace
