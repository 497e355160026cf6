#include "platform/host/doc/geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/host/doc/style.h"

namespace host::doc {

sdk::RealMatrix concatMatrices(const sdk::RealMatrix& first, const sdk::RealMatrix& then) {
  return {then.a * first.a + then.c * first.b,  then.b * first.a + then.d * first.b,
          then.a * first.c + then.c * first.d,  then.b * first.c + then.d * first.d,
          then.a * first.tx + then.c * first.ty + then.tx, then.b * first.tx + then.d * first.ty + then.ty};
}

void BoundsBuilder::addRect(const sdk::RealRect& r) {
  addPoint({r.left, r.top});
  addPoint({r.right, r.bottom});
}

namespace {

double cubicAt(double a, double b, double c, double d, double t) {
  double u = 1 - t;
  return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// Parameters in (0, 1) where the derivative of one coordinate of the cubic vanishes.
int turningParameters(double a, double b, double c, double d, double out[2]) {
  // B'(t)/3 = qa t^2 + qb t + qc
  double qa = -a + 3 * b - 3 * c + d;
  double qb = 2 * (a - 2 * b + c);
  double qc = b - a;
  int n = 0;
  auto keep = [&](double t) {
    if (t > 0 && t < 1) out[n++] = t;
  };
  double scale = std::max({std::fabs(qa), std::fabs(qb), std::fabs(qc)});
  if (scale == 0) return 0;
  if (std::fabs(qa) <= 1e-12 * scale) {
    if (qb != 0) keep(-qc / qb);
    return n;
  }
  double disc = qb * qb - 4 * qa * qc;
  if (disc < 0) return 0;
  // The stable form of the quadratic formula avoids cancellation.
  double q = -0.5 * (qb + std::copysign(std::sqrt(disc), qb));
  keep(q / qa);
  if (q != 0) keep(qc / q);
  return n;
}

// Whether one coordinate of a cubic keeps within its end points' range: its control values lie
// in it, and the curve is their weighted mean, so it cannot turn outside.
bool staysBetweenEnds(double a, double b, double c, double d) {
  const auto [low, high] = std::minmax(a, d);
  return b >= low && b <= high && c >= low && c <= high;
}

}  // namespace

void BoundsBuilder::addCubic(sdk::RealPoint p0, sdk::RealPoint p1, sdk::RealPoint p2, sdk::RealPoint p3) {
  // A curve lies within its control points' hull: inside the box already, it cannot grow it.
  const auto inside = [&](sdk::RealPoint p) {
    return p.h >= rect_.left && p.h <= rect_.right && p.v >= rect_.bottom && p.v <= rect_.top;
  };
  if (any_ && inside(p0) && inside(p1) && inside(p2) && inside(p3)) return;
  addPoint(p0);
  addPoint(p3);
  double ts[4];
  int n = 0;
  if (!staysBetweenEnds(p0.h, p1.h, p2.h, p3.h)) n = turningParameters(p0.h, p1.h, p2.h, p3.h, ts);
  if (!staysBetweenEnds(p0.v, p1.v, p2.v, p3.v)) n += turningParameters(p0.v, p1.v, p2.v, p3.v, ts + n);
  for (int i = 0; i < n; ++i)
    addPoint({cubicAt(p0.h, p1.h, p2.h, p3.h, ts[i]), cubicAt(p0.v, p1.v, p2.v, p3.v, ts[i])});
}

void addPathCurves(BoundsBuilder& builder, const std::vector<sdk::PathSegment>& s, bool closed,
                   const sdk::RealMatrix& m) {
  const std::size_t n = s.size();
  if (n == 1) builder.addPoint(transformPoint(m, s[0].p));
  const std::size_t curves = n < 2 ? 0 : (closed ? n : n - 1);
  for (std::size_t i = 0; i < curves; ++i) {
    const sdk::PathSegment& a = s[i];
    const sdk::PathSegment& b = s[(i + 1) % n];
    builder.addCubic(transformPoint(m, a.p), transformPoint(m, a.out), transformPoint(m, b.in), transformPoint(m, b.p));
  }
}

namespace {

struct Direction {
  double h = 0, v = 0;
  bool valid() const { return h != 0 || v != 0; }
};

// The unit vector from `from` to the first of `towards` that differs from it; none when all equal.
Direction unitFrom(sdk::RealPoint from, std::initializer_list<sdk::RealPoint> towards) {
  for (sdk::RealPoint p : towards) {
    const double dh = p.h - from.h, dv = p.v - from.v, length = std::hypot(dh, dv);
    if (length > 0 && std::isfinite(length)) return {dh / length, dv / length};
  }
  return {};
}

// Calls `tip(p, along, d, across, e)` for each point p + along * d + across * e that the corners of
// a stroke of half width r reach beyond the pen's disc around an anchor p.
template <typename Tip>
void strokeCorners(const std::vector<sdk::PathSegment>& s, bool closed, const StrokeStyle& stroke, double r, Tip tip) {
  const std::size_t n = s.size();
  if (n < 2) return;
  for (std::size_t i = 0; i < n; ++i) {
    const sdk::PathSegment& here = s[i];
    const bool hasIn = closed || i > 0, hasOut = closed || i + 1 < n;
    // The directions of travel into and out of the anchor.
    Direction in, out;
    if (hasIn) {
      const sdk::PathSegment& previous = s[(i + n - 1) % n];
      const Direction back = unitFrom(here.p, {here.in, previous.out, previous.p});
      in = {-back.h, -back.v};
    }
    if (hasOut) {
      const sdk::PathSegment& next = s[(i + 1) % n];
      out = unitFrom(here.p, {here.out, next.in, next.p});
    }
    if (hasIn && hasOut) {
      if (stroke.join != LineJoin::kMiter || !in.valid() || !out.valid()) continue;
      // The tip lies along the outer bisector, at r / sin(half the angle between the sides).
      const double sinHalf = std::sqrt(std::max(0.0, (1 + in.h * out.h + in.v * out.v) / 2));
      const Direction bisector = unitFrom({0, 0}, {{in.h - out.h, in.v - out.v}});
      if (bisector.valid() && sinHalf > 0 && 1 / sinHalf <= stroke.miterLimit) tip(here.p, r / sinHalf, bisector, 0, Direction{});
    } else if (stroke.cap == LineCap::kProjecting && (in.valid() || out.valid())) {
      // An end: outward along the path, square corners half a width to either side.
      const Direction d = in.valid() ? in : Direction{-out.h, -out.v};
      const Direction across{-d.v, d.h};
      tip(here.p, r, d, r, across);
      tip(here.p, r, d, -r, across);
    }
  }
}

}  // namespace

void addStrokedPath(BoundsBuilder& builder, const std::vector<sdk::PathSegment>& s, bool closed,
                    const StrokeStyle& stroke, const sdk::RealMatrix& m) {
  BoundsBuilder outline;
  addPathCurves(outline, s, closed, m);
  if (outline.empty()) return;
  const double r = std::max(stroke.width / 2, 0.0);
  sdk::RealRect box = *outline.rect();
  const double rh = r * std::hypot(m.a, m.c), rv = r * std::hypot(m.b, m.d);
  box.left -= rh;
  box.right += rh;
  box.bottom -= rv;
  box.top += rv;
  builder.addRect(box);
  if (r == 0) return;
  strokeCorners(s, closed, stroke, r, [&](sdk::RealPoint p, double along, Direction d, double across, Direction e) {
    builder.addPoint(transformPoint(m, {p.h + along * d.h + across * e.h, p.v + along * d.v + across * e.v}));
  });
}

double strokeReach(const std::vector<sdk::PathSegment>& s, bool closed, const StrokeStyle& stroke) {
  double reach = 1;
  strokeCorners(s, closed, stroke, 1, [&](sdk::RealPoint, double along, Direction, double across, Direction) {
    reach = std::max(reach, std::hypot(along, across));
  });
  return reach;
}

}  // namespace host::doc
