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

namespace {

using Point = sdk::RealPoint;

Point minus(Point a, Point b) { return {a.h - b.h, a.v - b.v}; }
double cross(Point a, Point b) { return a.h * b.v - a.v * b.h; }
double dot(Point a, Point b) { return a.h * b.h + a.v * b.v; }
double length(Point a) { return std::hypot(a.h, a.v); }

// The distance from the origin to the triangle a b c: 0 when it holds the origin.
double distanceToTriangle(Point a, Point b, Point c) {
  const double ab = cross(minus(b, a), minus(Point{}, a)), bc = cross(minus(c, b), minus(Point{}, b)),
               ca = cross(minus(a, c), minus(Point{}, c));
  if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0)) return 0;
  const auto toSide = [](Point p, Point q) {
    const Point side = minus(q, p);
    const double span = dot(side, side);
    const double t = span > 0 ? std::clamp(-dot(p, side) / span, 0.0, 1.0) : 0;
    return length({p.h + t * side.h, p.v + t * side.v});
  };
  return std::min({toSide(a, b), toSide(b, c), toSide(c, a)});
}

// The curve p[0] (p[1] p[2]) p[3] as its stroke's body paints it under `m`: a pen of half width r
// held across the path. Its extremes in each output axis lie where the curve starts or ends or turns
// in that axis, at an end of the pen, unless the curve bends tighter than the pen is wide: then the
// pen folds back on itself, and the curve's box grown by the pen, which holds all it paints, counts.
void addStrokedCurve(BoundsBuilder& builder, const Point (&p)[4], double r, const sdk::RealMatrix& m, double rh,
                     double rv) {
  const Point d[3] = {minus(p[1], p[0]), minus(p[2], p[1]), minus(p[3], p[2])};
  const auto velocity = [&](double t) {  // a third of the derivative
    const double u = 1 - t;
    return Point{u * u * d[0].h + 2 * u * t * d[1].h + t * t * d[2].h, u * u * d[0].v + 2 * u * t * d[1].v + t * t * d[2].v};
  };
  const auto at = [&](double t) {
    return Point{cubicAt(p[0].h, p[1].h, p[2].h, p[3].h, t), cubicAt(p[0].v, p[1].v, p[2].v, p[3].v, t)};
  };
  // A straight curve keeps the pen across its line wherever it runs, back and forth included.
  const Direction line = unitFrom(p[0], {p[3], p[1], p[2]});
  if (!line.valid()) return builder.addPoint(transformPoint(m, p[0]));
  const double scale = std::max({std::fabs(p[0].h), std::fabs(p[0].v), std::fabs(p[3].h), std::fabs(p[3].v), 1.0});
  const auto off = [&](Point q) { return std::fabs(cross(minus(q, p[0]), {line.h, line.v})) > 1e-12 * scale; };
  const bool straight = !off(p[1]) && !off(p[2]) && !off(p[3]);
  if (!straight) {
    // The bend is at most |C''| / |C'|^2: the pen cannot fold while r times that stays below 1.
    const double slowest = 3 * distanceToTriangle(d[0], d[1], d[2]);
    const double sharpest = 6 * std::max(length(minus(d[1], d[0])), length(minus(d[2], d[1])));
    if (!(r * sharpest < slowest * slowest)) {
      BoundsBuilder curve;
      curve.addCubic(transformPoint(m, p[0]), transformPoint(m, p[1]), transformPoint(m, p[2]), transformPoint(m, p[3]));
      sdk::RealRect box = *curve.rect();
      builder.addRect({box.left - rh, box.top + rv, box.right + rh, box.bottom - rv});
      return;
    }
  }
  const auto pen = [&](double t) {
    const Point c = at(t);
    Point across{-line.v, line.h};
    if (!straight) {
      const Point v = velocity(t);
      const double speed = length(v);
      across = {-v.v / speed, v.h / speed};
    }
    builder.addPoint(transformPoint(m, {c.h + r * across.h, c.v + r * across.v}));
    builder.addPoint(transformPoint(m, {c.h - r * across.h, c.v - r * across.v}));
  };
  pen(0);
  pen(1);
  // Where the curve turns in each output axis: along the rows of the matrix.
  for (const Point axis : {Point{m.a, m.c}, Point{m.b, m.d}}) {
    double ts[2];
    const int n = turningParameters(dot(axis, p[0]), dot(axis, p[1]), dot(axis, p[2]), dot(axis, p[3]), ts);
    for (int i = 0; i < n; ++i) pen(ts[i]);
  }
}

}  // namespace

void addStrokedPath(BoundsBuilder& builder, const std::vector<sdk::PathSegment>& s, bool closed,
                    const StrokeStyle& stroke, const sdk::RealMatrix& m) {
  const std::size_t n = s.size();
  if (n == 0) return;
  const double r = std::max(stroke.width / 2, 0.0);
  const double rh = r * std::hypot(m.a, m.c), rv = r * std::hypot(m.b, m.d);
  // A disc of the pen round a point, as the matrix maps its extent in each axis.
  const auto disc = [&](Point p) {
    const Point c = transformPoint(m, p);
    builder.addRect({c.h - rh, c.v + rv, c.h + rh, c.v - rv});
  };
  const std::size_t curves = n < 2 ? 0 : (closed ? n : n - 1);
  bool drawn = false;
  for (std::size_t i = 0; i < curves; ++i) {
    const sdk::PathSegment& a = s[i];
    const sdk::PathSegment& b = s[(i + 1) % n];
    const Point p[4] = {a.p, a.out, b.in, b.p};
    drawn = drawn || unitFrom(a.p, {a.out, b.in, b.p}).valid();
    addStrokedCurve(builder, p, r, m, rh, rv);
  }
  if (r == 0) return;
  // A path that goes nowhere paints a dot with round or projecting caps, nothing with butt caps.
  if (!drawn) {
    if (stroke.cap == LineCap::kButt) return builder.addPoint(transformPoint(m, s[0].p));
    return disc(s[0].p);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const bool end = !closed && (i == 0 || i + 1 == n);
    if (end ? stroke.cap == LineCap::kRound : stroke.join == LineJoin::kRound) disc(s[i].p);
  }
  strokeCorners(s, closed, stroke, r, [&](Point p, double along, Direction d, double across, Direction e) {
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
