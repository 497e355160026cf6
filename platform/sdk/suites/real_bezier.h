// The host's "AI Real Bezier Suite", version 4: one cubic Bezier curve.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct RealBezier {
  RealPoint p0, p1, p2, p3;
};

struct RealBezierSuite {
  static constexpr char kName[] = "AI Real Bezier Suite";
  static constexpr int32_t kVersion = 4;

  RealPoint (*bezierPointAt)(const RealBezier& curve, Real t);
  // De Casteljau at t: `left` runs from p0 to the point at t, `right` from there to p3.
  void (*bezierDivide)(const RealBezier& curve, Real t, RealBezier* left, RealBezier* right);
  // Arc length, exact to about `flatness` points (a flatness of 0 or less is taken as 0.1).
  Real (*bezierLength)(const RealBezier& curve, Real flatness);
  // The parameter where the arc length from p0 reaches `length`, exact to about `flatness` points
  // (0 or less: 0.1); kBadParameter for a curve or length that is not finite, or a length outside
  // 0 .. the curve's length.
  ErrorCode (*bezierParameterAtLength)(const RealBezier& curve, Real length, Real flatness, Real* t);
};

}  // namespace sdk
