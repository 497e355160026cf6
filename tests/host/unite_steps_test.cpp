// The unite's steps each on their own, against what their declarations promise: the flattening
// onto the grid, the clusters of shapes whose bounds overlap or touch and the union of a large
// cluster's polygons tile by tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstddef>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <2geom/bezier-curve.h>
#include <2geom/path.h>

#include "platform/host/suites/shape_union_steps.h"

namespace unite_steps_test {

namespace unite = host::unite;

// A closed outline through the points, each reached by a line.
Geom::Path LinesThrough(const std::vector<Geom::Point>& points) {
  Geom::Path path(points[0]);
  for (std::size_t k = 1; k < points.size(); ++k) path.appendNew<Geom::LineSegment>(points[k]);
  path.close();
  return path;
}

// The point at a place on the outline; the place after the last curve is its end.
Geom::Point PointAtPlace(const Geom::Path& path, unite::Place place) {
  const std::size_t k = std::min(static_cast<std::size_t>(place), path.size() - 1);
  return path[k].pointAt(place - double(k));
}

double DistanceToChord(Geom::Point p, Geom::Point a, Geom::Point b) {
  const Geom::Point ab = b - a;
  const double length = Geom::dot(ab, ab);
  const double t = length > 0 ? std::clamp(Geom::dot(p - a, ab) / length, 0.0, 1.0) : 0.0;
  return Geom::L2(p - (a + t * ab));
}

// Each point goes onto the grid where its places on the curves lie, the chord after it leaving at
// one and the chord before it arriving at the other; the chords lie within the flatness of the
// curves between those places; a curve shorter than the grid's unit adds no point, and the point
// it lies at keeps its arrival apart.
TEST(UniteFlattening, PointsKeepTheirPlacesAndChordsStayWithinTheFlatness) {
  constexpr double kTiny = 1e-7;  // well under the grid's unit at these sizes
  Geom::Path cubic(Geom::Point(0, 0));
  cubic.appendNew<Geom::CubicBezier>(Geom::Point(0, 30), Geom::Point(30, 30), Geom::Point(30, 0));
  cubic.close();
  struct Case {
    const char* name;
    Geom::Path path;
    std::optional<std::vector<unite::Place>> out;  // where the chords leave the points
    unite::Place firstIn;
    std::vector<std::pair<std::size_t, unite::Place>> arrivals;  // beyond the first point
  };
  const std::vector<Case> cases = {
      {"a square: a point at each corner, the first arrived at from the end of the last curve",
       LinesThrough({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), std::vector<unite::Place>{0, 1, 2, 3}, 4, {}},
      {"a line shorter than the grid's unit: no point, the corner arrived at before it, left after",
       LinesThrough({{0, 0}, {10, 0}, {10 + kTiny, 0}, {10, 10}, {0, 10}}), std::vector<unite::Place>{0, 2, 3, 4}, 5, {{1, 1}}},
      {"a last curve shorter than the grid's unit: the first point arrived at where it starts",
       LinesThrough({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {kTiny, 0}}), std::vector<unite::Place>{0, 1, 2, 3}, 4, {}},
      {"a cubic: chords enough to lie within the flatness", cubic, std::nullopt, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const unite::Grid grid = unite::gridFor(*c.path.boundsFast(), 20);
    const unite::Flat flat = unite::flatten(c.path, grid);
    const std::size_t n = flat.points.size();
    ASSERT_GE(n, 3u);
    ASSERT_EQ(flat.out.size(), n);
    if (c.out) {
      EXPECT_EQ(flat.out, *c.out);
    }
    EXPECT_EQ(flat.firstIn, c.firstIn);
    EXPECT_EQ(flat.in(0), c.firstIn);
    for (std::size_t i = 1; i < n; ++i) {
      const auto arrival = std::find_if(c.arrivals.begin(), c.arrivals.end(), [&](const auto& a) { return a.first == i; });
      EXPECT_EQ(flat.in(i), arrival != c.arrivals.end() ? arrival->second : flat.out[i]) << "point " << i;
    }
    const double unit = 1 / grid.scale;
    for (std::size_t i = 0; i < n; ++i) {
      const Geom::Point p = grid.point(flat.points[i]);
      EXPECT_LE(Geom::L2(p - PointAtPlace(c.path, flat.out[i])), unit) << "point " << i;
      EXPECT_LE(Geom::L2(p - PointAtPlace(c.path, flat.in(i))), unit) << "point " << i;
      EXPECT_FALSE(flat.points[i] == flat.points[(i + 1) % n]) << "point " << i;
      // The chord after the point follows the curves from where it leaves to where the next point
      // is arrived at.
      const unite::Place from = flat.out[i], to = i + 1 < n ? flat.in(i + 1) : flat.firstIn;
      ASSERT_LT(from, to) << "point " << i;
      const Geom::Point a = p, b = grid.point(flat.points[(i + 1) % n]);
      constexpr int kSamples = 16;
      for (int s = 1; s < kSamples; ++s)
        EXPECT_LE(DistanceToChord(PointAtPlace(c.path, from + (to - from) * s / kSamples), a, b), unite::kFlatness + unit)
            << "point " << i << ", sample " << s;
    }
  }
}

Geom::PathVector RectOutlines(double left, double top, double right, double bottom) {
  return Geom::PathVector(Geom::Path(Geom::Rect(left, top, right, bottom)));
}

// Shapes whose bounds overlap or touch join one cluster, one through another however far apart the
// chain's ends; others stay apart, each cluster's extent the box of its members. Under the
// clusters, the sweep meets every pair of boxes that overlap or touch once, and with sides, only
// pairs whose sides differ, bands or not.
TEST(UniteClusters, ShapesWhoseBoundsOverlapOrTouchJoinOneCluster) {
  struct Case {
    const char* name;
    std::vector<Geom::PathVector> shapes;
    std::vector<std::vector<std::size_t>> clusters;  // their members, each listed in order
  };
  std::vector<Geom::PathVector> column;  // small squares far apart along y, in many bands
  for (int k = 0; k < 8; ++k) column.push_back(RectOutlines(0, 10 * k, 1, 10 * k + 1));
  column.push_back(RectOutlines(100, 0, 101, 80));           // 8, tall through every band
  column.push_back(RectOutlines(100.5, 75, 101.5, 76));      // 9, meeting it in the last band
  column.push_back(RectOutlines(200, 6.5, 201, 7.5));        // 10, the two across the first band's edge
  column.push_back(RectOutlines(200.5, 7, 201.5, 8.5));      // 11
  const std::vector<Case> cases = {
      {"overlapping", {RectOutlines(0, 0, 10, 10), RectOutlines(5, 5, 15, 15)}, {{0, 1}}},
      {"sharing an edge", {RectOutlines(0, 0, 10, 10), RectOutlines(10, 2, 20, 8)}, {{0, 1}}},
      {"sharing a corner", {RectOutlines(0, 0, 10, 10), RectOutlines(10, 10, 20, 20)}, {{0, 1}}},
      {"far apart", {RectOutlines(0, 0, 10, 10), RectOutlines(10.5, 0, 20, 10)}, {{0}, {1}}},
      {"a chain, its middle first, and a shape apart",
       {RectOutlines(9, 4, 19, 6), RectOutlines(0, 0, 10, 10), RectOutlines(100, 0, 110, 10), RectOutlines(18, 0, 28, 10)},
       {{0, 1, 3}, {2}}},
      {"tall and small boxes in bands", column, {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8, 9}, {10, 11}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<host::FilledShape> shapes;
    for (const Geom::PathVector& outlines : c.shapes) shapes.push_back({outlines, false});
    std::vector<std::vector<std::size_t>> found;
    for (const unite::Cluster& cluster : unite::clustersOf(shapes)) {
      Geom::OptRect extent;
      for (const std::size_t s : cluster.members) extent.unionWith(shapes[s].outlines.boundsFast());
      EXPECT_EQ(Geom::OptRect(cluster.extent), extent);
      std::vector<std::size_t> members(cluster.members.begin(), cluster.members.end());
      std::sort(members.begin(), members.end());
      found.push_back(std::move(members));
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, c.clusters);

    struct Box {
      double left, top, right, bottom;
    };
    std::vector<Box> boxes;
    for (const host::FilledShape& shape : shapes) {
      const Geom::Rect box = *shape.outlines.boundsFast();
      boxes.push_back({box.left(), box.top(), box.right(), box.bottom()});
    }
    std::vector<std::size_t> sides(boxes.size());
    for (std::size_t i = 0; i < sides.size(); ++i) sides[i] = i % 2;
    for (const std::vector<std::size_t>* side : std::vector<const std::vector<std::size_t>*>{nullptr, &sides}) {
      std::vector<std::pair<std::size_t, std::size_t>> met, meeting;
      unite::overlappingPairs(boxes, side, [&](std::size_t a, std::size_t b) { met.emplace_back(a, b); });
      for (std::size_t a = 0; a < boxes.size(); ++a)
        for (std::size_t b = a + 1; b < boxes.size(); ++b)
          if ((side == nullptr || sides[a] != sides[b]) && boxes[a].left <= boxes[b].right && boxes[b].left <= boxes[a].right &&
              boxes[a].top <= boxes[b].bottom && boxes[b].top <= boxes[a].bottom)
            meeting.emplace_back(a, b);
      std::sort(met.begin(), met.end());
      EXPECT_EQ(met, meeting) << (side == nullptr ? "any pair" : "pairs of sides that differ");
    }
  }
}

// A shape's simple polygons, from a regular polygon of `count` points about (x, y) on the grid.
unite::ShapePolygons RoundShape(double x, double y, double radius, int count) {
  ClipperLib::Path points;
  for (int k = 0; k < count; ++k) {
    const double angle = 2 * std::numbers::pi * k / count;
    points.push_back({std::llround(x + radius * std::cos(angle)), std::llround(y + radius * std::sin(angle))});
  }
  unite::ShapePolygons shape;
  shape.polygons = unite::unitedOf({&points}, ClipperLib::pftNonZero);
  shape.box = unite::boxOf(shape.polygons[0].points);
  for (const unite::Polygon& polygon : shape.polygons) shape.points += polygon.points.size();
  return shape;
}

// A ring: an outer outline and a hole in it, as one shape's polygons.
unite::ShapePolygons RingShape(double x, double y, double outer, double inner, int count) {
  unite::ShapePolygons shape = RoundShape(x, y, outer, count);
  unite::ShapePolygons hole = RoundShape(x, y, inner, count);
  ClipperLib::Path& points = hole.polygons[0].points;
  std::reverse(points.begin(), points.end());
  shape.polygons.push_back(std::move(hole.polygons[0]));
  shape.points += hole.points;
  return shape;
}

// The union of a cluster's polygons is the union Clipper makes of them all at once, where the
// cluster is large enough to be united tile by tile and stitched too, and where its shapes come
// one at a time, their crowded runs united and piled up as they end: the same area, the same
// outer outlines and holes (a ring, an outline through many tiles and a hole between shapes each
// kept whole), each polygon with its bounds and no point twice in a row or edge doubling back.
TEST(UniteTiles, TheStitchedTilesAreTheUnionOfThePolygons) {
  constexpr double kUnit = 1024;  // grid points a pt
  struct Case {
    const char* name;
    std::vector<unite::ShapePolygons> shapes;
    std::size_t outer, holes;
  };
  std::vector<unite::ShapePolygons> lattice, apart;  // discs overlapping their four neighbours or none
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) {
      lattice.push_back(RoundShape(18 * kUnit * i, 18 * kUnit * j, 10 * kUnit, 64));
      apart.push_back(RoundShape(25 * kUnit * i, 25 * kUnit * j, 10 * kUnit, 128));
    }
  std::vector<unite::ShapePolygons> crowd;  // discs overlapping the twelve nearest, no hole between
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 30; ++j) crowd.push_back(RoundShape(4 * kUnit * i, 4 * kUnit * j, 4.25 * kUnit, 64));
  std::vector<unite::ShapePolygons> ring;
  ring.push_back(RingShape(0, 0, 1000 * kUnit, 900 * kUnit, 4096));
  for (int k = 0; k < 4; ++k) ring.push_back(RoundShape((1200 + 30 * k) * kUnit, 0, 10 * kUnit, 64));
  const std::vector<Case> cases = {
      {"discs each overlapping its neighbours: one outline round holes between them", lattice, 1, 11 * 11},
      {"discs apart, some across the tiles' lines", apart, 144, 0},
      {"a ring through many tiles and small discs beside it", ring, 5, 1},
      {"discs each overlapping the twelve nearest: one outline", crowd, 1, 0},
  };
  for (const Case& c : cases)
    for (const bool oneByOne : {false, true}) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(oneByOne ? "the shapes taken one at a time" : "the shapes all at once");
      std::vector<unite::ShapePolygons> shapes = c.shapes;
      if (oneByOne) {
        unite::CrowdRuns runs(false);
        for (unite::ShapePolygons& shape : shapes) runs.add(std::move(shape));
        shapes = runs.take();
      }
      std::vector<const ClipperLib::Path*> all;
      for (const unite::ShapePolygons& shape : c.shapes) shape.each([&](const ClipperLib::Path& polygon) { all.push_back(&polygon); });
      const unite::Polygons expected = unite::unitedOf(all, ClipperLib::pftNonZero);
      const unite::Polygons united = unite::uniteAll(shapes);
      const auto tally = [](const unite::Polygons& polygons) {
        double area = 0;
        std::size_t outer = 0, holes = 0;
        for (const unite::Polygon& polygon : polygons) {
          const double a = ClipperLib::Area(polygon.points);
          area += a;
          ++(a > 0 ? outer : holes);
        }
        return std::tuple(area, outer, holes);
      };
      const auto [area, outer, holes] = tally(united);
      const auto [expectedArea, expectedOuter, expectedHoles] = tally(expected);
      EXPECT_EQ(std::tuple(expectedOuter, expectedHoles), std::tuple(c.outer, c.holes));
      EXPECT_EQ(std::tuple(outer, holes), std::tuple(c.outer, c.holes));
      // The same area, but where an edge is cut at a tile's line onto the grid: each such point moves
      // by half a unit at most, across its two edges.
      std::set<std::pair<ClipperLib::cInt, ClipperLib::cInt>> corners;
      for (const unite::Polygon& polygon : expected)
        for (const ClipperLib::IntPoint& p : polygon.points) corners.insert({p.X, p.Y});
      double cut = 0;
      for (const unite::Polygon& polygon : united)
        for (std::size_t k = 0, n = polygon.points.size(); k < n; ++k) {
          const ClipperLib::IntPoint &a = polygon.points[(k + n - 1) % n], &b = polygon.points[k], &d = polygon.points[(k + 1) % n];
          if (!corners.contains({b.X, b.Y})) cut += 0.5 * (std::hypot(double(b.X - a.X), double(b.Y - a.Y)) + std::hypot(double(d.X - b.X), double(d.Y - b.Y)));
        }
      EXPECT_NEAR(area, expectedArea, cut + 1e-12 * expectedArea);
      for (const unite::Polygon& polygon : united) {
        const ClipperLib::Path& points = polygon.points;
        const unite::GridBox box = unite::boxOf(points);
        EXPECT_EQ(std::tuple(polygon.box.left, polygon.box.top, polygon.box.right, polygon.box.bottom),
                  std::tuple(box.left, box.top, box.right, box.bottom));
        const std::size_t n = points.size();
        for (std::size_t k = 0; k < n; ++k) {
          const ClipperLib::IntPoint &a = points[k], &b = points[(k + 1) % n], &d = points[(k + 2) % n];
          EXPECT_FALSE(a == b);
          const ClipperLib::cInt cross = (b.X - a.X) * (d.Y - b.Y) - (b.Y - a.Y) * (d.X - b.X);
          const ClipperLib::cInt along = (b.X - a.X) * (d.X - b.X) + (b.Y - a.Y) * (d.Y - b.Y);
          EXPECT_FALSE(cross == 0 && along < 0) << "an edge doubling back at " << b.X << ", " << b.Y;
        }
      }
    }
}

}  // namespace unite_steps_test
