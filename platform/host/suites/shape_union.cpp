#include "platform/host/suites/shape_union.h"

#include <clipper.hpp>

#include <2geom/bezier-curve.h>
#include <2geom/exception.h>
#include <2geom/intersection-graph.h>
#include <2geom/path.h>
#include <2geom/utils.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>

// The union is found on polygons by Clipper, which takes each shape's fill rule and is exact on
// integer points: every curve is flattened onto a fine grid, each shape is made simple under its
// own rule, and the simple shapes are united. The curves are then put back: every edge of the
// result lies on a chord of some input outline, so a run of edges along one outline is that
// outline's curves between the run's ends, and the ends, where the result goes from one outline to
// another, are refined to where the two curves meet.
//
// Shapes whose bounds overlap no other's are united apart, each cluster on a grid of its own
// about its middle, so that a far shape coarsens no other; a large cluster is united tile by
// tile and stitched.
namespace host {
namespace {

namespace cl = ClipperLib;

constexpr double kFlatness = 0.005;  // pt a flattened curve may stray from the curve
// How far from a corner of the united chords the curves' own meeting may lie: at a shallow
// crossing the chords meet up to the flattening over the angle's sine away from the curves.
constexpr double kMeetingReach = 0.5;
constexpr int kMaxSteps = 1024;      // chords for one curve
constexpr double kLeastArea = 4;     // square grid units an outline of the result must cover
constexpr double kOnChord = 2;       // grid units: the rounding of a crossing Clipper finds, with room
constexpr std::size_t kPartPoints = 4096;  // points a tile of a large cluster holds, about
constexpr int kMergeLevels = 32;           // times runs of crowded neighbours are united, at most

// A place on an outline: the curve's index plus the time on it.
using Place = double;

struct Flat {
  const Geom::Path* path;
  cl::Path points;
  // The place each point is left from by the chord after it. The chord before it arrives at the
  // same place but at the first point (from the end of the last curve) and where curves shorter
  // than the grid's unit lie at the point, which no chord then spans: those few are kept apart,
  // so that a point costs one place.
  std::vector<Place> out;
  Place firstIn = 0;
  std::vector<std::pair<std::size_t, Place>> arrivals;  // (point, place) by point, the first apart

  Place in(std::size_t i) const {
    if (i == 0) return firstIn;
    if (arrivals.empty() || arrivals.back().first < i) return out[i];
    const auto it = std::lower_bound(arrivals.begin(), arrivals.end(), i, [](const auto& a, std::size_t k) { return a.first < k; });
    return it != arrivals.end() && it->first == i ? it->second : out[i];
  }
};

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

// Integer points about an origin, a power of two a point, so that points go onto the grid and back
// exactly.
struct Grid {
  Geom::Point origin;
  double scale = 1;

  cl::IntPoint at(Geom::Point p) const {
    return {static_cast<cl::cInt>(std::llround((p.x() - origin.x()) * scale)),
            static_cast<cl::cInt>(std::llround((p.y() - origin.y()) * scale))};
  }
  Geom::Point point(const cl::IntPoint& p) const { return origin + Geom::Point(double(p.X) / scale, double(p.Y) / scale); }
};

// The grid about the middle of the box: as fine as keeps the coordinates in Clipper's fast range,
// never coarser than 1/1024 pt where its full range allows, and at most `finest` (as a power of two).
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

Flat flatten(const Geom::Path& path, const Grid& grid) {
  Flat flat{&path, {}, {}, double(path.size()), {}};
  // Sized once: a flattened path is kept to the end, and grown by doubling it would leave holes of
  // every size in the heap.
  std::size_t most = 0;
  for (const Geom::Curve& c : path) most += static_cast<std::size_t>(steps(c));
  flat.points.reserve(most);
  flat.out.reserve(most);
  for (std::size_t k = 0; k < path.size(); ++k) {
    const Geom::Curve& c = path[k];
    const int n = steps(c);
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
  }
  while (flat.points.size() > 1 && flat.points.back() == flat.points.front()) {
    flat.firstIn = flat.in(flat.points.size() - 1);
    if (!flat.arrivals.empty() && flat.arrivals.back().first == flat.points.size() - 1) flat.arrivals.pop_back();
    flat.points.pop_back();
    flat.out.pop_back();
  }
  return flat;
}

// Bounds on the grid, the edges included.
struct GridBox {
  cl::cInt left, top, right, bottom;
};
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

// Calls meet(a, b) once for every a < b whose boxes (left, top, right, bottom) overlap or touch,
// `side` saying which may meet: a pair meets only when its sides differ (or with no sides, any
// pair). The boxes are swept along x in bands about as tall as they are on average, each box in
// the bands it spans and each pair met in the band of the top of its overlap, so that a sweep holds
// only the boxes near its place: one sweep over all of them would hold a number growing with the
// square root of theirs.
template <class Box, class Meet>
void overlappingPairs(const std::vector<Box>& boxes, const std::vector<std::size_t>* side, Meet meet) {
  if (boxes.empty()) return;
  double top = boxes[0].top, bottom = boxes[0].bottom, heights = 0;
  for (const Box& box : boxes) {
    top = std::min(top, box.top);
    bottom = std::max(bottom, box.bottom);
    heights += box.bottom - box.top;
  }
  const double ratio = (bottom - top) / (heights / double(boxes.size()));
  const std::size_t bands = std::isfinite(ratio) && ratio > 1 ? static_cast<std::size_t>(std::min(std::ceil(ratio), double(boxes.size()))) : 1;
  const double height = (bottom - top) / double(bands);
  const auto bandOf = [&](double y) {
    return bands == 1 ? std::size_t{0} : std::min(static_cast<std::size_t>(std::max((y - top) / height, 0.0)), bands - 1);
  };
  // The boxes of each band, counted first so that they are listed in one array.
  std::vector<std::size_t> start(bands + 1, 0);
  for (const Box& box : boxes)
    for (std::size_t b = bandOf(box.top); b <= bandOf(box.bottom); ++b) ++start[b + 1];
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<std::size_t> listed(start.back()), next(start.begin(), start.end() - 1);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t b = bandOf(boxes[i].top); b <= bandOf(boxes[i].bottom); ++b) listed[next[b]++] = i;
  std::vector<std::size_t> active;
  for (std::size_t b = 0; b < bands; ++b) {
    const auto first = listed.begin() + static_cast<std::ptrdiff_t>(start[b]), last = listed.begin() + static_cast<std::ptrdiff_t>(start[b + 1]);
    std::sort(first, last, [&](std::size_t x, std::size_t y) { return boxes[x].left < boxes[y].left; });
    active.clear();
    for (auto it = first; it != last; ++it) {
      const std::size_t i = *it;
      const Box& box = boxes[i];
      std::erase_if(active, [&](std::size_t a) { return boxes[a].right < box.left; });
      for (const std::size_t a : active)
        if ((side == nullptr || (*side)[a] != (*side)[i]) && boxes[a].top <= box.bottom && box.top <= boxes[a].bottom &&
            bandOf(std::max(boxes[a].top, box.top)) == b)
          meet(std::min(a, i), std::max(a, i));
      active.push_back(i);
    }
  }
}

struct Polygon {
  cl::Path points;
  GridBox box;
};
using Polygons = std::vector<Polygon>;

Polygons unitedOf(const std::vector<const cl::Path*>& paths, cl::PolyFillType rule) {
  cl::Clipper clipper;
  clipper.PreserveCollinear(true);
  for (const cl::Path* path : paths) clipper.AddPath(*path, cl::ptSubject, true);
  cl::Paths united;
  clipper.Execute(cl::ctUnion, united, rule, rule);
  Polygons out;
  out.reserve(united.size());
  for (cl::Path& points : united) {
    const GridBox box = boxOf(points);
    out.push_back({std::move(points), box});
  }
  return out;
}

// 1 or -1 where the polygon is convex and goes round once (its turns all one way, none back, its
// way pointing along x twice: once forth, once back), the way it turns; 0 otherwise. Such a
// polygon is simple, and Clipper would give it back as it stands, turned positive.
int convexTurn(const cl::Path& points) {
  const std::size_t n = points.size();
  if (n < 3) return 0;
  const auto way = [&](std::size_t k) {
    const cl::IntPoint &a = points[k % n], &b = points[(k + 1) % n];
    return std::pair<__int128, __int128>(b.X - a.X, b.Y - a.Y);
  };
  const auto upper = [](const std::pair<__int128, __int128>& d) { return d.second > 0 || (d.second == 0 && d.first > 0); };
  int turn = 0, halves = 0;
  auto before = way(0);
  for (std::size_t k = 1; k <= n; ++k) {
    const auto after = way(k);
    const __int128 cross = before.first * after.second - before.second * after.first;
    if (cross == 0) {
      if (before.first * after.first + before.second * after.second <= 0) return 0;
    } else if (const int sign = cross > 0 ? 1 : -1; turn == 0) {
      turn = sign;
    } else if (sign != turn) {
      return 0;
    }
    halves += upper(before) != upper(after);
    before = after;
  }
  return halves == 2 ? turn : 0;
}

// The simple polygons of one shape, with their bounds and size: Clipper's, or the shape's one
// outline where it is simple and turns positive as it stands (kept once, in its flattening).
struct ShapePolygons {
  GridBox box;
  std::size_t points = 0;
  Polygons polygons;
  const cl::Path* outline = nullptr;

  template <class Each>
  void each(Each each) const {
    if (outline != nullptr) each(*outline);
    for (const Polygon& polygon : polygons) each(polygon.points);
  }
};

// Polygons cut along the lines of square tiles joined again: the edges along the lines, given by
// the pieces on both sides, cancel where they run both ways, and the runs of other edges between
// them are linked at their ends.
class Stitcher {
 public:
  Stitcher(cl::cInt left, cl::cInt top, cl::cInt side) : left_(left), top_(top), side_(side) {}

  void add(cl::Path ring, Polygons& out) {
    const std::size_t n = ring.size();
    std::vector<char> border(n);
    bool any = false;
    for (std::size_t k = 0; k < n; ++k) any |= border[k] = onLine(ring[k], ring[(k + 1) % n]);
    if (!any) {
      const GridBox box = boxOf(ring);
      out.push_back({std::move(ring), box});
      return;
    }
    std::size_t first = 0;
    while (!border[first]) ++first;
    // From the end of each edge along a line, the run of other edges up to the next one.
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t e = (first + k) % n;
      if (!border[e]) continue;
      const cl::IntPoint &a = ring[e], &b = ring[(e + 1) % n];
      if (a.X == b.X)
        lines_[{0, a.X}].push_back({a.Y, b.Y});
      else
        lines_[{1, a.Y}].push_back({a.X, b.X});
      cl::Path run{b};
      for (std::size_t j = (e + 1) % n; !border[j]; j = (j + 1) % n) run.push_back(ring[(j + 1) % n]);
      links_.push_back(std::move(run));
    }
  }

  void finish(Polygons& out) {
    // What is left of the edges along each line: the stretches between their ends that more of
    // them run one way than the other.
    for (auto& [line, spans] : lines_) {
      std::vector<cl::cInt> ends;
      for (const auto& [a, b] : spans) ends.push_back(a), ends.push_back(b);
      std::sort(ends.begin(), ends.end());
      ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
      std::vector<int> net(ends.size(), 0);
      const auto at = [&](cl::cInt v) { return std::size_t(std::lower_bound(ends.begin(), ends.end(), v) - ends.begin()); };
      for (const auto& [a, b] : spans) {
        const int way = a < b ? 1 : -1;
        net[at(std::min(a, b))] += way;
        net[at(std::max(a, b))] -= way;
      }
      int sum = 0;
      for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
        sum += net[k];
        for (int c = 0; c < std::abs(sum); ++c) {
          cl::IntPoint from = point(line, ends[k]), to = point(line, ends[k + 1]);
          if (sum < 0) std::swap(from, to);
          links_.push_back({from, to});
        }
      }
    }
    lines_.clear();
    // Each link runs from its first point to its last; rings follow them end to start.
    std::map<std::pair<cl::cInt, cl::cInt>, std::vector<std::size_t>> leaving;
    for (std::size_t k = 0; k < links_.size(); ++k) leaving[{links_[k].front().X, links_[k].front().Y}].push_back(k);
    std::vector<char> used(links_.size(), 0);
    for (std::size_t start = 0; start < links_.size(); ++start) {
      if (used[start]) continue;
      cl::Path ring;
      const cl::IntPoint origin = links_[start].front();
      for (std::size_t k = start;;) {
        used[k] = 1;
        for (const cl::IntPoint& p : links_[k])
          if (ring.empty() || !(ring.back() == p)) ring.push_back(p);
        const cl::IntPoint end = links_[k].back();
        if (end == origin) break;
        std::optional<std::size_t> next;
        for (const std::size_t candidate : leaving[{end.X, end.Y}])
          if (!used[candidate]) next = candidate;
        if (!next) break;
        k = *next;
      }
      while (ring.size() > 1 && ring.back() == ring.front()) ring.pop_back();
      if (ring.size() < 3) continue;
      const GridBox box = boxOf(ring);
      out.push_back({std::move(ring), box});
    }
    links_.clear();
  }

 private:
  bool onLine(const cl::IntPoint& a, const cl::IntPoint& b) const {
    return (a.X == b.X && (a.X - left_) % side_ == 0) || (a.Y == b.Y && (a.Y - top_) % side_ == 0);
  }
  static cl::IntPoint point(const std::pair<int, cl::cInt>& line, cl::cInt along) {
    return line.first == 0 ? cl::IntPoint(line.second, along) : cl::IntPoint(along, line.second);
  }

  cl::cInt left_, top_, side_;
  std::map<std::pair<int, cl::cInt>, std::vector<std::pair<cl::cInt, cl::cInt>>> lines_;  // (0 x, 1 y; where)
  std::vector<cl::Path> links_;
};

// Shapes that crowd over one another united in runs of neighbours (in the order a curve fills their
// box), level by level: a run goes on while the next shape's bounds overlap the run's over half the
// smaller, and holds about as many points as a tile, or two shapes however large. A crowd unites
// into hardly more than one of its shapes, so each union meets few crossings, where Clipper's sweep
// over all of them at once takes time growing with the square of theirs, and a tile over them would
// hold every one whole. Shapes that overlap less are left to the tiles.
void mergeNeighbours(std::vector<ShapePolygons>& shapes) {
  const auto area = [](const GridBox& box) { return double(box.right - box.left) * double(box.bottom - box.top); };
  const auto crowds = [&](const GridBox& a, const GridBox& b) {
    const double width = double(std::min(a.right, b.right) - std::max(a.left, b.left));
    const double height = double(std::min(a.bottom, b.bottom) - std::max(a.top, b.top));
    return width > 0 && height > 0 && 2 * width * height >= std::min(area(a), area(b));
  };
  std::vector<const cl::Path*> paths;
  for (int level = 0; level < kMergeLevels; ++level) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < shapes.size(); ++kept) {
      GridBox box = shapes[i].box;
      std::size_t end = i + 1, points = shapes[i].points;
      for (; end < shapes.size() && crowds(box, shapes[end].box); ++end) {
        if (end > i + 1 && points + shapes[end].points > kPartPoints) break;
        box = joined(box, shapes[end].box);
        points += shapes[end].points;
      }
      if (end == i + 1) {
        if (kept != i) shapes[kept] = std::move(shapes[i]);
        i = end;
        continue;
      }
      paths.clear();
      for (; i < end; ++i) shapes[i].each([&](const cl::Path& polygon) { paths.push_back(&polygon); });
      ShapePolygons united{box, 0, unitedOf(paths, cl::pftNonZero), nullptr};
      for (const Polygon& polygon : united.polygons) united.points += polygon.points.size();
      shapes[kept] = std::move(united);
    }
    if (kept == shapes.size()) return;
    shapes.resize(kept);
  }
}

// The union of the shapes' polygons. Clipper's sweep over a crowd of shapes takes time growing
// faster than its points, and so does its making of one polygon of many, so a large crowd is
// united tile by tile, each tile's union cut to the tile, and the tiles stitched along their lines,
// once the shapes that crowd over one another are united in runs.
Polygons uniteAll(std::vector<ShapePolygons>& shapes) {
  std::size_t points = 0;
  for (const ShapePolygons& shape : shapes) points += shape.points;
  if (points > kPartPoints) mergeNeighbours(shapes);
  if (shapes.size() == 1) {
    if (shapes[0].outline != nullptr) shapes[0].polygons.push_back({*shapes[0].outline, shapes[0].box});
    return std::move(shapes[0].polygons);
  }
  points = 0;
  GridBox extent = shapes[0].box;
  for (const ShapePolygons& shape : shapes) {
    points += shape.points;
    extent = joined(extent, shape.box);
  }
  if (points <= kPartPoints) {
    std::vector<const cl::Path*> all;
    for (const ShapePolygons& shape : shapes) shape.each([&](const cl::Path& polygon) { all.push_back(&polygon); });
    return unitedOf(all, cl::pftNonZero);
  }
  const double width = double(extent.right - extent.left) + 1, height = double(extent.bottom - extent.top) + 1;
  const auto side = static_cast<cl::cInt>(std::max(2.0, std::ceil(std::sqrt(width * height * double(kPartPoints) / double(points)))));
  const auto across = static_cast<std::size_t>(std::ceil(width / double(side)));
  const auto down = static_cast<std::size_t>(std::ceil(height / double(side)));
  std::vector<std::vector<std::size_t>> tiles(across * down);
  const auto tileOf = [&](cl::cInt v, cl::cInt from, std::size_t count) {
    return std::min(static_cast<std::size_t>((v - from) / side), count - 1);
  };
  for (std::size_t p = 0; p < shapes.size(); ++p)
    for (std::size_t j = tileOf(shapes[p].box.top, extent.top, down); j <= tileOf(shapes[p].box.bottom, extent.top, down); ++j)
      for (std::size_t i = tileOf(shapes[p].box.left, extent.left, across); i <= tileOf(shapes[p].box.right, extent.left, across); ++i)
        tiles[j * across + i].push_back(p);
  Stitcher stitcher(extent.left, extent.top, side);
  Polygons out;
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    if (tiles[t].empty()) continue;
    const cl::cInt x = extent.left + cl::cInt(t % across) * side, y = extent.top + cl::cInt(t / across) * side;
    cl::Clipper clipper;
    clipper.PreserveCollinear(true);
    for (const std::size_t p : tiles[t])
      shapes[p].each([&](const cl::Path& polygon) { clipper.AddPath(polygon, cl::ptSubject, true); });
    clipper.AddPath({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}, cl::ptClip, true);
    cl::Paths pieces;
    clipper.Execute(cl::ctIntersection, pieces, cl::pftNonZero, cl::pftNonZero);
    for (cl::Path& piece : pieces) stitcher.add(std::move(piece), out);
  }
  stitcher.finish(out);
  return out;
}

// Whether the shape covers an area a grid of its own could hold.
bool coversArea(const FilledShape& shape) {
  const Geom::OptRect box = shape.outlines.boundsFast();
  if (!box) return false;
  const Grid grid = gridFor(*box, 1023);
  std::vector<Flat> flats;
  std::vector<const cl::Path*> paths;
  for (const Geom::Path& path : shape.outlines) flats.push_back(flatten(path, grid));
  for (const Flat& flat : flats) paths.push_back(&flat.points);
  return !unitedOf(paths, shape.evenOdd ? cl::pftEvenOdd : cl::pftNonZero).empty();
}

// Twice the signed area of the outline's curves (lines and cubics), as Clipper signs a polygon's:
// about its first point, so that a small outline far from the origin keeps its digits.
template <class Curves, class Get>
double signedArea(const Curves& curves, Get get) {
  if (curves.empty()) return 0;
  const Geom::Point origin = get(*curves.begin()).initialPoint();
  const auto x = [&](Geom::Point a, Geom::Point b) { return Geom::cross(a - origin, b - origin); };
  double area = 0;
  for (const auto& each : curves) {
    const Geom::Curve& c = get(each);
    const auto* bezier = dynamic_cast<const Geom::BezierCurve*>(&c);
    if (bezier == nullptr || bezier->order() != 3) {
      area += x(c.initialPoint(), c.finalPoint());
      continue;
    }
    const Geom::Point p0 = bezier->controlPoint(0), p1 = bezier->controlPoint(1), p2 = bezier->controlPoint(2),
                      p3 = bezier->controlPoint(3);
    area += (6 * x(p0, p1) + 3 * x(p0, p2) + x(p0, p3) + 3 * x(p1, p2) + 3 * x(p1, p3) + 6 * x(p2, p3)) / 10;
  }
  return area;
}
double signedArea(const std::vector<std::unique_ptr<Geom::Curve>>& curves) {
  return signedArea(curves, [](const std::unique_ptr<Geom::Curve>& c) -> const Geom::Curve& { return *c; });
}
double signedArea(const Geom::Path& path) {
  return signedArea(path, [](const Geom::Curve& c) -> const Geom::Curve& { return c; });
}

// A meeting of c and d found near their times s and t (on the chords, or by lib2geom), refined by
// Newton's method while that brings the two points closer; a tangency stays as found.
std::pair<double, double> refined(const Geom::Curve& c, const Geom::Curve& d, double s, double t) {
  for (int step = 0; step < 12; ++step) {
    const std::vector<Geom::Point> a = c.pointAndDerivatives(s, 1), b = d.pointAndDerivatives(t, 1);
    const Geom::Point gap = a[0] - b[0];
    const double det = Geom::cross(b[1], a[1]);
    if (gap == Geom::Point(0, 0) || std::fabs(det) <= 1e-9 * Geom::L2(a[1]) * Geom::L2(b[1])) break;
    const double ns = std::clamp(s + Geom::cross(gap, b[1]) / det, 0.0, 1.0);
    const double nt = std::clamp(t + Geom::cross(a[1], -gap) / det, 0.0, 1.0);
    if (!(Geom::distance(c.pointAt(ns), d.pointAt(nt)) < Geom::L2(gap))) break;
    s = ns;
    t = nt;
  }
  return {s, t};
}

// Where two curves cross as lib2geom finds them, refined by Newton's method: lib2geom's times are
// good to about a millionth, which along a steep curve leaves a meeting at an anchor a few
// thousandths of a point off it. A meeting counts where both curves then pass within the
// flattening of it and cross there: lib2geom's Bezier clipping reports curves that lie along one
// line (a cubic whose handles lie on its chord, against another or a line along it) as meeting at
// times whose points lie far apart, and curves that run along each other do not cross.
std::vector<Geom::CurveIntersection> meetingsOf(const Geom::Curve& c, const Geom::Curve& d) {
  std::vector<Geom::CurveIntersection> kept;
  for (const Geom::CurveIntersection& x : c.intersect(d)) {
    const auto [s, t] = refined(c, d, x.first, x.second);
    if (Geom::distance(c.pointAt(s), d.pointAt(t)) <= kFlatness &&
        std::fabs(Geom::cross(c.unitTangentAt(s), d.unitTangentAt(t))) > 1e-9)
      kept.emplace_back(c, d, s, t);
  }
  return kept;
}

// The outline cut where it crosses itself into loops that do not. Where two outlines come closer
// than the flattening, their chords may part where the curves still cross (two holes across a
// bridge thinner than that): the curves put back then cross, and the loop between the crossings
// turns against the outline, no wider than the flattening; it is left out, and each side is an
// outline of its own. A wider loop turning against it is a hole the outline touches at a point (a
// corner of its polygon on another of its edges), an outline of its own too. An outline or loop
// whose curves cover less than `least` (twice the area, as signedArea gives it; an area past the
// doubles' range is kept) is left out: curves lying along each other (a spike out along a cubic
// and back along its line) flatten a hair apart into slivers, which are no area on the curves.
void untangle(std::vector<std::unique_ptr<Geom::Curve>> curves, bool positive, double least, Geom::PathVector& out) {
  const std::size_t n = curves.size();
  struct Crossing {
    Place at;
    std::size_t other;  // the index of the crossing's other place
    Geom::Point point;
  };
  std::vector<Crossing> cuts;
  if (n >= 3) {
    struct Box {
      double left, top, right, bottom;
    };
    std::vector<Box> boxes;
    for (const auto& c : curves) {
      const Geom::Rect box = c->boundsFast();
      boxes.push_back({box.left(), box.top(), box.right(), box.bottom()});
    }
    const auto place = [n](std::size_t k, double t) { return t >= 1 - 1e-12 ? double((k + 1) % n) : double(k) + t; };
    overlappingPairs(boxes, nullptr, [&](std::size_t a, std::size_t b) {
      if (b == a + 1 || (a == 0 && b == n - 1)) return;
      for (const Geom::CurveIntersection& x : meetingsOf(*curves[a], *curves[b])) {
        const Place pa = place(a, x.first), pb = place(b, x.second);
        const bool known = std::any_of(cuts.begin(), cuts.end(), [&](const Crossing& c) {
          return std::fabs(c.at - pa) < 1e-9 || std::fabs(c.at - pb) < 1e-9;
        });
        if (known || pa == pb) continue;
        cuts.push_back({pa, cuts.size() + 1, x.point()});
        cuts.push_back({pb, cuts.size() - 1, x.point()});
      }
    });
  }
  if (cuts.empty()) {
    if (std::fabs(signedArea(curves)) < least) return;
    Geom::Path path(curves.front()->initialPoint());
    for (auto& c : curves) path.append(c.release());
    path.close(true);
    out.push_back(std::move(path));
    return;
  }
  // The cuts in the outline's order; piece k runs from cut k to the next.
  std::vector<std::size_t> order(cuts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cuts[a].at < cuts[b].at; });
  std::vector<std::size_t> rank(cuts.size());
  for (std::size_t k = 0; k < order.size(); ++k) rank[order[k]] = k;
  const auto piece = [&](std::size_t k, std::vector<std::unique_ptr<Geom::Curve>>& loop) {
    const Crossing& from = cuts[order[k]];
    const Crossing& to = cuts[order[(k + 1) % order.size()]];
    double end = to.at;
    if (end <= from.at) end += double(n);
    const std::size_t first = loop.size();
    for (auto c = static_cast<std::size_t>(std::floor(from.at)); double(c) < end; ++c) {
      const double a = std::max(from.at - double(c), 0.0), b = std::min(end - double(c), 1.0);
      if (b <= a) continue;
      const Geom::Curve& curve = *curves[c % n];
      loop.emplace_back(a == 0 && b == 1 ? curve.duplicate() : curve.portion(a, b));
    }
    if (loop.size() == first) return;
    loop[first]->setInitial(from.point);
    loop.back()->setFinal(to.point);
  };
  std::vector<char> used(order.size(), 0);
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (used[start]) continue;
    std::vector<std::unique_ptr<Geom::Curve>> loop;
    for (std::size_t k = start; !used[k]; k = rank[cuts[order[(k + 1) % order.size()]].other]) {
      used[k] = 1;
      piece(k, loop);
    }
    std::erase_if(loop, [](const auto& c) { return c->isDegenerate(); });
    const double area = signedArea(loop);
    if (std::fabs(area) < least) continue;
    if ((area > 0) != positive) {
      double length = 0;
      for (const auto& c : loop) length += c->length(kFlatness);
      if (std::fabs(area) <= 4 * kFlatness * length) continue;
    }
    for (std::size_t k = 1; k < loop.size(); ++k) loop[k]->setInitial(loop[k - 1]->finalPoint());
    loop.back()->setFinal(loop.front()->initialPoint());
    Geom::Path path(loop.front()->initialPoint());
    for (auto& c : loop) path.append(c.release());
    path.close(true);
    out.push_back(std::move(path));
  }
}

// Two outlines of a union may cross where they come closer than the flattening: discs that overlap
// by less than it come back as outlines of their own across each other, an island the same way
// across the hole it lies in. Each set of outlines that cross is put right on the curves: the outer
// outlines united, the islands (outer outlines inside a larger hole) taken off the holes. A set
// lib2geom finds no graph for (outlines lying along each other, as a sliver's do) is kept as it
// comes, its outlines still covering the union's area, and so is a set whose graph covers other
// than its outlines do less their overlaps: lib2geom loses outlines that run along each other a
// hair apart, or leave a shared anchor along each other, where it finds them meeting over and over.
void joinCrossing(Geom::PathVector& outlines) {
  struct Box {
    double left, top, right, bottom;
  };
  std::vector<Box> boxes;
  std::vector<std::size_t> owner;  // the outline of each curve
  std::vector<const Geom::Curve*> curves;
  for (std::size_t k = 0; k < outlines.size(); ++k)
    for (const Geom::Curve& c : outlines[k]) {
      const Geom::Rect box = c.boundsFast();
      boxes.push_back({box.left(), box.top(), box.right(), box.bottom()});
      owner.push_back(k);
      curves.push_back(&c);
    }
  std::vector<std::size_t> root(outlines.size());
  std::iota(root.begin(), root.end(), std::size_t{0});
  const auto find = [&root](std::size_t a) {
    while (root[a] != a) a = root[a] = root[root[a]];
    return a;
  };
  // Where two outlines meet apart from their anchors: they cross where they meet twice or more
  // (outlines that touch at a point, or at anchors, stay apart; a tangency found as two meetings
  // closer than a hundredth of the flattening is one).
  std::map<std::pair<std::size_t, std::size_t>, std::vector<Geom::Point>> meetings;
  // At an anchor: at an end of the curve's time, or within a tenth of the flattening of an end (a
  // curve that leaves an anchor at a narrow angle is met a hair along it).
  const auto end = [](const Geom::Curve& c, double t, Geom::Point p) {
    return t <= 1e-9 || t >= 1 - 1e-9 || Geom::distance(p, c.initialPoint()) < kFlatness / 10 ||
           Geom::distance(p, c.finalPoint()) < kFlatness / 10;
  };
  overlappingPairs(boxes, &owner, [&](std::size_t a, std::size_t b) {
    for (const Geom::CurveIntersection& x : meetingsOf(*curves[a], *curves[b])) {
      if (end(*curves[a], x.first, x.point()) && end(*curves[b], x.second, x.point())) continue;
      std::vector<Geom::Point>& points = meetings[{std::min(owner[a], owner[b]), std::max(owner[a], owner[b])}];
      if (std::none_of(points.begin(), points.end(), [&](Geom::Point p) { return Geom::distance(p, x.point()) < kFlatness / 100; }))
        points.push_back(x.point());
    }
  });
  bool any = false;
  for (const auto& [pair, points] : meetings)
    if (points.size() >= 2) {
      root[find(pair.first)] = find(pair.second);
      any = true;
    }
  if (!any) return;
  std::map<std::size_t, std::vector<std::size_t>> sets;
  for (std::size_t k = 0; k < outlines.size(); ++k) sets[find(k)].push_back(k);
  const auto united = [](const Geom::PathVector& a, const Geom::PathVector& b) {
    return a.empty() ? b : Geom::PathIntersectionGraph(a, b).getUnion();
  };
  const auto covered = [&](const Geom::PathVector& paths) {
    double sum = 0;
    for (const Geom::Path& path : paths) sum += signedArea(path);
    return sum;
  };
  const auto length = [](const Geom::Path& path) {
    double sum = 0;
    for (const Geom::Curve& c : path) sum += c.length(kFlatness);
    return sum;
  };
  Geom::PathVector kept;
  for (const auto& set : sets) {
    const std::vector<std::size_t>& members = set.second;
    if (members.size() == 1) {
      kept.push_back(outlines[members[0]]);
      continue;
    }
    Geom::PathVector outer, islands, holes;
    // Twice the areas, as signedArea gives them, of the outer outlines, the islands and the holes,
    // and the outlines' lengths.
    double outerArea = 0, islandArea = 0, holeArea = 0, lengths = 0;
    std::vector<double> sizes;  // of each member
    bool joined = true;
    try {
      for (const std::size_t k : members) {
        lengths += length(outlines[k]);
        if (const double size = sizes.emplace_back(signedArea(outlines[k])); size < 0) {
          holeArea -= size;
          holes = united(holes, Geom::PathVector(outlines[k].reversed()));
        }
      }
      std::vector<double> holeSizes;
      for (const Geom::Path& hole : holes) holeSizes.push_back(std::fabs(signedArea(hole)));
      for (std::size_t m = 0; m < members.size(); ++m) {
        const std::size_t k = members[m];
        const double size = sizes[m];
        if (size < 0) continue;
        // An island lies in a hole larger than itself: an outline a hole pokes out of by less than
        // the flattening may start where they cross.
        bool island = false;
        for (std::size_t h = 0; h < holes.size() && !island; ++h)
          island = holeSizes[h] > size &&
                   (holes[h].winding(outlines[k].initialPoint()) != 0 || holes[h].winding(outlines[k].pointAt(0.5)) != 0);
        (island ? islandArea : outerArea) += size;
        (island ? islands : outer) = united(island ? islands : outer, Geom::PathVector(outlines[k]));
      }
      if (!islands.empty() && !holes.empty()) holes = Geom::PathIntersectionGraph(holes, islands).getAminusB();
    } catch (const Geom::Errors&) {
      joined = false;
    } catch (const Geom::Exception&) {
      joined = false;
    }
    // The outlines overlap where they cross, by less than the flattening across.
    const double slack = 4 * kFlatness * lengths, outerCovered = covered(outer);
    if (!joined || std::fabs(std::fabs(outerCovered) - outerArea) > slack ||
        std::fabs(std::fabs(covered(holes)) - (holeArea - islandArea)) > slack) {
      for (const std::size_t k : members) kept.push_back(outlines[k]);
      continue;
    }
    // lib2geom's union may turn the other way (its holes against it still).
    for (const Geom::Path& path : outer) kept.push_back(outerCovered < 0 ? path.reversed() : path);
    for (const Geom::Path& path : holes) kept.push_back(signedArea(path) > 0 ? path.reversed() : path);
  }
  outlines = std::move(kept);
}

// One cluster of shapes, united on its own grid.
class ClusterUniter {
 public:
  ClusterUniter(const std::vector<FilledShape>& shapes, const Geom::Rect& box) : shapes_(shapes), grid_(gridFor(box, 20)) {}

  void run(const std::vector<std::size_t>& members, UnitedShapes& result) {
    // Made at its size, so that a shape's polygons may point at the flattening they keep.
    std::size_t count = 0;
    for (const std::size_t s : members) count += shapes_[s].outlines.size();
    flats_.reserve(count);
    std::vector<ShapePolygons> shapes;
    shapes.reserve(members.size());
    std::vector<const cl::Path*> paths;
    for (const std::size_t s : members) {
      const FilledShape& shape = shapes_[s];
      paths.clear();
      for (const Geom::Path& path : shape.outlines) {
        Flat flat = flatten(path, grid_);
        if (flat.points.size() < 3) continue;
        flats_.push_back(std::move(flat));
        paths.push_back(&flats_.back().points);
      }
      ShapePolygons made;
      // Most shapes are one convex outline, which Clipper would only give back.
      if (const int turn = paths.size() == 1 ? convexTurn(*paths[0]) : 0; turn > 0) {
        made.outline = paths[0];
      } else if (turn < 0) {
        made.polygons.push_back({cl::Path(paths[0]->rbegin(), paths[0]->rend()), boxOf(*paths[0])});
      } else {
        made.polygons = unitedOf(paths, shape.evenOdd ? cl::pftEvenOdd : cl::pftNonZero);
      }
      if (made.outline == nullptr && made.polygons.empty()) {
        if (coversArea(shape)) result.unheld.push_back(s);
        continue;
      }
      made.box = boxOf(made.outline != nullptr ? *made.outline : made.polygons[0].points);
      made.each([&](const cl::Path& polygon) {
        made.box = joined(made.box, boxOf(polygon));
        made.points += polygon.size();
      });
      shapes.push_back(std::move(made));
    }
    if (shapes.empty()) return;
    Polygons united = uniteAll(shapes);
    shapes = {};
    indexChords();
    Geom::PathVector outlines;
    for (Polygon& polygon : united)
      for (const cl::Path& loop : loopsOf(std::move(polygon.points))) {
        if (loop.size() < 3) continue;
        const double area = cl::Area(loop);
        if (std::fabs(area) <= kLeastArea) continue;
        if (auto curves = curvesOf(loop); !curves.empty())
          untangle(std::move(curves), area > 0, 2 * kLeastArea / (grid_.scale * grid_.scale), outlines);
      }
    joinCrossing(outlines);
    for (Geom::Path& path : outlines) result.outlines.push_back(std::move(path));
  }

 private:
  // Where an edge of the result lies on an input outline, between two places on it.
  struct Label {
    int flat = -1;  // none: a straight edge of no chord
    std::uint32_t chord = 0;
    bool forward = true;
    Place from = 0, to = 0;
    double span = 0;  // how far it goes along the outline
  };

  // A polygon cut where it passes a point again into loops that pass no point twice, so that shapes
  // which only touch stay apart (Clipper's own strictly simple output takes time growing with the
  // square of a polygon's points). The points passed again are found first, in one table of first
  // places; most polygons have none and stay whole.
  static std::vector<cl::Path> loopsOf(cl::Path polygon) {
    const std::size_t n = polygon.size();
    std::size_t mask = 1;
    while (mask < 2 * n) mask = mask * 2 + 1;
    std::vector<std::uint32_t> first(mask + 1, 0);  // 1 + the first place of a point
    std::vector<char> again(n, 0);
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
      const cl::IntPoint& p = polygon[i];
      std::uint64_t h = static_cast<std::uint64_t>(p.X) * 0x9E3779B97F4A7C15u ^ static_cast<std::uint64_t>(p.Y) * 0xC2B2AE3D27D4EB4Fu;
      for (h = (h ^ h >> 29) & mask; first[h] != 0 && !(polygon[first[h] - 1] == p); h = (h + 1) & mask) {
      }
      if (first[h] == 0) {
        first[h] = static_cast<std::uint32_t>(i + 1);
      } else {
        again[i] = again[first[h] - 1] = 1;
        any = true;
      }
    }
    std::vector<cl::Path> loops;
    if (!any) {
      loops.push_back(std::move(polygon));
      return loops;
    }
    cl::Path stack;
    std::map<std::pair<cl::cInt, cl::cInt>, std::size_t> placed;  // a point passed again: its place on the stack
    for (std::size_t i = 0; i < n; ++i) {
      const cl::IntPoint& p = polygon[i];
      if (!again[i]) {
        stack.push_back(p);
        continue;
      }
      const auto [it, fresh] = placed.try_emplace({p.X, p.Y}, stack.size());
      if (fresh) {
        stack.push_back(p);
        continue;
      }
      const std::size_t at = it->second;
      cl::Path loop(stack.begin() + static_cast<std::ptrdiff_t>(at), stack.end());
      for (std::size_t k = at + 1; k < stack.size(); ++k) placed.erase({stack[k].X, stack[k].Y});
      stack.resize(at + 1);
      loops.push_back(std::move(loop));
    }
    loops.push_back(std::move(stack));
    return loops;
  }

  std::int64_t cellOf(double v) const { return static_cast<std::int64_t>(std::floor(v / cell_)); }

  // Every chord under the cells it passes, by points at most half a cell apart. The cells are
  // gathered in square blocks of a few hundred chords: the index is listed by block, counted first
  // so that it is made once at its size, and sorted by cell a block at a time, so that making it
  // and looking in it stay within a block's share of memory however many chords there are.
  void indexChords() {
    double length = 0;
    std::size_t count = 0;
    cl::cInt left = 0, top = 0, right = 0, bottom = 0;
    for (const Flat& flat : flats_) {
      const GridBox box = boxOf(flat.points);
      if (count == 0) left = box.left, top = box.top, right = box.right, bottom = box.bottom;
      left = std::min(left, box.left), top = std::min(top, box.top), right = std::max(right, box.right), bottom = std::max(bottom, box.bottom);
      for (std::size_t i = 0; i < flat.points.size(); ++i) length += chordLength(flat, i);
      count += flat.points.size();
    }
    cell_ = std::max(count ? length / double(count) : 1.0, 16 * kOnChord);
    left_ = cellOf(double(left)) - 1;
    top_ = cellOf(double(top)) - 1;
    const double width = double(cellOf(double(right)) + 2 - left_), height = double(cellOf(double(bottom)) + 2 - top_);
    const double blocks = std::max(1.0, double(count) / 128);
    blockSide_ = static_cast<std::int64_t>(std::ceil(std::max(std::sqrt(width * height / blocks), std::max(width, height) / blocks)));
    across_ = static_cast<std::size_t>(width / double(blockSide_)) + 1;
    down_ = static_cast<std::size_t>(height / double(blockSide_)) + 1;
    blockStart_.assign(across_ * down_ + 1, 0);
    const auto each = [&](auto&& take) {
      for (std::size_t f = 0; f < flats_.size(); ++f)
        for (std::size_t i = 0; i < flats_[f].points.size(); ++i) {
          const auto [a, b] = chord(flats_[f], i);
          const int samples = static_cast<int>(std::ceil(chordLength(flats_[f], i) / (cell_ / 2))) + 1;
          std::pair<std::size_t, std::uint32_t> last;
          for (int s = 0; s <= samples; ++s) {
            const double u = double(s) / samples;
            const auto at = placeOf(cellOf(a.first + u * (b.first - a.first)), cellOf(a.second + u * (b.second - a.second)));
            if (s > 0 && *at == last) continue;
            take(at->first, Indexed{at->second, static_cast<std::uint32_t>(f), static_cast<std::uint32_t>(i)});
            last = *at;
          }
        }
    };
    each([&](std::size_t block, const Indexed&) { ++blockStart_[block + 1]; });
    std::partial_sum(blockStart_.begin(), blockStart_.end(), blockStart_.begin());
    chords_.resize(blockStart_.back());
    std::vector<std::size_t> next(blockStart_.begin(), blockStart_.end() - 1);
    each([&](std::size_t block, const Indexed& entry) { chords_[next[block]++] = entry; });
    for (std::size_t block = 0; block + 1 < blockStart_.size(); ++block)
      std::sort(chords_.begin() + static_cast<std::ptrdiff_t>(blockStart_[block]),
                chords_.begin() + static_cast<std::ptrdiff_t>(blockStart_[block + 1]), [](const Indexed& a, const Indexed& b) {
                  return std::tie(a.cell, a.flat, a.chord) < std::tie(b.cell, b.flat, b.chord);
                });
  }

  // The block of a cell and the cell's key within it (a block of more than 2^16 cells a side, on a
  // grid far wider than its chords are long, shares keys among cells: only a longer look), if the
  // cell lies in the index.
  std::optional<std::pair<std::size_t, std::uint32_t>> placeOf(std::int64_t x, std::int64_t y) const {
    if (x < left_ || y < top_) return std::nullopt;
    const auto dx = static_cast<std::uint64_t>(x - left_), dy = static_cast<std::uint64_t>(y - top_);
    const auto side = static_cast<std::uint64_t>(blockSide_);
    if (dx / side >= across_ || dy / side >= down_) return std::nullopt;
    return std::pair((dy / side) * across_ + dx / side, static_cast<std::uint32_t>((dx % side) * side + dy % side));
  }

  using XY = std::pair<double, double>;
  static std::pair<XY, XY> chord(const Flat& flat, std::size_t i) {
    const cl::IntPoint& a = flat.points[i];
    const cl::IntPoint& b = flat.points[(i + 1) % flat.points.size()];
    return {{double(a.X), double(a.Y)}, {double(b.X), double(b.Y)}};
  }
  static double chordLength(const Flat& flat, std::size_t i) {
    const auto [a, b] = chord(flat, i);
    const double dx = b.first - a.first, dy = b.second - a.second;
    return std::sqrt(dx * dx + dy * dy);
  }

  // The place on the outline at fraction u of chord i.
  static Place placeOn(const Flat& flat, std::size_t i, double u) {
    const double n = double(flat.path->size());
    const double from = flat.out[i];
    double to = flat.in((i + 1) % flat.points.size());
    if (to < from) to += n;
    const Place p = from + u * (to - from);
    return p >= n ? p - n : p;
  }

  // The edge from p to q as it lies on chord i of outline f, if it does.
  std::optional<Label> onChord(std::uint32_t f, std::uint32_t i, const cl::IntPoint& p, const cl::IntPoint& q) const {
    const Flat& flat = flats_[f];
    // Plain names, not a structured binding: the lambda below takes them, which clang 14 refuses
    // of bindings.
    const auto ends = chord(flat, i);
    const auto& a = ends.first;
    const auto& b = ends.second;
    const double dx = b.first - a.first, dy = b.second - a.second, length2 = dx * dx + dy * dy;
    if (length2 == 0) return std::nullopt;
    const auto fraction = [&](double sx, double sy) -> std::optional<double> {
      const double u = ((sx - a.first) * dx + (sy - a.second) * dy) / length2;
      const double reach = kOnChord / std::sqrt(length2);
      if (u < -reach || u > 1 + reach) return std::nullopt;
      if (std::fabs((sx - a.first) * dy - (sy - a.second) * dx) > kOnChord * std::sqrt(length2)) return std::nullopt;
      return std::clamp(u, 0.0, 1.0);
    };
    const auto u0 = fraction(double(p.X), double(p.Y)), u1 = fraction(double(q.X), double(q.Y));
    if (!u0 || !u1 || *u0 == *u1) return std::nullopt;
    const Place from = placeOn(flat, i, *u0), to = placeOn(flat, i, *u1);
    const bool forward = *u1 > *u0;
    return Label{static_cast<int>(f), i, forward, from, to, distance(flat, forward ? from : to, forward ? to : from)};
  }

  bool goesOn(const Label& previous, const Label& next) const {
    return previous.flat == next.flat && previous.forward == next.forward && same(flats_[next.flat], previous.to, next.from);
  }

  // The chords both ends of an edge lie on, the one going on from `previous` first.
  Label label(const cl::IntPoint& p, const cl::IntPoint& q, const Label& previous) const {
    if (previous.flat >= 0) {
      // Along one outline the next edge mostly lies on the same chord or the one beside it.
      const auto f = static_cast<std::uint32_t>(previous.flat);
      const auto size = static_cast<std::uint32_t>(flats_[f].points.size());
      for (const std::uint32_t i : {previous.chord, (previous.chord + 1) % size, (previous.chord + size - 1) % size})
        if (const std::optional<Label> on = onChord(f, i, p, q); on && goesOn(previous, *on)) return *on;
    }
    const double px = double(p.X), py = double(p.Y);
    std::optional<Label> first;
    for (std::int64_t x = cellOf(px) - 1; x <= cellOf(px) + 1; ++x)
      for (std::int64_t y = cellOf(py) - 1; y <= cellOf(py) + 1; ++y) {
        const auto at = placeOf(x, y);
        if (!at) continue;
        const auto end = chords_.begin() + static_cast<std::ptrdiff_t>(blockStart_[at->first + 1]);
        auto it = std::lower_bound(chords_.begin() + static_cast<std::ptrdiff_t>(blockStart_[at->first]), end, at->second,
                                   [](const Indexed& e, std::uint32_t k) { return e.cell < k; });
        for (; it != end && it->cell == at->second; ++it) {
          const std::optional<Label> on = onChord(it->flat, it->chord, p, q);
          if (!on) continue;
          if (previous.flat >= 0 && goesOn(previous, *on)) return *on;
          if (!first) first = on;
        }
      }
    return first.value_or(Label{});
  }

  // How far place b lies on from place a along the outline.
  static double distance(const Flat& flat, Place a, Place b) {
    const double n = double(flat.path->size());
    return b >= a ? b - a : b - a + n;
  }
  static bool same(const Flat& flat, Place a, Place b) {
    const double n = double(flat.path->size()), d = std::fabs(a - b);
    return std::min(d, n - d) < 1e-9;
  }
  bool continues(const Label& a, const Label& b) const { return a.flat >= 0 && goesOn(a, b); }

  // The curve and time at a place, on the curve before it (`before`) or after it where it is an
  // anchor.
  std::pair<std::size_t, double> curveAt(const Label& run, Place place, bool before) const {
    const std::size_t n = flats_[run.flat].path->size();
    auto k = static_cast<std::size_t>(std::floor(place));
    double t = place - double(k);
    if (before && t == 0) {
      k += n - 1;
      t = 1;
    }
    return {k % n, t};
  }
  const Geom::Curve& curve(const Label& run, std::size_t k) const { return (*flats_[run.flat].path)[k]; }

  // Where the result goes from run a to run b: both runs' places moved to where their curves meet
  // near the corner. Curves that lie almost along each other (a spike back along itself a hair
  // apart) meet far from it, if at all: there the corner stays where the chords put it.
  Geom::Point junction(Label* a, Label* b, const cl::IntPoint& at) const {
    if (a->flat < 0 && b->flat < 0) return grid_.point(at);
    if (a->flat < 0) return pointAt(*b, b->from, !b->forward);
    if (b->flat < 0) return pointAt(*a, a->to, a->forward);
    const auto [ka, ta] = curveAt(*a, a->to, a->forward);
    const auto [kb, tb] = curveAt(*b, b->from, !b->forward);
    const Geom::Curve &ca = curve(*a, ka), &cb = curve(*b, kb);
    const Geom::Point pa = ca.pointAt(ta), pb = cb.pointAt(tb);
    if (pa == pb) return pa;
    const auto [sa, sb] = refined(ca, cb, ta, tb);
    const Geom::Point ra = ca.pointAt(sa), rb = cb.pointAt(sb);
    if (Geom::distance(ra, rb) < Geom::distance(pa, pb) &&
        Geom::distance(Geom::middle_point(ra, rb), grid_.point(at)) <= kMeetingReach) {
      a->to = wrapped(*a, double(ka) + sa);
      b->from = wrapped(*b, double(kb) + sb);
      return Geom::middle_point(ra, rb);
    }
    return Geom::middle_point(pa, pb);
  }
  Place wrapped(const Label& run, Place p) const {
    const double n = double(flats_[run.flat].path->size());
    return p >= n ? p - n : p;
  }
  Geom::Point pointAt(const Label& run, Place place, bool before) const {
    const auto [k, t] = curveAt(run, place, before);
    return curve(run, k).pointAt(t);
  }

  // The pieces of the outline's curves from one place to another along the run's direction: of the
  // ways there, the one nearest the run's length on the chords.
  void appendRun(const Label& run, std::vector<std::unique_ptr<Geom::Curve>>& out) const {
    const Geom::Path& path = *flats_[run.flat].path;
    const double n = double(path.size());
    const double from = run.forward ? run.from : run.to;
    double to = from + distance(flats_[run.flat], from, run.forward ? run.to : run.from);
    if (to - from - run.span > n / 2)
      to -= n;
    else if (run.span - (to - from) > n / 2)
      to += n;
    std::vector<std::unique_ptr<Geom::Curve>> pieces;
    for (auto k = static_cast<std::size_t>(std::floor(from)); double(k) < to; ++k) {
      const double a = std::max(from - double(k), 0.0), b = std::min(to - double(k), 1.0);
      if (b <= a) continue;
      const Geom::Curve& c = path[k % path.size()];
      pieces.emplace_back(a == 0 && b == 1 ? c.duplicate() : c.portion(a, b));
    }
    if (!run.forward) {
      std::reverse(pieces.begin(), pieces.end());
      for (auto& piece : pieces) piece.reset(piece->reverse());
    }
    for (auto& piece : pieces) out.push_back(std::move(piece));
  }

  static bool continuesStraight(const Geom::Curve& before, const Geom::Curve& after) {
    if (!before.isLineSegment() || !after.isLineSegment()) return false;
    const Geom::Point a = before.finalPoint() - before.initialPoint(), b = after.finalPoint() - after.initialPoint();
    return Geom::dot(a, b) > 0 && std::fabs(Geom::cross(a, b)) <= 1e-12 * Geom::L2(a) * Geom::L2(b);
  }

  // The curves of one polygon of the result, closed.
  std::vector<std::unique_ptr<Geom::Curve>> curvesOf(const cl::Path& polygon) const {
    const std::size_t n = polygon.size();
    std::vector<Label> labels(n);
    Label previous;
    for (std::size_t e = 0; e < n; ++e) previous = labels[e] = label(polygon[e], polygon[(e + 1) % n], previous);
    std::vector<std::unique_ptr<Geom::Curve>> curves;
    // Start where a run starts, so that no run is cut in two.
    std::size_t start = n;
    for (std::size_t e = 0; e < n; ++e)
      if (!continues(labels[(e + n - 1) % n], labels[e])) {
        start = e;
        break;
      }
    if (start == n) {
      // One run round a whole outline: that outline as it stands.
      const Geom::Path& whole = *flats_[labels[0].flat].path;
      const Geom::Path path = labels[0].forward ? whole : whole.reversed();
      for (std::size_t k = 0; k < path.size(); ++k) curves.emplace_back(path[k].duplicate());
      return curves;
    }
    std::vector<Label> runs;
    std::vector<cl::IntPoint> corners;  // where each run starts
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t e = (start + k) % n;
      if (k > 0 && continues(runs.back(), labels[e])) {
        runs.back().to = labels[e].to;
        runs.back().chord = labels[e].chord;
        runs.back().span += labels[e].span;
        continue;
      }
      runs.push_back(labels[e]);
      corners.push_back(polygon[e]);
    }
    std::vector<Geom::Point> joins(runs.size());  // where each run starts
    for (std::size_t r = 0; r < runs.size(); ++r)
      joins[r] = junction(&runs[(r + runs.size() - 1) % runs.size()], &runs[r], corners[r]);
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const Geom::Point from = joins[r], to = joins[(r + 1) % runs.size()];
      std::vector<std::unique_ptr<Geom::Curve>> pieces;
      if (runs[r].flat < 0)
        pieces.emplace_back(new Geom::LineSegment(from, to));
      else
        appendRun(runs[r], pieces);
      if (pieces.empty()) continue;
      pieces.front()->setInitial(from);
      pieces.back()->setFinal(to);
      for (auto& piece : pieces) {
        if (!curves.empty()) piece->setInitial(curves.back()->finalPoint());
        if (piece->isDegenerate()) continue;
        if (!curves.empty() && continuesStraight(*curves.back(), *piece)) {
          curves.back()->setFinal(piece->finalPoint());
          continue;
        }
        curves.push_back(std::move(piece));
      }
    }
    if (curves.size() > 1 && continuesStraight(*curves.back(), *curves.front())) {
      curves.front()->setInitial(curves.back()->initialPoint());
      curves.pop_back();
    }
    if (!curves.empty()) curves.back()->setFinal(curves.front()->initialPoint());
    return curves;
  }

  struct Indexed {
    std::uint32_t cell, flat, chord;
  };

  const std::vector<FilledShape>& shapes_;
  Grid grid_;
  std::vector<Flat> flats_;
  double cell_ = 1;
  std::int64_t left_ = 0, top_ = 0, blockSide_ = 1;  // the index's first cell; cells a block a side
  std::size_t across_ = 1, down_ = 1;               // blocks a row and a column
  std::vector<std::size_t> blockStart_;             // where each block's chords start, and the end
  std::vector<Indexed> chords_;
};

}  // namespace

UnitedShapes uniteShapes(const std::vector<FilledShape>& shapes) {
  // Clusters: the shapes whose bounds overlap or touch, one through another.
  struct Box {
    double left, top, right, bottom;
  };
  std::vector<Box> boxes;
  std::vector<std::size_t> index;  // the shape of each box
  for (std::size_t s = 0; s < shapes.size(); ++s) {
    const Geom::OptRect box = shapes[s].outlines.boundsFast();
    if (!box || !std::isfinite(box->left()) || !std::isfinite(box->right()) || !std::isfinite(box->top()) ||
        !std::isfinite(box->bottom()))
      continue;
    boxes.push_back({box->left(), box->top(), box->right(), box->bottom()});
    index.push_back(s);
  }
  std::vector<std::size_t> root(boxes.size());
  std::iota(root.begin(), root.end(), std::size_t{0});
  const auto find = [&root](std::size_t a) {
    while (root[a] != a) a = root[a] = root[root[a]];
    return a;
  };
  overlappingPairs(boxes, nullptr, [&](std::size_t a, std::size_t b) { root[find(a)] = find(b); });
  std::vector<std::vector<std::size_t>> clusters;
  std::vector<std::size_t> clusterOf(boxes.size(), SIZE_MAX);
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    std::size_t& cluster = clusterOf[find(b)];
    if (cluster == SIZE_MAX) {
      cluster = clusters.size();
      clusters.emplace_back();
    }
    clusters[cluster].push_back(b);
  }
  UnitedShapes result;
  for (const std::vector<std::size_t>& cluster : clusters) {
    Box extent = boxes[cluster[0]];
    for (const std::size_t b : cluster)
      extent = {std::min(extent.left, boxes[b].left), std::min(extent.top, boxes[b].top),
                std::max(extent.right, boxes[b].right), std::max(extent.bottom, boxes[b].bottom)};
    // The members in the order of a curve that fills the cluster's box (their middles' bits of x and
    // y interleaved), so that shapes near each other are flattened near each other in memory: a
    // tile, a block of the index and a run of the result then read one stretch of it, not the
    // whole cluster's.
    const auto along = [](double v, double from, double to) {
      std::uint64_t bits = to > from ? static_cast<std::uint64_t>(std::clamp((v - from) / (to - from), 0.0, 1.0) * 65535) : 0;
      bits = (bits | bits << 8) & 0x00FF00FF;
      bits = (bits | bits << 4) & 0x0F0F0F0F;
      bits = (bits | bits << 2) & 0x33333333;
      return (bits | bits << 1) & 0x55555555;
    };
    std::vector<std::pair<std::uint64_t, std::size_t>> order;
    order.reserve(cluster.size());
    for (const std::size_t b : cluster)
      order.emplace_back(along(boxes[b].left / 2 + boxes[b].right / 2, extent.left, extent.right) |
                             along(boxes[b].top / 2 + boxes[b].bottom / 2, extent.top, extent.bottom) << 1,
                         index[b]);
    std::sort(order.begin(), order.end());
    std::vector<std::size_t> members;
    members.reserve(order.size());
    for (const auto& entry : order) members.push_back(entry.second);
    ClusterUniter(shapes, Geom::Rect(extent.left, extent.top, extent.right, extent.bottom)).run(members, result);
  }
  std::sort(result.unheld.begin(), result.unheld.end());
  return result;
}

}  // namespace host
