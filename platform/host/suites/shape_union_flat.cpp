// The unite's first step: each outline flattened onto an integer grid, each point keeping its place
// on the outline's curves.
#include <cstdint>

#include <2geom/bezier-curve.h>

#include "platform/host/suites/shape_union_steps.h"

namespace host::unite {
namespace {

constexpr int kMaxSteps = 1024;  // chords for one curve

// Enough chords that each lies within kFlatness of its piece of the curve: a chord of a time step
// h strays at most h^2/8 times the largest second derivative.
int steps(const Geom::Curve& c) {
  const auto* bezier = dynamic_cast<const Geom::BezierCurve*>(&c);
  if (c.isLineSegment() || bezier == nullptr || bezier->order() < 2) return 1;
  double bend = 0;
  const unsigned order = bezier->order();
  for (unsigned k = 0; k + 2 <= order; ++k)
    bend = std::max(bend, Geom::L2(bezier->controlPoint(k) - 2 * bezier->controlPoint(k + 1) + bezier->controlPoint(k + 2)));
  const double n = std::ceil(std::sqrt(order * (order - 1) * bend / (8 * kFlatness)));
  return static_cast<int>(std::clamp(n, 1.0, double(kMaxSteps)));
}

}  // namespace

Grid gridFor(const Geom::Rect& box, int finest) {
  const Geom::Point origin(box.left() / 2 + box.right() / 2, box.top() / 2 + box.bottom() / 2);
  double extent = finest > 20 ? 0 : 1;
  extent = std::max({extent, box.right() - origin.x(), origin.x() - box.left(), box.bottom() - origin.y(), origin.y() - box.top()});
  if (extent == 0) return {origin, std::ldexp(1.0, finest)};
  int exponent = static_cast<int>(std::clamp(std::floor(std::log2(double(1 << 29) / extent)), -1074.0, double(finest)));
  if (exponent < 10 && std::ldexp(extent, 10) < std::ldexp(1.0, 60)) exponent = 10;
  while (std::ldexp(extent, exponent) >= std::ldexp(1.0, 61)) --exponent;
  return {origin, std::ldexp(1.0, exponent)};
}

Flat flatten(const Geom::Path& path, const Grid& grid, const std::function<bool(const Geom::Curve&)>& far) {
  Flat flat{&path, {}, {}, double(path.size()), {}, {}};
  // A gap's ends lie apart on the grid, so that its chord is a chord of its own.
  const auto chords = [&](const Geom::Curve& c) {
    const int n = steps(c);
    return n > 1 && far && !(grid.at(c.initialPoint()) == grid.at(c.finalPoint())) && far(c) ? 0 : n;
  };
  // Sized once: a convex outline's points go to the union as they are, and grown by doubling they
  // would leave holes of every size in the heap.
  std::size_t most = 0;
  for (const Geom::Curve& c : path) most += static_cast<std::size_t>(std::max(chords(c), 1));
  flat.points.reserve(most);
  flat.out.reserve(most);
  for (std::size_t k = 0; k < path.size(); ++k) {
    const Geom::Curve& c = path[k];
    const int fine = chords(c), n = std::max(fine, 1);
    for (int j = 0; j < n; ++j) {
      const double t = double(j) / n;
      const cl::IntPoint p = grid.at(j == 0 ? c.initialPoint() : c.pointAt(t));
      if (!flat.points.empty() && flat.points.back() == p) {
        const std::size_t last = flat.points.size() - 1;
        if (last > 0 && (flat.arrivals.empty() || flat.arrivals.back().first != last))
          flat.arrivals.emplace_back(last, flat.out.back());
        flat.out.back() = double(k) + t;
        continue;
      }
      flat.points.push_back(p);
      flat.out.push_back(double(k) + t);
    }
    if (fine == 0) flat.gaps.push_back(flat.points.size() - 1);
  }
  while (flat.points.size() > 1 && flat.points.back() == flat.points.front()) {
    flat.firstIn = flat.in(flat.points.size() - 1);
    if (!flat.arrivals.empty() && flat.arrivals.back().first == flat.points.size() - 1) flat.arrivals.pop_back();
    flat.points.pop_back();
    flat.out.pop_back();
  }
  return flat;
}

GridBox joined(const GridBox& a, const GridBox& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
GridBox boxOf(const cl::Path& points) {
  GridBox box{points[0].X, points[0].Y, points[0].X, points[0].Y};
  for (const cl::IntPoint& p : points) {
    box.left = std::min(box.left, p.X);
    box.right = std::max(box.right, p.X);
    box.top = std::min(box.top, p.Y);
    box.bottom = std::max(box.bottom, p.Y);
  }
  return box;
}

}  // namespace host::unite
