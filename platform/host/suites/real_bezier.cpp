#include "platform/host/suites/real_bezier.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace host {
namespace {

using sdk::Real;
using sdk::RealBezier;
using sdk::RealPoint;

constexpr Real kDefaultFlatness = 0.1;
// Bounds the work of a length on a pathological curve: at most 2^12 pieces.
constexpr int kMaxLengthDepth = 12;
// A flatness far below what the curve's size lets doubles tell apart would cut a huge curve as
// finely as the depth allows: it is taken relative to the control polygon's length beyond this
// part of it (curves below 10,000 pt keep a flatness of 0.001 as asked).
constexpr Real kRelativeFlatness = 1e-7;

RealPoint lerp(RealPoint a, RealPoint b, Real t) {
  return {a.h + (b.h - a.h) * t, a.v + (b.v - a.v) * t};
}

// The plain square root where the squares fit; hypot, many times slower, only where they overflow.
Real distance(RealPoint a, RealPoint b) {
  const Real dx = b.h - a.h, dy = b.v - a.v;
  const Real squares = dx * dx + dy * dy;
  return std::isfinite(squares) ? std::sqrt(squares) : std::hypot(dx, dy);
}

bool isFinite(const RealBezier& c) {
  for (const RealPoint& p : {c.p0, c.p1, c.p2, c.p3})
    if (!std::isfinite(p.h) || !std::isfinite(p.v)) return false;
  return true;
}

RealPoint bezierPointAt(const RealBezier& c, Real t) {
  const Real u = 1 - t;
  const Real b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
  return {b0 * c.p0.h + b1 * c.p1.h + b2 * c.p2.h + b3 * c.p3.h,
          b0 * c.p0.v + b1 * c.p1.v + b2 * c.p2.v + b3 * c.p3.v};
}

void bezierDivide(const RealBezier& c, Real t, RealBezier* left, RealBezier* right) {
  const RealPoint a = lerp(c.p0, c.p1, t), b = lerp(c.p1, c.p2, t), d = lerp(c.p2, c.p3, t);
  const RealPoint ab = lerp(a, b, t), bd = lerp(b, d, t);
  const RealPoint m = lerp(ab, bd, t);
  const RealBezier l{c.p0, a, ab, m}, r{m, bd, d, c.p3};
  if (left) *left = l;
  if (right) *right = r;
}

// Between the chord and the control polygon; the average of the two weighted as for a cubic
// (Gravesen) is exact to far below the flatness once they differ by less than it.
Real lengthOf(const RealBezier& c, Real flatness, int depth) {
  const Real chord = distance(c.p0, c.p3);
  const Real polygon = distance(c.p0, c.p1) + distance(c.p1, c.p2) + distance(c.p2, c.p3);
  if (polygon - chord <= flatness || depth >= kMaxLengthDepth) return (chord + polygon) * 0.5;
  RealBezier left, right;
  bezierDivide(c, 0.5, &left, &right);
  return lengthOf(left, flatness, depth + 1) + lengthOf(right, flatness, depth + 1);
}

// The flatness used for `c`: the one asked (or the default), or a part of the curve's size when
// that is larger.
Real flatnessFor(const RealBezier& c, Real flatness) {
  const Real polygon = distance(c.p0, c.p1) + distance(c.p1, c.p2) + distance(c.p2, c.p3);
  return std::max(flatness > 0 ? flatness : kDefaultFlatness, polygon * kRelativeFlatness);
}

Real bezierLength(const RealBezier& c, Real flatness) {
  if (!isFinite(c)) return 0;
  return lengthOf(c, flatnessFor(c, flatness), 0);
}

RealPoint derivativeAt(const RealBezier& c, Real t) {
  const Real u = 1 - t;
  const Real a = 3 * u * u, b = 6 * u * t, d = 3 * t * t;
  return {a * (c.p1.h - c.p0.h) + b * (c.p2.h - c.p1.h) + d * (c.p3.h - c.p2.h),
          a * (c.p1.v - c.p0.v) + b * (c.p2.v - c.p1.v) + d * (c.p3.v - c.p2.v)};
}

// Newton steps on the arc length, kept inside a shrinking bracket so that a stationary point (a
// cusp, coincident control points) falls back to bisection.
sdk::ErrorCode bezierParameterAtLength(const RealBezier& c, Real length, Real flatness, Real* t) {
  constexpr int kMaxSteps = 60;
  if (t == nullptr || !isFinite(c) || !std::isfinite(length)) return sdk::kBadParameter;
  flatness = flatnessFor(c, flatness);
  const Real total = lengthOf(c, flatness, 0);
  if (length < 0 || length > total + flatness) return sdk::kBadParameter;
  if (length >= total) {
    *t = 1;
    return sdk::kNoError;
  }
  const Real tolerance = flatness * 1e-3;
  Real low = 0, high = 1, guess = total > 0 ? length / total : 0;
  for (int step = 0; step < kMaxSteps; ++step) {
    RealBezier left;
    bezierDivide(c, guess, &left, nullptr);
    const Real error = lengthOf(left, flatness, 0) - length;
    if (std::abs(error) <= tolerance) break;
    (error > 0 ? high : low) = guess;
    const RealPoint d = derivativeAt(c, guess);
    const Real speed = std::hypot(d.h, d.v);
    const Real next = speed > 0 ? guess - error / speed : -1;
    guess = next > low && next < high ? next : (low + high) * 0.5;
  }
  *t = guess;
  return sdk::kNoError;
}

constexpr sdk::RealBezierSuite kTable{bezierPointAt, bezierDivide, bezierLength, bezierParameterAtLength};

}  // namespace

const sdk::RealBezierSuite& realBezierSuiteTable() { return kTable; }

}  // namespace host
