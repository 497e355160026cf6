// The host's "AI Real Math Suite", version 5: arithmetic, angles, points, rectangles and matrices
// on host reals.
//
// Division and multiplication never answer infinity or NaN: a zero divisor gives kRealMax with
// the sign of the dividend (+kRealMax for 0 / 0), and a result beyond the range of reals
// saturates to +-kRealMax. Callers detect "unbounded" as a magnitude of kRealMax or more.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

// The largest real the host hands out.
constexpr Real kRealMax = 1.7976931348623158e307;
// Two points closer than this on both axes are the same point.
constexpr Real kRealPointTolerance = 1e-7;

struct RealMathSuite {
  static constexpr char kName[] = "AI Real Math Suite";
  static constexpr int32_t kVersion = 5;

  Real (*realMultiply)(Real a, Real b);
  Real (*realDivide)(Real a, Real b);
  Real (*realSine)(Real radians);
  Real (*realCosine)(Real radians);
  Real (*realSquareRoot)(Real a);  // 0 for a negative argument
  Real (*degreesToRadians)(Real degrees);
  Real (*radiansToDegrees)(Real radians);

  // Equal within kRealPointTolerance on both axes.
  bool (*pointsEqual)(RealPoint a, RealPoint b);
  Real (*pointDistance)(RealPoint a, RealPoint b);
  // Direction from `from` to `to` in radians (-pi..pi, counter-clockwise with y up); 0 when the
  // points coincide.
  Real (*pointAngle)(RealPoint from, RealPoint to);
  // The vector of the given length in the given direction.
  RealPoint (*pointFromLengthAndAngle)(Real length, Real radians);
  // Edges included; the rectangle has top above bottom.
  bool (*pointInRect)(RealPoint point, const RealRect& rect);
  RealRect (*rectUnion)(const RealRect& a, const RealRect& b);

  RealMatrix (*matrixTranslate)(Real dx, Real dy);
  // Counter-clockwise with y up: x' = x cos t - y sin t, y' = x sin t + y cos t.
  RealMatrix (*matrixRotate)(Real radians);
  RealPoint (*matrixTransformPoint)(const RealMatrix& matrix, RealPoint point);

  // Each concatenation applies its transformation after those the matrix holds already.
  void (*matrixConcatTranslate)(RealMatrix* matrix, Real dx, Real dy);
  void (*matrixConcatRotate)(RealMatrix* matrix, Real radians);
  void (*matrixConcatScale)(RealMatrix* matrix, Real sx, Real sy);
};

}  // namespace sdk
