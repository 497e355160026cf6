#include "platform/host/suites/real_bezier.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace host {
namespace {

using sdk::Real;
using sdk::RealBezier;
using sdk::RealPoint;

constexpr Real kDefaultFlatness = 0.1;
// Bounds the work of a length on a pathological curve: at most 2^12 parameter intervals.
constexpr int kMaxLengthDepth = 12;
// A flatness far below what the curve's size lets doubles tell apart would cut a huge curve as
// finely as the depth allows: it is taken relative to the control polygon's length beyond this
// part of it (curves below 10,000 pt keep a flatness of 0.001 as asked).
constexpr Real kRelativeFlatness = 1e-7;

// The 15-point Gauss-Kronrod rule on [-1, 1]: its nodes, their Kronrod weights and the weights of
// the 7-point Gauss rule embedded in it (0 on the nodes that are Kronrod's alone).
constexpr int kRuleNodes = 15;
constexpr Real kNodes[kRuleNodes] = {
    -0.991455371120812639206854697526329, -0.949107912342758524526189684047851, -0.864864423359769072789712788640926,
    -0.741531185599394439863864773280788, -0.586087235467691130294144845693013, -0.405845151377397166906606412076961,
    -0.207784955007898467600689403773245, 0.0,
    0.207784955007898467600689403773245,  0.405845151377397166906606412076961,  0.586087235467691130294144845693013,
    0.741531185599394439863864773280788,  0.864864423359769072789712788640926,  0.949107912342758524526189684047851,
    0.991455371120812639206854697526329};
constexpr Real kKronrodWeights[kRuleNodes] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204, 0.104790010322250183839876322541518,
    0.140653259715525918745189590510238, 0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714,
    0.204432940075298892414161999234649, 0.190350578064785409913256402421014, 0.169004726639267902826583426598550,
    0.140653259715525918745189590510238, 0.104790010322250183839876322541518, 0.063092092629978553290700663189204,
    0.022935322010529224963732008058970};
constexpr Real kGaussWeights[kRuleNodes] = {
    0, 0.129484966168869693270611432679082, 0, 0.279705391489276667901467771423780, 0,
    0.381830050505118944950369775488975, 0, 0.417959183673469387755102040816327, 0,
    0.381830050505118944950369775488975, 0, 0.279705391489276667901467771423780, 0,
    0.129484966168869693270611432679082, 0};

RealPoint lerp(RealPoint a, RealPoint b, Real t) {
  return {a.h + (b.h - a.h) * t, a.v + (b.v - a.v) * t};
}

// The plain square root where the squares fit; hypot, many times slower, only where they overflow.
Real norm(Real dx, Real dy) {
  const Real squares = dx * dx + dy * dy;
  return std::isfinite(squares) ? std::sqrt(squares) : std::hypot(dx, dy);
}

Real distance(RealPoint a, RealPoint b) { return norm(b.h - a.h, b.v - a.v); }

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

// The curve's speed |B'(t)|, whose integral over the parameter is the arc length. The derivative
// is taken in its Bernstein form, which stays within the range of the control polygon's sides.
struct Speed {
  RealPoint d0, d1, d2;  // the control polygon's sides

  explicit Speed(const RealBezier& c)
      : d0{c.p1.h - c.p0.h, c.p1.v - c.p0.v}, d1{c.p2.h - c.p1.h, c.p2.v - c.p1.v}, d2{c.p3.h - c.p2.h, c.p3.v - c.p2.v} {}

  RealPoint derivative(Real t) const {
    const Real u = 1 - t;
    const Real a = 3 * u * u, b = 6 * u * t, d = 3 * t * t;
    return {a * d0.h + b * d1.h + d * d2.h, a * d0.v + b * d1.v + d * d2.v};
  }
  Real at(Real t) const {
    const RealPoint d = derivative(t);
    return norm(d.h, d.v);
  }

  // The arc length from t0 to t1 (t0 <= t1) to within about `tolerance` per unit of parameter:
  // the Kronrod rule where it agrees with its Gauss rule, else the two halves by the same test.
  // The speed is smooth but where the curve has a cusp, so most curves end on the first test.
  Real length(Real t0, Real t1, Real tolerance, int depth = 0) const {
    const Real half = (t1 - t0) * 0.5, mid = t0 + half;
    // All squared speeds first, then their roots: the loops have no branch and vectorise.
    Real speeds[kRuleNodes];
    bool finite = true;
    for (int k = 0; k < kRuleNodes; ++k) {
      const RealPoint d = derivative(mid + half * kNodes[k]);
      speeds[k] = d.h * d.h + d.v * d.v;
    }
    for (const Real squared : speeds) finite = finite && squared <= std::numeric_limits<Real>::max();
    if (finite) {
      for (Real& v : speeds) v = std::sqrt(v);
    } else {
      for (int k = 0; k < kRuleNodes; ++k) speeds[k] = at(mid + half * kNodes[k]);
    }
    Real kronrod = 0, gauss = 0;
    for (int k = 0; k < kRuleNodes; ++k) {
      kronrod += kKronrodWeights[k] * speeds[k];
      gauss += kGaussWeights[k] * speeds[k];
    }
    kronrod *= half;
    gauss *= half;
    if (std::abs(kronrod - gauss) <= tolerance * (t1 - t0) || depth >= kMaxLengthDepth || !std::isfinite(kronrod))
      return kronrod;
    return length(t0, mid, tolerance, depth + 1) + length(mid, t1, tolerance, depth + 1);
  }
};

// The chord and the control polygon's length of a curve, and the flatness its length is measured
// to: the one asked (or the default), or a part of the curve's size when that is larger.
struct Sides {
  Real chord, polygon, flatness;

  Sides(const RealBezier& c, Real asked)
      : chord(distance(c.p0, c.p3)),
        polygon(distance(c.p0, c.p1) + distance(c.p1, c.p2) + distance(c.p2, c.p3)),
        flatness(std::max(asked > 0 ? asked : kDefaultFlatness, polygon * kRelativeFlatness)) {}
  // Within the flatness the length lies between the two; their average weighted as for a cubic
  // (Gravesen) is exact far below it, and exact for a straight curve.
  bool flat() const { return polygon - chord <= flatness; }
  Real flatLength() const { return (chord + polygon) * 0.5; }
};

Real bezierLength(const RealBezier& c, Real flatness) {
  if (!isFinite(c)) return 0;
  const Sides sides(c, flatness);
  return sides.flat() ? sides.flatLength() : Speed(c).length(0, 1, sides.flatness);
}

// Newton steps on the arc length, kept inside a shrinking bracket so that a stationary point (a
// cusp, coincident control points) falls back to bisection. On a curve that is not flat each step
// measures only the stretch between the last guess and the next one; the part of a flat curve
// before a guess is flat too.
sdk::ErrorCode bezierParameterAtLength(const RealBezier& c, Real length, Real flatness, Real* t) {
  constexpr int kMaxSteps = 60;
  if (t == nullptr || !isFinite(c) || !std::isfinite(length)) return sdk::kBadParameter;
  const Sides sides(c, flatness);
  flatness = sides.flatness;
  const Speed speed(c);
  const Real total = sides.flat() ? sides.flatLength() : speed.length(0, 1, flatness);
  if (length < 0 || length > total + flatness) return sdk::kBadParameter;
  if (length >= total) {
    *t = 1;
    return sdk::kNoError;
  }
  const Real tolerance = flatness * 1e-3;
  Real known = 0, lengthToKnown = 0;  // a parameter whose arc length is measured
  const auto lengthTo = [&](Real to) {
    if (sides.flat()) {
      RealBezier left;
      bezierDivide(c, to, &left, nullptr);
      return Sides(left, flatness).flatLength();
    }
    lengthToKnown += to >= known ? speed.length(known, to, tolerance) : -speed.length(to, known, tolerance);
    known = to;
    return lengthToKnown;
  };
  Real low = 0, high = 1, guess = total > 0 ? length / total : 0;
  for (int step = 0; step < kMaxSteps; ++step) {
    const Real error = lengthTo(guess) - length;
    if (std::abs(error) <= tolerance) break;
    (error > 0 ? high : low) = guess;
    const RealPoint d = speed.derivative(guess);
    const Real v = std::hypot(d.h, d.v);
    const Real next = v > 0 ? guess - error / v : -1;
    guess = next > low && next < high ? next : (low + high) * 0.5;
  }
  *t = guess;
  return sdk::kNoError;
}

constexpr sdk::RealBezierSuite kRealBezierSuite{bezierPointAt, bezierDivide, bezierLength, bezierParameterAtLength};

}  // namespace

const sdk::RealBezierSuite& realBezierSuiteTable() { return kRealBezierSuite; }

}  // namespace host
