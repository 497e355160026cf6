// What the tools' kernel tests share: dense samples of the curves a kernel writes, the distance of a
// point from them, a circle of four curves to map, and paths with their axes exchanged.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/path_segment.h"
#include "tests/geometry/geometry_test_support.h"

namespace kaleidon::testing {

// The point at `t` on the curve from the anchor `a` to the anchor `b`.
inline sdk::RealPoint Bezier(const sdk::PathSegment& a, const sdk::PathSegment& b, double t) {
  const double s = 1 - t;
  const auto mix = [&](double p0, double p1, double p2, double p3) {
    return s * s * s * p0 + 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t * p3;
  };
  return {mix(a.p.h, a.out.h, b.in.h, b.p.h), mix(a.p.v, a.out.v, b.in.v, b.p.v)};
}

// Dense samples of a path's curves, `perCurve` a curve: a closed path's closing curve included, an
// open path's curves each with its end.
inline std::vector<sdk::RealPoint> Samples(const std::vector<sdk::PathSegment>& path, int perCurve, bool closed = true) {
  std::vector<sdk::RealPoint> points;
  const std::size_t curves = closed || path.empty() ? path.size() : path.size() - 1;
  for (std::size_t i = 0; i < curves; ++i)
    for (int j = 0; j < perCurve + (closed ? 0 : 1); ++j)
      points.push_back(Bezier(path[i], path[(i + 1) % path.size()], double(j) / perCurve));
  return points;
}

// The distance of `p` from the polyline through `line`, closed or open.
inline double DistanceToPolyline(sdk::RealPoint p, const std::vector<sdk::RealPoint>& line, bool closed = true) {
  double best = INFINITY;
  const std::size_t sides = closed || line.empty() ? line.size() : line.size() - 1;
  for (std::size_t i = 0; i < sides; ++i) {
    const sdk::RealPoint a = line[i], b = line[(i + 1) % line.size()];
    const double dx = b.h - a.h, dy = b.v - a.v, len = dx * dx + dy * dy;
    const double t = len == 0 ? 0 : std::clamp(((p.h - a.h) * dx + (p.v - a.v) * dy) / len, 0.0, 1.0);
    best = std::min(best, std::hypot(p.h - a.h - t * dx, p.v - a.v - t * dy));
  }
  return best;
}

// A circle of radius `r` about (cx, cy) in four smooth anchors.
inline std::vector<sdk::PathSegment> Circle(double cx, double cy, double r) {
  const double h = r * 0.5522847498;
  return {Smooth(cx + r, cy, cx + r, cy - h, cx + r, cy + h), Smooth(cx, cy + r, cx + h, cy + r, cx - h, cy + r),
          Smooth(cx - r, cy, cx - r, cy + h, cx - r, cy - h), Smooth(cx, cy - r, cx - h, cy - r, cx + h, cy - r)};
}

// The point, or every point of the path, with x and y exchanged.
inline sdk::RealPoint Swapped(sdk::RealPoint p) { return {p.v, p.h}; }
inline std::vector<sdk::PathSegment> Swapped(std::vector<sdk::PathSegment> path) {
  for (sdk::PathSegment& s : path) s = {Swapped(s.p), Swapped(s.in), Swapped(s.out), s.corner};
  return path;
}

// The paths' anchors agree to 1e-9, as far as the shorter one goes.
inline void ExpectSameAnchors(const std::vector<sdk::PathSegment>& a, const std::vector<sdk::PathSegment>& b) {
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    EXPECT_NEAR(a[i].p.h, b[i].p.h, 1e-9) << "anchor " << i;
    EXPECT_NEAR(a[i].p.v, b[i].p.v, 1e-9) << "anchor " << i;
  }
}

}  // namespace kaleidon::testing
