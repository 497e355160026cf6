/*
 * Provides real-number arithmetic, trigonometry, and point, rectangle and matrix helpers for
 * plug-ins. Products, quotients and matrix compositions are clamped by saturate so that they stay
 * finite. A matrix maps a point to (a h + c v + tx, b h + d v + ty). Each concat-style call
 * applies the given matrix first and the new transform after it.
 */
#include "platform/host/suites/real_math.h"

#include <cmath>

namespace host {
namespace {

using sdk::Real;
using sdk::RealMatrix;
using sdk::RealPoint;
using sdk::RealRect;
using sdk::kRealMax;

// The one overflow policy of the suite: no infinity and no NaN leave it.
Real saturate(Real v) {
  // NaN maps to the positive bound, so 0 times infinity returns kRealMax rather than NaN.
  if (std::isnan(v) || v >= kRealMax) return kRealMax;
  if (v <= -kRealMax) return -kRealMax;
  return v;
}

Real realMultiply(Real a, Real b) { return saturate(a * b); }

Real realDivide(Real a, Real b) {
  // Division by zero picks a bound by the dividend's sign; 0 / 0 gives +kRealMax because 0 is not
  // negative.
  if (b == 0) return a < 0 ? -kRealMax : kRealMax;
  return saturate(a / b);
}

Real realSine(Real radians) { return std::sin(radians); }
Real realCosine(Real radians) { return std::cos(radians); }
// Zero, negative and NaN inputs all return 0 instead of NaN.
Real realSquareRoot(Real a) { return a > 0 ? std::sqrt(a) : 0; }
Real degreesToRadians(Real degrees) { return degrees * (M_PI / 180.0); }
Real radiansToDegrees(Real radians) { return radians * (180.0 / M_PI); }

bool pointsEqual(RealPoint a, RealPoint b) {
  // Compares each axis separately against the tolerance, so the test region is a square box, not a
  // circle.
  return std::fabs(a.h - b.h) <= sdk::kRealPointTolerance &&
         std::fabs(a.v - b.v) <= sdk::kRealPointTolerance;
}

// The plain formula where it cannot overflow or underflow (almost always), hypot elsewhere.
Real pointDistance(RealPoint a, RealPoint b) {
  const Real dx = b.h - a.h, dy = b.v - a.v, squared = dx * dx + dy * dy;
  // These bounds keep the sum of squares clear of overflow and of the tiny range where its root
  // loses precision. For example, dx = 3 and dy = 4 give 25, whose plain root is 5.
  if (squared < 1e300 && squared > 1e-300) return std::sqrt(squared);
  return std::hypot(dx, dy);
}

Real pointAngle(RealPoint from, RealPoint to) {
  const Real dx = to.h - from.h, dy = to.v - from.v;
  // Coincident points give angle 0; otherwise atan2 returns radians in [-pi, pi].
  return dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx);
}

RealPoint pointFromLengthAndAngle(Real length, Real radians) {
  return {length * std::cos(radians), length * std::sin(radians)};
}

bool pointInRect(RealPoint p, const RealRect& r) {
  // Expects top >= bottom, so v grows upward; points on the edges count as inside.
  return p.h >= r.left && p.h <= r.right && p.v >= r.bottom && p.v <= r.top;
}

RealRect rectUnion(const RealRect& a, const RealRect& b) {
  // fmin and fmax ignore a NaN edge and take the other rectangle's edge.
  return {std::fmin(a.left, b.left), std::fmax(a.top, b.top), std::fmax(a.right, b.right),
          std::fmin(a.bottom, b.bottom)};
}

RealMatrix matrixTranslate(Real dx, Real dy) { return {1, 0, 0, 1, dx, dy}; }

RealMatrix matrixRotate(Real radians) {
  const Real c = std::cos(radians), s = std::sin(radians);
  // Rotates counter-clockwise with v pointing up: the point (1, 0) maps to (cos, sin).
  return {c, s, -s, c, 0, 0};
}

RealPoint matrixTransformPoint(const RealMatrix& m, RealPoint p) {
  return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

// `first`, then `then`; every entry within the suite's range.
RealMatrix concat(const RealMatrix& first, const RealMatrix& then) {
  // Applies first, then then. For example, a translation by (1, 0) followed by a 90 degree
  // rotation maps the origin to (0, 1).
  return {saturate(then.a * first.a + then.c * first.b),   saturate(then.b * first.a + then.d * first.b),
          saturate(then.a * first.c + then.c * first.d),   saturate(then.b * first.c + then.d * first.d),
          saturate(then.a * first.tx + then.c * first.ty + then.tx),
          saturate(then.b * first.tx + then.d * first.ty + then.ty)};
}

// m acts first and the translation after it, so dx and dy are in the space m's output lies in.
RealMatrix matrixConcatTranslate(const RealMatrix& m, Real dx, Real dy) { return concat(m, matrixTranslate(dx, dy)); }
RealMatrix matrixConcatRotate(const RealMatrix& m, Real radians) { return concat(m, matrixRotate(radians)); }
// The scale is about the origin and is applied after m.
RealMatrix matrixConcatScale(const RealMatrix& m, Real sx, Real sy) { return concat(m, {sx, 0, 0, sy, 0, 0}); }

constexpr sdk::RealMathSuite kRealMathSuite{
    realMultiply,   realDivide,      realSine,           realCosine,
    realSquareRoot, degreesToRadians, radiansToDegrees,  pointsEqual,
    pointDistance,  pointAngle,      pointFromLengthAndAngle, pointInRect,
    rectUnion,      matrixTranslate, matrixRotate,       matrixTransformPoint,
    matrixConcatTranslate, matrixConcatRotate, matrixConcatScale,
};

}  // namespace

const sdk::RealMathSuite& realMathSuiteTable() { return kRealMathSuite; }

}  // namespace host
