#include "geometry/path_utilities.h"

#include <algorithm>
#include <cmath>

#include "core/host_suites.h"

namespace kaleidon {

sdk::ErrorCode InsertAnchorInSegments(PathSegment* segments, int32_t n, bool closed, int32_t i,
                                      RealPoint hit, Real t) {
  const bool closingCurve = closed && i == 0;
  if (n < 2 || i >= n || (i < 1 && !closingCurve)) return sdk::kBadParameter;
  const int32_t startIndex = closingCurve ? n - 1 : i - 1, endIndex = i;
  PathSegment a = segments[startIndex], b = segments[endIndex];
  PathSegment inserted{hit, hit, hit, false};
  if (!sRealMath->pointsEqual(a.out, a.p) || !sRealMath->pointsEqual(b.in, b.p)) {
    const Real u = 1 - t;
    auto mix = [&](RealPoint p, RealPoint q) { return RealPoint{u * p.h + t * q.h, u * p.v + t * q.v}; };
    const RealPoint q1 = mix(a.p, a.out), e = mix(a.out, b.in), r2 = mix(b.in, b.p);
    inserted.in = mix(q1, e);
    inserted.out = mix(e, r2);
    inserted.p = mix(inserted.in, inserted.out);
    a.out = q1;
    b.in = r2;
  }
  if (closingCurve) {
    segments[n - 1] = a;
    segments[n] = inserted;
    segments[0] = b;
  } else {
    std::copy_backward(segments + i + 1, segments + n, segments + n + 1);
    segments[i - 1] = a;
    segments[i] = inserted;
    segments[i + 1] = b;
  }
  return sdk::kNoError;
}

namespace {

// No point of a Bezier curve lies outside its control points' box; the margin covers rounding in
// the evaluation.
bool ControlBoxMisses(const sdk::RealBezier& c, const sdk::RealRect& r) {
  const Real left = std::min({c.p0.h, c.p1.h, c.p2.h, c.p3.h});
  const Real right = std::max({c.p0.h, c.p1.h, c.p2.h, c.p3.h});
  const Real bottom = std::min({c.p0.v, c.p1.v, c.p2.v, c.p3.v});
  const Real top = std::max({c.p0.v, c.p1.v, c.p2.v, c.p3.v});
  const Real margin = 1e-9 * std::max({std::fabs(left), std::fabs(right), std::fabs(bottom),
                                       std::fabs(top), 1.0});
  return right + margin < r.left || left - margin > r.right || top + margin < r.bottom ||
         bottom - margin > r.top;
}

}  // namespace

int FindCurveParameterInRect(const sdk::RealBezier& curve, const sdk::RealRect& rect, Real* t) {
  if (ControlBoxMisses(curve, rect)) return 0;
  const sdk::RealBezierSuite& bezier = *sRealBezier;
  // A step beyond the whole curve (a length below 1) scans the two ends only.
  const Real step = std::min(1.0, std::max(0.001, 1 / bezier.bezierLength(curve, 0.1)));
  auto inside = [&](Real s) { return sRealMath->pointInRect(bezier.bezierPointAt(curve, s), rect); };
  Real first = -1, last = -1;
  for (int k = 0; k * step <= 1; ++k)
    if (inside(k * step)) {
      first = k * step;
      break;
    }
  for (int k = 0; 1 - k * step >= 0; ++k)
    if (inside(1 - k * step)) {
      last = 1 - k * step;
      break;
    }
  if (first < 0 && last < 0) return 0;
  *t = first < 0 ? last : last < 0 ? first : (first + last) * 0.5;
  return 1;
}

Real ShadeBlackInk(Real value, Real f) {
  return std::min(1.0, value * (1 + f) + (f > 0 ? f : 0));
}

void ShadeProcessColor(double cmyk[4], Real f) {
  for (int k = 0; k < 3; ++k) cmyk[k] = std::min(1.0, cmyk[k] * (1 + f));
  cmyk[3] = ShadeBlackInk(cmyk[3], f);
}

void ShadeRGBColor(double rgb[3], Real f) {
  for (int k = 0; k < 3; ++k) rgb[k] = std::min(1.0, rgb[k] * (1 - f) + (f < 0 ? -f : 0));
}

}  // namespace kaleidon
