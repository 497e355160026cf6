// The host's unite (the pathfinder suite), shared by every filter that unites overlaps: the area
// of the result against the area of the inputs, each under its own fill rule, measured apart from
// the union by a winding-number scanline over finely flattened outlines; the number of outlines
// of the result; and every piece of it lying on an input curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <2geom/bezier-curve.h>
#include <2geom/intersection-graph.h>
#include <2geom/path.h>
#include <2geom/sbasis-geometric.h>
#include <2geom/transforms.h>

#include "platform/host/suites/pathfinder.h"
#include "platform/host/suites/shape_union.h"
#include "platform/host/suites/shape_union_steps.h"
#include "tests/host/host_document_test.h"

namespace {

namespace doc = host::doc;

using Unite = HostDocumentTest;

// Outlines for the unite: a circle of four quarter arcs from its right point, turning one way or
// the other, and a rectangle.
std::vector<sdk::PathSegment> CircleOutline(double cx, double cy, double r, bool reversed = false) {
  constexpr double kKappa = 0.5522847498307936;
  const double k = r * kKappa, s = reversed ? -1 : 1;
  return {{{cx + r, cy}, {cx + r, cy - s * k}, {cx + r, cy + s * k}, false},
          {{cx, cy + s * r}, {cx + k, cy + s * r}, {cx - k, cy + s * r}, false},
          {{cx - r, cy}, {cx - r, cy + s * k}, {cx - r, cy - s * k}, false},
          {{cx, cy - s * r}, {cx - k, cy - s * r}, {cx + k, cy - s * r}, false}};
}
std::vector<sdk::PathSegment> RectOutline(double left, double bottom, double right, double top) {
  const auto corner = [](double x, double y) { return sdk::PathSegment{{x, y}, {x, y}, {x, y}, true}; };
  return {corner(left, bottom), corner(right, bottom), corner(right, top), corner(left, top)};
}

sdk::RealPoint CubicAt(const sdk::PathSegment& a, const sdk::PathSegment& b, double t) {
  const double u = 1 - t, w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
  return {w0 * a.p.h + w1 * a.out.h + w2 * b.in.h + w3 * b.p.h, w0 * a.p.v + w1 * a.out.v + w2 * b.in.v + w3 * b.p.v};
}

// The distance from p to the closed outline, by samples refined about the nearest.
double DistanceToOutline(sdk::RealPoint p, const std::vector<sdk::PathSegment>& outline) {
  double best = INFINITY;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const sdk::PathSegment& a = outline[i];
    const sdk::PathSegment& b = outline[(i + 1) % outline.size()];
    const auto distance = [&](double t) {
      const sdk::RealPoint q = CubicAt(a, b, t);
      return std::hypot(q.h - p.h, q.v - p.v);
    };
    constexpr int kSamples = 128;
    int nearest = 0;
    for (int k = 1; k <= kSamples; ++k)
      if (distance(double(k) / kSamples) < distance(double(nearest) / kSamples)) nearest = k;
    double lo = std::max(0.0, (nearest - 1.0) / kSamples), hi = std::min(1.0, (nearest + 1.0) / kSamples);
    for (int step = 0; step < 100; ++step) {
      const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
      (distance(m1) < distance(m2) ? hi : lo) = distance(m1) < distance(m2) ? m2 : m1;
    }
    best = std::min(best, distance((lo + hi) / 2));
  }
  return best;
}

// The unite of a group of shapes through the host's pathfinder suite: equal circles at every
// distance, one inside another, shapes that share an edge or only touch. Every piece of the result
// lies on an input outline (the arcs stay the inputs' arcs), and the result covers their extent.
TEST_F(Unite, TheUniteIsExactForSymmetricAndTouchingShapes) {
  struct Case {
    const char* name;
    std::vector<std::vector<sdk::PathSegment>> shapes;
    std::vector<std::size_t> pieces;  // anchors of each outline of the result
  };
  const Case kCases[] = {
      {"equal circles on each other", {CircleOutline(0, 0, 30), CircleOutline(0, 0, 30)}, {4}},
      {"equal circles 1 apart", {CircleOutline(0, 0, 30), CircleOutline(1, 0, 30)}, {8}},
      {"equal circles 20 apart", {CircleOutline(100, 50, 30), CircleOutline(120, 50, 30)}, {8}},
      {"equal circles 30 apart", {CircleOutline(100, -60, 30), CircleOutline(130, -60, 30)}, {8}},
      {"equal circles 30 apart, one above the other", {CircleOutline(7, 0, 30), CircleOutline(7, 30, 30)}, {8}},
      {"equal circles 30 apart, turning against each other", {CircleOutline(0, 0, 30), CircleOutline(30, 0, 30, true)}, {8}},
      {"equal circles 59.9 apart", {CircleOutline(0, 0, 30), CircleOutline(59.9, 0, 30)}, {8}},
      {"equal circles touching", {CircleOutline(100, -60, 30), CircleOutline(160, -60, 30)}, {4, 4}},
      {"equal circles 61 apart", {CircleOutline(0, 0, 30), CircleOutline(61, 0, 30)}, {4, 4}},
      {"three equal circles 30 apart", {CircleOutline(0, 0, 30), CircleOutline(30, 0, 30), CircleOutline(60, 0, 30)}, {12}},
      {"circle inside circle", {CircleOutline(0, 0, 30), CircleOutline(0, 0, 10)}, {4}},
      {"circle inside touching", {CircleOutline(0, 0, 30), CircleOutline(20, 0, 10)}, {4}},
      {"squares sharing an edge", {RectOutline(0, 0, 10, 10), RectOutline(10, 0, 20, 10)}, {4}},
      {"squares sharing part of an edge", {RectOutline(0, 0, 10, 10), RectOutline(10, 5, 20, 15)}, {8}},
      {"equal squares", {RectOutline(0, 0, 10, 10), RectOutline(0, 0, 10, 10)}, {4}},
      {"squares touching at a corner", {RectOutline(0, 0, 10, 10), RectOutline(10, 10, 20, 20)}, {4, 4}},
      {"overlapping squares", {RectOutline(0, 0, 10, 10), RectOutline(5, 5, 15, 15)}, {8}},
      {"circle and square touching", {CircleOutline(0, 0, 30), RectOutline(30, -10, 50, 10)}, {4, 4}},
      {"square on a circle's side", {CircleOutline(0, 0, 30), RectOutline(20, -10, 40, 10)}, {7}},
  };
  const sdk::PathfinderOptions options;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const sdk::ArtHandle group = newArt(sdk::kArtGroup);
    sdk::RealRect extent{INFINITY, -INFINITY, -INFINITY, INFINITY};
    for (const auto& shape : c.shapes) {
      const sdk::ArtHandle path = newArt(sdk::kArtPath, sdk::kPlaceInsideOnBottom, group);
      document().setSegments(path, shape);
      document().setClosed(path, true);
      sdk::RealRect box;
      ASSERT_EQ(art.getArtTransformBounds(path, nullptr, sdk::kBoundsWithoutStroke, &box), sdk::kNoError);
      extent = {std::min(extent.left, box.left), std::max(extent.top, box.top), std::max(extent.right, box.right),
                std::min(extent.bottom, box.bottom)};
    }
    const sdk::ArtHandle layer = document().layerOf(group);
    sdk::ArtHandle arts[] = {group};
    ASSERT_EQ(host::pathfinderSuiteTable().unite(&options, arts, 1), sdk::kNoError);
    const sdk::ArtHandle result = document().firstChild(layer);
    ASSERT_NE(result, group);
    std::vector<sdk::ArtHandle> outlines{result};
    if (document().type(result) == doc::ArtType::kCompoundPath) outlines = document().children(result);
    std::vector<std::size_t> pieces;
    for (const sdk::ArtHandle path : outlines) {
      ASSERT_EQ(document().type(path), doc::ArtType::kPath);
      const std::vector<sdk::PathSegment> segments = document().segments(path);
      pieces.push_back(segments.size());
      for (std::size_t i = 0; i < segments.size(); ++i)
        for (double t : {0.0, 0.5}) {
          const sdk::RealPoint p = CubicAt(segments[i], segments[(i + 1) % segments.size()], t);
          double nearest = INFINITY;
          for (const auto& shape : c.shapes) nearest = std::min(nearest, DistanceToOutline(p, shape));
          EXPECT_LT(nearest, 1e-7) << "segment " << i << " at " << t;
        }
    }
    std::sort(pieces.begin(), pieces.end());
    EXPECT_EQ(pieces, c.pieces);
    sdk::RealRect box;
    ASSERT_EQ(art.getArtTransformBounds(result, nullptr, sdk::kBoundsWithoutStroke, &box), sdk::kNoError);
    EXPECT_NEAR(box.left, extent.left, 1e-9);
    EXPECT_NEAR(box.top, extent.top, 1e-9);
    EXPECT_NEAR(box.right, extent.right, 1e-9);
    EXPECT_NEAR(box.bottom, extent.bottom, 1e-9);
    document().dispose(result);
  }
}
// A closed outline through the points, straight from one to the next.
std::vector<sdk::PathSegment> PolygonOutline(std::vector<sdk::RealPoint> points) {
  std::vector<sdk::PathSegment> out;
  for (const sdk::RealPoint& p : points) out.push_back({p, p, p, true});
  return out;
}

// A circle of four quarter arcs whose first anchor lies at `angle` degrees.
std::vector<sdk::PathSegment> TurnedCircle(double cx, double cy, double r, double angle) {
  constexpr double kKappa = 0.5522847498307936;
  std::vector<sdk::PathSegment> out;
  for (int k = 0; k < 4; ++k) {
    const double a = (angle + 90.0 * k) * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    const sdk::RealPoint p{cx + r * c, cy + r * s};
    out.push_back({p, {p.h + kKappa * r * s, p.v - kKappa * r * c}, {p.h - kKappa * r * s, p.v + kKappa * r * c}, false});
  }
  return out;
}

std::vector<sdk::PathSegment> Reversed(std::vector<sdk::PathSegment> outline) {
  std::reverse(outline.begin(), outline.end());
  for (sdk::PathSegment& s : outline) std::swap(s.in, s.out);
  return outline;
}

// A figure eight: two curves from the left anchor to the right one and back, crossing between.
std::vector<sdk::PathSegment> FigureEight(double left, double right, double height, double lean) {
  return {{{left, 0}, {left, -height}, {left, height}, false},
          {{right, 0}, {right, -height * lean}, {right, height * lean}, false}};
}

// A shape: one path, or several as one compound path, under its fill rule.
struct Shape {
  std::vector<std::vector<sdk::PathSegment>> outlines;
  bool evenOdd = false;
};
Shape Plain(std::vector<sdk::PathSegment> outline) { return {{std::move(outline)}, false}; }
Shape EvenOdd(std::vector<std::vector<sdk::PathSegment>> outlines) { return {std::move(outlines), true}; }
Shape NonZero(std::vector<std::vector<sdk::PathSegment>> outlines) { return {std::move(outlines), false}; }

// Polygons of the outlines, 512 chords a curve.
struct Polygon {
  std::vector<sdk::RealPoint> points;
};
Polygon Flattened(const std::vector<sdk::PathSegment>& outline) {
  Polygon out;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const sdk::PathSegment &a = outline[i], &b = outline[(i + 1) % outline.size()];
    const bool straight = a.out.h == a.p.h && a.out.v == a.p.v && b.in.h == b.p.h && b.in.v == b.p.v;
    const int n = straight ? 1 : 512;
    for (int k = 0; k < n; ++k) out.points.push_back(CubicAt(a, b, double(k) / n));
  }
  return out;
}

// The area where any of the shapes is filled, each under its rule: on scanlines 1/32 pt apart,
// the spans where each shape's winding number counts as inside, united across the shapes.
double CoveredArea(const std::vector<std::vector<Polygon>>& shapes, const std::vector<bool>& evenOdd) {
  struct Edge {
    double x0, y0, x1, y1;
    std::size_t shape;
    int direction;
  };
  std::vector<Edge> edges;
  double low = INFINITY, high = -INFINITY;
  for (std::size_t s = 0; s < shapes.size(); ++s)
    for (const Polygon& polygon : shapes[s])
      for (std::size_t i = 0; i < polygon.points.size(); ++i) {
        const sdk::RealPoint a = polygon.points[i], b = polygon.points[(i + 1) % polygon.points.size()];
        if (a.v == b.v) continue;
        if (a.v < b.v)
          edges.push_back({a.h, a.v, b.h, b.v, s, 1});
        else
          edges.push_back({b.h, b.v, a.h, a.v, s, -1});
        low = std::min(low, std::min(a.v, b.v));
        high = std::max(high, std::max(a.v, b.v));
      }
  if (edges.empty()) return 0;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  constexpr double kStep = 1.0 / 32;
  std::vector<const Edge*> active;
  std::size_t next = 0;
  double area = 0;
  struct Crossing {
    std::size_t shape;
    double x;
    int direction;
  };
  std::vector<Crossing> crossings;
  std::vector<std::pair<double, double>> spans;
  for (double y = std::floor(low / kStep) * kStep + kStep / 2; y < high; y += kStep) {
    while (next < edges.size() && edges[next].y0 <= y) active.push_back(&edges[next++]);
    std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
    crossings.clear();
    for (const Edge* e : active)
      if (e->y0 <= y) crossings.push_back({e->shape, e->x0 + (y - e->y0) / (e->y1 - e->y0) * (e->x1 - e->x0), e->direction});
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.shape != b.shape ? a.shape < b.shape : a.x < b.x; });
    spans.clear();
    int winding = 0;
    for (std::size_t k = 0; k < crossings.size(); ++k) {
      if (k > 0 && crossings[k].shape != crossings[k - 1].shape) winding = 0;
      winding += crossings[k].direction;
      const bool inside = evenOdd[crossings[k].shape] ? winding % 2 != 0 : winding != 0;
      if (inside && k + 1 < crossings.size() && crossings[k + 1].shape == crossings[k].shape)
        spans.emplace_back(crossings[k].x, crossings[k + 1].x);
    }
    std::sort(spans.begin(), spans.end());
    double end = -INFINITY;
    for (const auto& [from, to] : spans) {
      if (to <= end) continue;
      area += (to - std::max(from, end)) * kStep;
      end = to;
    }
  }
  return area;
}

// What the shapes fill, measured on the inputs.
double ExpectedArea(const std::vector<Shape>& shapes) {
  std::vector<std::vector<Polygon>> polygons;
  std::vector<bool> evenOdd;
  for (const Shape& shape : shapes) {
    polygons.emplace_back();
    for (const auto& outline : shape.outlines) polygons.back().push_back(Flattened(outline));
    evenOdd.push_back(shape.evenOdd);
  }
  return CoveredArea(polygons, evenOdd);
}

// "M 63 225 C 155 0 0 0 10 74 L 0 0 L last 0 Z": a curve whose end runs back along the line after
// it and crosses the closing line, ending in a line `last` pt long.
std::vector<sdk::PathSegment> FuzzerPath(double last) {
  return {{{63, 225}, {63, 225}, {155, 0}, false},
          {{10, 74}, {0, 0}, {10, 74}, false},
          {{0, 0}, {0, 0}, {0, 0}, true},
          {{last, 0}, {last, 0}, {last, 0}, true}};
}

// Circles of radii `least` to `most` about centres in a square of `side` pt, from a fixed seed; as
// rings, each with a hole of half its radius turning against it.
std::vector<Shape> RandomCircles(int count, double side, double least, double most, bool rings = false) {
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return double(state >> 11) / double(std::uint64_t{1} << 53);
  };
  std::vector<Shape> out;
  for (int i = 0; i < count; ++i) {
    const double x = side * next(), y = side * next(), r = least + (most - least) * next(), angle = 360 * next();
    out.push_back(rings ? NonZero({TurnedCircle(x, y, r, angle), Reversed(TurnedCircle(x, y, r / 2, angle))})
                        : Plain(TurnedCircle(x, y, r, angle)));
  }
  return out;
}

// The unite of shapes with fill rules and holes, self-crossing paths, anchors of one shape on
// another, shared edges and touching shapes: the result fills what the inputs fill, under either
// fill rule (its holes turn against its outer outlines), in the expected number of outlines, each
// piece lying on an input curve.
TEST_F(Unite, TheResultFillsWhatTheShapesFillEachUnderItsRule) {
  const auto ring = [] { return NonZero({CircleOutline(0, 0, 60), CircleOutline(0, 0, 30, true)}); };
  const auto bowTie = [](double dx) { return Plain(PolygonOutline({{dx, 0}, {dx + 60, 40}, {dx + 60, 0}, {dx, 40}})); };
  const double diagonal = 50 * std::numbers::sqrt2;
  const auto dot = [] { return PolygonOutline({{-64, -64}, {-64, -64}, {-64, -64}}); };  // an outline of no length
  // An even-odd shape whose lines cross along a spike, whose spike runs out to `spike`, and
  // another's spike across it.
  const auto spikeAcrossLines = [](double spike) {
    return std::vector<Shape>{EvenOdd({{{{{-31.5, -1}, {-31.5, -1}, {-29, -64}, false},
          {{-31.4999999, -0.9999999}, {-31.4999999, -0.9999999}, {-31.4999999, -0.9999999}, true},
          {{-29, -64}, {-29, -64}, {-60, -44.5}, false},
          {{-64, 0}, {25.5, -40.5}, {-64, 0}, false},
          {{-38, -28.5}, {-38, -28.5}, {-8.5, -9.5}, false},
          {{-64, -26.5}, {-8.5, -44.5}, {-64, -26.5}, false}}},
         {{{{-64, 0}, {-64, 0}, {-64, 0}, true},
          {{-28.5, -13.5}, {-28.5, -13.5}, {-13.5, -3}, false},
          {{-7, -30.5}, {-11.5, -13.5}, {-7, -30.5}, false}}},
         {{{{-5.5, -7}, {-5.5, -7}, {-5.5, -7}, true},
          {{spike, -31}, {spike, -31}, {-64, -64}, false},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-11.5, -13.5}, {-11.5, -13.5}, {-11.5, -13.5}, true},
          {{-30.5, -5.5}, {-30.5, -5.5}, {-30.5, -5.5}, true},
          {{-5, -13.5}, {-5, -13.5}, {-5, -13.5}, true},
          {{-11.5, -7}, {-11.5, -7}, {-11.5, -7}, true}}}}),
        EvenOdd({{{{{-30.5, -5.5}, {-30.5, -5.5}, {-30.5, -5.5}, true},
          {{-46, -25}, {-46, -25}, {-46, -25}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true}}},
         {{{{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true}}},
         {{{{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true}}}})};
  };
  struct Case {
    const char* name;
    std::vector<Shape> shapes;
    int outlines;  // of the result; -1 not counted
  };
  const Case kCases[] = {
      {"ring and a square apart", {ring(), Plain(RectOutline(100, -20, 140, 20))}, 3},
      {"even-odd ring turning one way and a square apart",
       {EvenOdd({CircleOutline(0, 0, 60), CircleOutline(0, 0, 30)}), Plain(RectOutline(100, -20, 140, 20))}, 3},
      {"ring and a bar across its outer edge", {ring(), Plain(RectOutline(40, -10, 100, 10))}, 2},
      {"ring and a bar across its hole", {ring(), Plain(RectOutline(-70, -10, 70, 10))}, 3},
      {"ring and a disc in its hole", {ring(), Plain(CircleOutline(0, 0, 20))}, 3},
      {"ring and a disc filling its hole", {ring(), Plain(CircleOutline(0, 0, 30))}, 1},
      {"ring on its own", {ring()}, 2},
      {"even-odd frame and a bar over one side",
       {EvenOdd({RectOutline(0, 0, 60, 60), RectOutline(15, 15, 45, 45)}), Plain(RectOutline(50, 20, 80, 40))}, 2},
      {"even-odd frame and a square in its hole",
       {EvenOdd({RectOutline(0, 0, 60, 60), RectOutline(15, 15, 45, 45)}), Plain(RectOutline(25, 25, 35, 35))}, 3},
      {"nested holes: four even-odd squares",
       {EvenOdd({RectOutline(0, 0, 100, 100), RectOutline(10, 10, 90, 90), RectOutline(20, 20, 80, 80),
                 RectOutline(30, 30, 70, 70)})}, 4},
      {"nested holes: four nonzero squares turning in turn",
       {NonZero({RectOutline(0, 0, 100, 100), Reversed(RectOutline(10, 10, 90, 90)), RectOutline(20, 20, 80, 80),
                 Reversed(RectOutline(30, 30, 70, 70))})}, 4},
      {"nonzero squares turning one way, one in the other",
       {NonZero({RectOutline(0, 0, 100, 100), RectOutline(20, 20, 80, 80)})}, 1},
      {"bow tie on its own", {bowTie(0)}, 2},
      {"bow tie beside a bar", {bowTie(0), Plain(RectOutline(100, 0, 160, 40))}, 3},
      {"bow tie with a lobe over a bar", {bowTie(0), Plain(RectOutline(50, 10, 90, 30))}, 2},
      {"bow tie across a bar at its crossing", {bowTie(0), Plain(RectOutline(0, 15, 60, 25))}, 1},
      {"bow tie under even-odd beside a bar",
       {EvenOdd({PolygonOutline({{0, 0}, {60, 40}, {60, 0}, {0, 40}})}), Plain(RectOutline(-50, 0, -10, 40))}, 3},
      {"lopsided bow tie beside a bar",
       {Plain(PolygonOutline({{0, 0}, {90, 60}, {90, 0}, {0, 30}})), Plain(RectOutline(120, 0, 160, 40))}, 3},
      {"bow tie crossing where a square's corner is", {bowTie(0), Plain(RectOutline(30, 20, 50, 30))}, 2},
      {"figure eight beside a bar", {Plain(FigureEight(-40, 40, 60, 1)), Plain(RectOutline(60, -10, 100, 10))}, 3},
      {"lopsided figure eight", {Plain(FigureEight(-30, 60, 40, 2))}, 2},
      {"figure eight under even-odd with a bar over its crossing",
       {EvenOdd({FigureEight(-40, 40, 60, 1)}), Plain(RectOutline(-5, -40, 5, 40))}, 1},
      {"circle with its anchors on a square's corners",
       {Plain(TurnedCircle(50, 50, diagonal, 45)), Plain(RectOutline(0, 0, 100, 100))}, 1},
      {"circle inscribed in a square", {Plain(CircleOutline(50, 50, 50)), Plain(RectOutline(0, 0, 100, 100))}, 1},
      {"circle about a square's corner with anchors on its sides",
       {Plain(CircleOutline(100, 100, 30)), Plain(RectOutline(0, 0, 100, 100))}, 1},
      {"circle touching a square's corner with an anchor", {Plain(CircleOutline(130, 100, 30)), Plain(RectOutline(0, 0, 100, 100))}, 2},
      {"equal circles turning against each other", {Plain(CircleOutline(0, 0, 30)), Plain(CircleOutline(0, 0, 30, true))}, 1},
      {"squares sharing an edge, one turning the other way",
       {Plain(RectOutline(0, 0, 10, 10)), Plain(Reversed(RectOutline(10, 0, 20, 10)))}, 1},
      {"three squares sharing edges in an L",
       {Plain(RectOutline(0, 0, 10, 10)), Plain(RectOutline(10, 0, 20, 10)), Plain(RectOutline(0, 10, 10, 20))}, 1},
      {"four squares round a square hole",
       {Plain(RectOutline(0, 0, 30, 10)), Plain(RectOutline(20, 0, 30, 30)), Plain(RectOutline(0, 20, 30, 30)),
        Plain(RectOutline(0, 0, 10, 30))}, 2},
      {"a triangle's tip on a square's side", {Plain(PolygonOutline({{10, 10}, {20, 30}, {0, 30}})), Plain(RectOutline(0, 0, 20, 10))}, 2},
      {"a square with a spike of no area", {Plain(PolygonOutline({{0, 0}, {50, 0}, {50, 50}, {0, 50}, {0, 25}, {-30, 25}, {0, 25}}))}, 1},
      {"self-crossing even-odd path ending in a zero-length line", {EvenOdd({FuzzerPath(0)})}, -1},
      {"self-crossing even-odd path whose last line is 1e-7 pt long", {EvenOdd({FuzzerPath(1e-7)})}, -1},
      {"self-crossing nonzero path whose last line is 1e-7 pt long", {NonZero({FuzzerPath(1e-7)})}, -1},
      {"bow tie whose crossing is 1e-7 pt from an anchor",
       {EvenOdd({PolygonOutline({{0, 0}, {60, 40}, {60, 0}, {30, 20 + 1e-7}, {0, 40}})})}, -1},
      {"a cubic crossing itself into a loop that turns the other way, from a hair off the grid",
       {NonZero({{{{1e-7, -63.5}, {1e-7, -63.5}, {-31.5, 25}, false}, {{-64, -64}, {54.5, -64}, {-64, -64}, false}}})}, -1},
      {"a spike down a line and back up it 1e-7 pt apart, then out to a triangle",
       {EvenOdd({PolygonOutline({{-64, 42}, {-63.9999999, -40}, {-64, -1}, {-61, -64}, {-64, -64}})})}, -1},
      {"a cubic looping on itself from a hair off its start, then back along a line as a cubic with its handles on it",
       {EvenOdd({{{{1e-7, 1e-7}, {1e-7, 1e-7}, {2e-7, -60.5}, false},
                  {{62, -21.5}, {-63.5, -32}, {-21.5, -21.5}, false},
                  {{-40.5, -21.5}, {-21.5, -21.5}, {-16, -64}, false},
                  {{-64, -64}, {-64, -64}, {-64, -64}, true}}})}, 5},
      {"a loop back into a triangle's corner along a cubic whose handles lie on the corner",
       {EvenOdd({{{{-16, -56}, {-16, -56}, {-46, -64}, false},
                  {{-46, -64}, {-31.5, -31.5}, {-46, -64}, false},
                  {{-64, -64}, {-64, -64}, {52.5, 60}, false},
                  {{52.5, 52.5}, {-64, -64}, {-64, -64}, false},
                  {{-64, -64}, {-64, -64}, {-64, -64}, true}}})}, 4},
      {"a loop from an anchor and a lobe about it leaving 1e-7 pt beside it along the same handle",
       {EvenOdd({{{{1e-7, -57.5}, {1e-7, -57.5}, {-60.5, -64}, false},
                  {{2e-7, -57.4999999}, {-64, -64}, {-60.5, -64}, false},
                  {{-64, -64}, {-53, -64}, {-64, -64}, false}}})}, 2},
      {"two shapes leaving one corner along one line 1e-7 pt apart",
       {EvenOdd({{{{-64, -64}, {-64, -64}, {-64, -64}, true},
                  {{-64, -63.9999999}, {-64, -63.9999999}, {-1, -63.9999998}, false},
                  {{29.5, -63.9999998}, {-61.5, -62}, {29.5, -63.9999998}, false}}}),
        EvenOdd({{{{13.5, 13.5}, {13.5, 13.5}, {13.5, 13.5}, false}, {{-64, -64}, {13.5000001, -64}, {-64, -64}, false}}})}, 2},
      {"a triangle whose side runs out and back along a cubic 1e-7 pt apart and out again along a cubic with its handles on its end",
       {NonZero({{{{-58.5, 60}, {-58.5, 60}, {-2.5, -2.5}, false},
                  {{-58.4999999, 60.0000001}, {-58.4999999, 60.0000001}, {-2.5, -2.5}, false},
                  {{-2.5, -2.5}, {-2.5, -2.5}, {-2.5, -2.5}, true},
                  {{-63.5, -64}, {-63.5, -64}, {-63.5, -64}, true},
                  {{-64, -64}, {-64, -64}, {-64, -64}, true},
                  {{-62, -59}, {-62, -59}, {-62, -59}, true}},
                 {{{-62.5, -64}, {-62.5, -64}, {-62.5, -64}, true}, {{-64, -64}, {-64, -64}, {-64, -64}, true}}})}, -1},
      {"a corner on the closing line, leaving a hole that touches the outline there",
       {EvenOdd({{{{-21.5, -21.5}, {-21.5, -21.5}, {-21.5, -61.5}, false},
                  {{48, -31}, {17.5, -31}, {48, -31}, true},
                  {{-31, -31}, {-31, -31}, {-31, -31}, true},
                  {{0, -53}, {0, -53}, {17.5, 32}, false},
                  {{-64, -64}, {32, 52.5}, {-64, -64}, false}}})}, 3},
      {"a side run out and back along a cubic 1e-7 pt apart and again along a line, with the loops of another outline",
       {EvenOdd({{{{-31.5, -1}, {-31.5, -1}, {-29, -64}, false},
                  {{-31.4999999, -0.9999999}, {-31.4999999, -0.9999999}, {-31.4999999, -0.9999999}, true},
                  {{-29, -64}, {-29, -64}, {-29, -64}, true},
                  {{-38, -28.5}, {-38, -28.5}, {-8.5, -64}, false},
                  {{-37.9999999, 31}, {-37.9999999, -28.4999999}, {-44.5, 25.5}, false},
                  {{0, -25}, {-40.5, -64}, {0, -25}, false}},
                 {{{-38, -28.5}, {-38, -28.5}, {-9.5, -39.5}, false},
                  {{-13.5, -3}, {-39, -31}, {-13.5, -7}, false},
                  {{-7, -5}, {-30.5, -5.5}, {-25, -64}, false},
                  {{-64, -64}, {-64, -64}, {-64, -64}, true}}})}, -1},
      {"an even-odd shape of hair-thin spikes that Clipper makes simple as a polygon overlapping itself",
       {EvenOdd({{{{50.46875, 74.8125}, {50.46875, 74.8125}, {-76, -76}, false},
                  {{50.46875011875, 74.81250011875}, {-76, -76}, {50.468750237500004, -76}, false},
                  {{-76, -76}, {-76, -76}, {-76, -76}, true},
                  {{-75.99999988125, -75.99999988125}, {-75.99999988125, -75.99999988125}, {-76, -76}, false},
                  {{-75.9999997625, -76}, {-76, -76}, {-75.9999997625, -76}, false}},
                 {{{-49.28125, -73.03125}, {-49.28125, -73.03125}, {-76, -73.03124988125}, false},
                  {{-49.28124988125, -75.40625}, {-49.28124988125, -73.03124988125}, {-49.28124988125, -75.40625}, false},
                  {{-76, -76}, {-76, -76}, {-61.15625, -61.15625}, false},
                  {{0, 1.1875}, {-61.15625, 0}, {0, 1.1875}, false}}}),
        NonZero({{{{-35.625, -37.40625}, {-35.625, -37.40625}, {-35.625, -37.40625}, true},
                  {{-40.96875, -66.5}, {-40.96875, -66.5}, {-37.40625, -25.53125}, false},
                  {{-76, -76}, {-76, -66.49999988125}, {-76, -76}, false}}})}, -1},
      {"those spikes unscaled, crossed by a second even-odd shape: Clipper turns their strictly simple polygons the wrong way",
       {EvenOdd({{{{42.5, 63}, {42.5, 63}, {-64, -64}, false},
                  {{42.5000001, 63.0000001}, {-64, -64}, {42.5000002, -64}, false},
                  {{-64, -64}, {-64, -64}, {-64, -64}, true},
                  {{-63.9999999, -63.9999999}, {-63.9999999, -63.9999999}, {-64, -64}, false},
                  {{-63.9999998, -64}, {-64, -64}, {-63.9999998, -64}, false}},
                 {{{-41.5, -61.5}, {-41.5, -61.5}, {-64, -61.4999999}, false},
                  {{-41.4999999, -63.5}, {-41.4999999, -61.4999999}, {-41.4999999, -63.5}, false},
                  {{-64, -64}, {-64, -64}, {-51.5, -51.5}, false},
                  {{-22.5, -22.5}, {-51.5, 0}, {-22.5, -22.5}, false}}}),
        EvenOdd({{{{-22.5, -22.5}, {-22.5, -22.5}, {-22.5, -22.5}, true},
                  {{1, -64}, {-22.5, 0}, {-30, -31.5}, false},
                  {{-34.5, 30.5}, {-30, -64}, {30.5, -56}, false},
                  {{-21.5, -64}, {-31.5, -31.5}, {-64, -64}, false},
                  {{-64, -64}, {-64, -64}, {-64, -64}, true}}})}, -1},
      {"spikes crossing spikes whose even-odd reading Clipper gives back as a polygon overlapping itself",
       {EvenOdd({{{{46.5, 63}, {46.5, 63}, {-64, -64}, false},
          {{46.5000001, 63.0000001}, {-64, -64}, {-62, 63.0000002}, false},
          {{-22.5, -22.5}, {46.5000002, -22.5}, {-22.5, -22.5}, false},
          {{-64, -64}, {-22.5, -22.5}, {-63.9999999, -63.9999999}, false},
          {{-4, -20}, {-63.9999999, -33.5}, {-22.5, -64}, false},
          {{-64, -64}, {-22.5, -22.5}, {-64, -64}, false}},
         {{{-22.5, 1e-7}, {-22.5, 1e-7}, {-22.4999999, -62}, false},
          {{-13.5, -8.5}, {-4, -3.5}, {-41.5, -61.5}, false},
          {{-3.5, -13.5}, {59.5, -57.5}, {-9.5, -41.5}, false},
          {{-57.5, -64}, {-61.5, 59.5}, {-57.4999999, -63.9999999}, false},
          {{47.5, 47.5}, {47.5, 47.5}, {47.5, 47.5}, true}}}),
         EvenOdd({{{{47.5, 1e-7}, {47.5, 1e-7}, {47.5, 1e-7}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true}}}),
         NonZero({{{{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true}}})}, -1},
      {"spikes crossing spikes whose strictly simple even-odd reading Clipper turns inside out, over a nonzero shape it would take out",
       {EvenOdd({{{{-55.5, -47}, {-55.5, -47}, {-55.5, -47}, true},
                  {{-55.4999999, -46.9999999}, {-55.4999999, -46.9999999}, {-55.4999999, -46.9999999}, true},
                  {{-64, -64}, {-64, -64}, {-63.9999999, -63.9999999}, false},
                  {{-40.5, -63.9999999}, {-63.9999999, -63.9999999}, {-40.4999999, 62}, false},
                  {{-64, -63.9999998}, {-63, -64}, {-64, -63.9999997}, false},
                  {{62, -63}, {-63.9999999, -63.9999997}, {-43, -17.5}, false},
                  {{-44, -64}, {62.0000001, -62.9999999}, {-44, -64}, false}},
                 {{{-64, -64}, {-63.9999998, -63.9999997}, {-64, -63.9999999}, false},
                  {{62, -63}, {-63.9999999, -63.9999999}, {-43, -17.5}, false},
                  {{-44, -64}, {62.0000001, -62.9999999}, {-44, -64}, false},
                  {{-64, -63.9999999}, {-64, -63.9999999}, {-63.9999999, -63.9999998}, false},
                  {{-63.9999999, -63.9999998}, {-63.9999999, -63.9999998}, {62, -63}, false}}}),
        NonZero({{{{-60.5, 1e-7}, {-60.5, 1e-7}, {-60.4999999, 2e-7}, false},
                  {{-0.5, 2e-7}, {-60.4999999, 2e-7}, {13.5, 3e-7}, false},
                  {{-64, -64}, {-64, -64}, {-64, -64}, true}}})}, -1},
      {"a loop from an anchor back to a hair beside it, crossed by a shape's lobe: its corner there stays on the loop's own meeting",
       {EvenOdd({PolygonOutline({{-64, -64}, {-29, -64}, {-64, -64}, {-64, -64}}),
                 {{{-25, -25}, {-25, -25}, {-13.5, -8.5}, false},
                  {{-24.9999999, -24.9999999}, {-64, -24.9999999}, {-24.9999999, -24.9999999}, false},
                  {{-31.5, -44.5}, {-31.5, -44.5}, {-40.5, -64}, false},
                  {{-38, -28.5}, {0, -25}, {-8.5, -9.5}, false},
                  {{-3.5, -3.5}, {-39.5, -39}, {-3.5, -3.5}, false},
                  {{-3.5, -35}, {-3.5, -3.5}, {-3.5, -3.5}, false},
                  {{-3.5, -3.5}, {-3.5, -3.5}, {-3.5, -3.5}, true}}}),
        EvenOdd({{{{-64, -64}, {-64, -64}, {-64, -64}, true},
                  {{-64, -3.5}, {-64, -3.5}, {-3.5, -3.5}, false},
                  {{-13.5, -3}, {-3.5, -31}, {-13.5, -3}, false}}})}, -1},
      {"a spike out and back to a tip of cubics a hair long each, then on along a cubic: the runs on either side of the tip stay apart",
       {NonZero({{{{-58.5, 60}, {-58.5, 60}, {-2.5, -2.5}, false},
                  {{-58.4999999, 60.0000001}, {-58.4999999, 60.0000001}, {-58.4999998, -53.5}, false},
                  {{-58.4999998, 60.0000002}, {-58.4999998, 60.0000002}, {-18.5, 60.0000003}, false},
                  {{-58.4999997, 60.0000003}, {-58.4999997, 60.0000003}, {-58.4999996, 60.0000004}, false},
                  {{-58.4999996, 60.0000004}, {-58.4999996, 60.0000004}, {-58.4999995, -42.5}, false},
                  {{-59, -59}, {25, -31.5}, {-59, -59}, false},
                  {{-64, -64}, {-64, -64}, {-64, -64}, true}}})}, -1},
      {"300 random circles", RandomCircles(300, 400, 5, 25), -1},
      // Crowds over one another, more than a tile holds: united in runs of neighbours.
      {"60 circles of radius 50 about centres in a square of 40 pt", RandomCircles(60, 40, 50, 50), 1},
      {"20 rings of radius 60 about centres in a square of 10 pt, their holes meeting", RandomCircles(20, 10, 60, 60, true), 2},
      {"a loop from an anchor on a line and back by two hair-long lines the line crosses, scaled by 8: a corner's run goes on across more than half its outline",
       {EvenOdd({{{{-4, 8e-07}, {-4, 8e-07}, {-3.9999992, 1.6e-06}, false},
                  {{-508, -348}, {-3.9999992, 1.6e-06}, {-508, -348}, false},
                  {{-507.9999992, 380}, {-507.9999992, 380}, {-507.9999984, 380.0000008}, false},
                  {{-507.9999984, 380.0000008}, {-507.9999984, 380.0000008}, {-140, -352}, false},
                  {{-296, -296}, {-507.9999976, 380.0000016}, {-296, -296}, false},
                  {{-296, -296}, {-296, -296}, {-296, -296}, true}},
                 {{{-508, 8e-07}, {-508, 8e-07}, {-507.9999992, -228}, false},
                  {{-507.9999992, 1.6e-06}, {-4, 1.6e-06}, {-507.9999992, 1.6e-06}, false},
                  {{-507.9999984, 2.4e-06}, {-507.9999984, 2.4e-06}, {-507.9999984, 2.4e-06}, true}}}),
        EvenOdd({{{{-160, -352}, {-160, -352}, {-159.9999992, -351.9999992}, false},
                  {{-328, -16}, {-159.9999992, -351.9999992}, {-327.9999992, -15.9999992}, false},
                  {{-327.9999992, -16}, {-327.9999992, -15.9999992}, {-327.9999992, -16}, false},
                  {{-16, -324}, {-16, -324}, {-16, -324}, true},
                  {{-16, -16}, {-16, -16}, {-16, -16}, true},
                  {{-16, -16}, {-16, -16}, {-16, -16}, true}}})}, -1},
      {"a cubic from an anchor back to a hair beside it, leaving along another outline's cubic from the same anchor: the corner there looks along a lens only beside its own curves",
       {EvenOdd({{{{-27, -63}, {-27, -63}, {-27, -63}, true},
                  {{-64, -64}, {-64, -64}, {-64, 27.5}, false},
                  {{27.5, -36.5}, {27.5, 27.5}, {27.5, -36.5}, false}},
                 {{{27.5, 27.5}, {27.5, 27.5}, {45, 27.5}, false},
                  {{27.5000001, -60.5}, {27.5000001, 27.5000001}, {27.5000001, -60.5}, false},
                  {{-64, -64}, {-64, -64}, {27.5, 27.5}, false},
                  {{-63.9999999, -63.9999999}, {27.5, -63.9999999}, {-64, 27.5}, false},
                  {{27.5, 27.5}, {27.5, 27.5}, {27.5, 27.5}, true},
                  {{27.5, 45}, {27.5, 45}, {27.5, 45}, true}}})}, -1},
      // Clipper took the outer outline of the whole union for a hole and turned it the wrong way.
      {"spikes along one another to a shape's lowest point: the union's outer outline turned the wrong way",
       {NonZero({{{{{-58.5, -64}, {-58.5, -64}, {-2.5, -2.5}, false},
          {{-58.4999999, -63.9999999}, {-58.4999999, -63.9999999}, {-2.5, -2.5}, false},
          {{-2.5, -2.5}, {-2.5, -2.5}, {-2.5, -2.5}, true},
          {{-2.4999999, -2.4999999}, {-2.4999999, -2.4999999}, {-2.4999999, -2.4999999}, true}}},
         {{{{-2.5, -2.5}, {-2.5, -2.5}, {-2.5, -2.5}, true},
          {{-63.5, -63.5}, {-63.5, -63.5}, {-63.5, -63.5}, true},
          {{-36, -64}, {-36, -64}, {-36, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true}}},
         {{{{-64, 47.5}, {-64, 47.5}, {-64, 47.5}, true},
          {{47.5, -63.5}, {47.5, 47.5}, {47.5, -47.5}, false},
          {{-48, -48}, {-48, -48}, {-48, -48}, true}}}}),
        EvenOdd({{{{{61.5, 1e-07}, {61.5, 1e-07}, {-2.5, -2.5}, false},
          {{-63.5, -2.5}, {-2.5, -64}, {-59, -62.5}, false},
          {{-64, -64}, {-64, -64}, {-64, -64}, true}}},
         dot()}),
        NonZero({dot()})}, -1},
      {"spikes along one another to a shape's lowest point beside a loop: the union's outer outline turned the wrong way",
       {NonZero({{{{{-58.5, -64}, {-58.5, -64}, {-2.5, -2.5}, false},
          {{-58.4999999, -63.9999999}, {-58.4999999, -63.9999999}, {-2.5, -2.5}, false},
          {{-2.5, -2.5}, {-2.5, -2.5}, {-2.5, -2.5}, true},
          {{-59.5, -64}, {-59.5, -64}, {-59.5, -64}, true}}},
         {{{{2, 2}, {2, 2}, {2, 2}, true},
          {{-63.5, -64}, {-63.5, -64}, {-63.5, -64}, true},
          {{-64, -64}, {-64, -64}, {-2.5, -59}, false},
          {{-64, -64}, {-63.5, -64}, {-64, -64}, false},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true}}},
         {{{{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {47.5, 48.5}, false},
          {{47.5, -63.9999999}, {47.5, 47.5}, {47.5, -63.9999999}, false}}}}),
        EvenOdd({{{{{1e-07, 1e-07}, {1e-07, 1e-07}, {47.5, 47.5}, false},
          {{47.5, 47.5}, {47.5, 47.5}, {47.5, -64}, false},
          {{-64, 47.5000001}, {-62, -63.5}, {-2.5, -2.5}, false},
          {{-3, -2.5}, {-64, -63.5}, {-3, -2.5}, false},
          {{-62.5, -64}, {-62.5, -64}, {-62.5, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true}}},
         dot()}),
        NonZero({dot()})}, -1},
      {"an even-odd shape whose polygons cross themselves in hair-thin slivers, crossed by another's spike: Clipper's union of the two turned its outer outline inside out",
       {EvenOdd({{{{-31.5, -1}, {-31.5, -1}, {-29, -64}, false},
                  {{-31.4999999, -0.9999999}, {-31.4999999, -0.9999999}, {-31.4999999, -0.9999999}, true},
                  {{-29, -64}, {-29, -64}, {-29, -64}, true},
                  {{-38, 30.5}, {-38, 30.5}, {-38, 30.5}, true},
                  {{-64, 30.5000001}, {-64, 30.5000001}, {31, -31.5}, false},
                  {{-44.5, 25.5}, {-13.5, -8.5}, {-44.5, 25.5}, false}},
                 PolygonOutline({{-40.5, -62}, {-64, -35}, {-64, -64}}),
                 {{{-64, -64}, {-64, -64}, {-64, -64}, true},
                  {{-38, -28.5}, {-38, -28.5}, {-8.5, 17.5}, false},
                  {{53.5, -9.5}, {32, 32}, {-38.5, -9.4999999}, false},
                  {{-31, 55.5}, {53.5000001, -9.4999999}, {-30.9999999, 7.5}, false},
                  {{-30.9999999, 55.5000001}, {60.5, 55.5000001}, {-30.9999999 + 1e-7, 55.5000002}, false},
                  {{-13.5, -3}, {-30.9999999 + 1e-7, 55.5000002}, {-13.5, -3}, false}}}),
        EvenOdd({{{{11, -7}, {11, -7}, {-7, -5}, false},
                  {{-64, -64}, {-13.5, -11.5}, {-64, -64}, false},
                  {{-64, -64}, {-64, -64}, {-64, -64}, true},
                  {{-64, -64}, {-64, -64}, {-64, -64}, true}},
                 PolygonOutline({{-64, -64}, {-64, -64}, {-64, -64}})})}, -1},
      {"spikes along one another to a hole's lowest point: a hole of the union turned the wrong way",
       {EvenOdd({{{{{42.5, 63}, {42.5, 63}, {-64, 52.5}, false},
          {{-64, -63.5}, {-44, -58.5}, {-2.5, -2.5}, false},
          {{-63.9999999, -63.4999999}, {-63.9999999, -63.4999999}, {-2.5, -2.5}, false},
          {{-2.5, -2.5}, {-2.5, -2.5}, {-2.5, -2.5}, true},
          {{-2.4999999, -2.4999999}, {-2.4999999, -2.4999999}, {-2.5, -2.5}, false},
          {{-2.5, -2.5}, {-64, -63.5}, {-2.5, -2.5}, false}}},
         {{{{-59, -63.5}, {-59, -63.5}, {-59, -63.5}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -62}, {-64, -62}, {-64, -62}, true}}}}),
        EvenOdd({{{{{47.5, -35}, {47.5, -35}, {47.5, -35}, true},
          {{-35, -35}, {-35, -35}, {-35, -35}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-54, -64}, {-54, -64}, {-54, -64}, true},
          {{-59, -62.5}, {-59, -62.5}, {-64, -64}, false},
          {{-58.9999999, -62.4999999}, {-64, -62.4999999}, {-58.9999999, -62.4999999}, false}}}}),
        NonZero({{{{{-64, -22.5}, {-64, -22.5}, {-22.5, -22.5}, false},
          {{1, -64}, {-22.5, 0}, {-30, -31.5}, false},
          {{-64, -64}, {-30, -3}, {-64, -64}, false},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true}}}})}, -1},
      // A step along curves all but parallel at a corner ran the loop to its far end, back at the
      // corner, and the run along the loop went round it the other way, to nothing.
      {"a loop closed a hair off the line before it, crossed by the line after it: its side past that line left out",
       {EvenOdd({{{{{-12, -12}, {-12, -12}, {17.5, -31}, false},
          {{-32, -31}, {48, -11.5}, {-32, -31}, false},
          {{-31, -23}, {-31, -23}, {-31, -23}, true},
          {{-61, -22.9999999}, {-61, -22.9999999}, {57.5, 47.5}, false},
          {{-60.9999999, -22.999999799999998}, {-60.9999999, -22.999999799999998}, {-60.9999998, -22.999999699999996}, false},
          {{-60.9999998, -22.999999699999996}, {-60.9999998, -22.999999699999996}, {-44, 45.5}, false},
          {{-60.9999997, -22.999999599999995}, {39.5, 43.5}, {-60.999999599999995, -22.999999499999994}, false},
          {{45.5, 39.5}, {-43.5, -44}, {45.5, 39.5}, false}}}}),
        EvenOdd({{{{{-25.5, 1e-7}, {-25.5, 1e-7}, {-25.4999999, 2e-7}, false},
          {{50, 51}, {-25.4999999, -44}, {50, 51}, false},
          {{-37.5, 51.0000001}, {-37.5, 51.0000001}, {-37.4999999, -60}, false},
          {{-37.4999999, 51.0000002}, {-53, 51.0000002}, {-37.4999999, 51.0000002}, false},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true}}},
         dot(), dot()})}, -1},
      // A corner's meeting along a lens taken where only one arc hugs the other halfway.
      {"a loop from an anchor back to a hair beside it along another outline's cubic: a corner taken round the loop",
       {EvenOdd({{{{{-21.5, -32}, {-21.5, -32}, {-21.5, -46}, false},
          {{-21.5, -21.5}, {-21.5, -22.5}, {-21.5, -21.5}, false},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-63.5, -3.5}, {-63.5, -3.5}, {-39.5, -37.5}, false},
          {{-61.5, -21.5}, {-39.5, -39.5}, {-3.5, 29}, false},
          {{-61.4999999, -21.4999999}, {-21.5, -21.4999999}, {-61.4999999, -21.4999999}, false}}},
         {{{{-61.5, -21.5}, {-61.5, -21.5}, {-21.5, -21.5}, false},
          {{29, 29}, {29, 29}, {29, 29}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-21.5, -41}, {-21.5, -41}, {-21.5, -41}, true}}},
         {{{{-21.5, -46.5}, {-21.5, -46.5}, {-21.5, -46.5}, true},
          {{48, -23}, {48, -23}, {-64, -64}, false},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true}}}})}, -1},
      {"two cubics to one anchor a hair apart along their ends: a corner taken on past the corners between",
       {EvenOdd({{{{{-31.5, -1}, {-31.5, -1}, {-29, -64}, false},
          {{-31.4999999, -0.9999999}, {-31.4999999, -0.9999999}, {-31.4999999, -0.9999999}, true},
          {{-29, -64}, {-29, -64}, {-8.5, -44.5}, false},
          {{-64, 0}, {25.5, -40.5}, {-64, 0}, false},
          {{-38, -28.5}, {-38, -28.5}, {-7.5, -9.5}, false},
          {{-37.9999999, 0}, {-37.9999999, -28.4999999}, {-37.9999999, 0}, false}}},
         {{{{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-8.5, -9.5}, {-8.5, -9.5}, {-39, -31}, false},
          {{-11.5, -13.5}, {-13.5, -3}, {-11.5, -13.5}, false}}},
         {{{{-63.5, -64}, {-63.5, -64}, {-63.5, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-62, -7}, {-62, -7}, {-62, -7}, true}}}}),
        EvenOdd({{{{{-5.5, -7}, {-5.5, -7}, {-39, -31}, false},
          {{-11.5, -13.5}, {-13.5, -3}, {-13.5, -8.5}, false},
          {{-13.5, -39}, {-9.5, -13.5}, {-3, -39.5}, false},
          {{-7, -5}, {-31, -5.5}, {-25, -64}, false},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true},
          {{-64, -64}, {-64, -64}, {-64, -64}, true}}}})}, -1},
      {"an even-odd shape whose lines cross along a spike, and another's spike: Clipper's union gave back a hole overlapping itself, winding both ways",
       spikeAcrossLines(-37), -1},
      {"the same with the spike's way out longer: the holes of Clipper's union, united again to tell one winding both ways, came back turned inside out too",
       spikeAcrossLines(-53), -1},
      // Outlines put back along a spike's way out and back cross each other a hair apart, and
      // lib2geom's union of them drops the smaller, by less than the flattening along the larger.
      {"a small outline beside a spike run out and back along one cubic: the outline lost where it crosses a large one along the spike",
       {EvenOdd({{{{{1e-7, 62.5}, {1e-7, 62.5}, {2e-7, 62.5 + 1e-7}, false},
          {{-34.5, -4}, {61, -16.5}, {-34.5, -4}, false},
          {{-15.5, -15}, {-15.5, -15}, {-53, -53}, false},
          {{-53, -53}, {-53, -53}, {-53 + 1e-7, -59}, false},
          {{-36.5, -16.5}, {-3, -39.5}, {13, -16.5 + 1e-7}, false},
          {{-15.5, -6.5}, {-14.5, -10}, {-15.5, -6.5}, false}}},
         {{{{-6.5, -16.5}, {-6.5, -16.5}, {-6.5, -16.5}, true},
          {{-35, -64}, {-35, -64}, {-35 + 1e-7, -35}, false},
          {{-32.5, 52.5}, {-61.5, 17.5}, {-32.5, 52.5}, false},
          {{-58.5, -44}, {-58.5, -44}, {12, -64}, false},
          {{-58.5 + 1e-7, -44 + 1e-7}, {-58.5 + 1e-7, -44 + 1e-7}, {-64, -64}, false},
          {{-16.5, -11.5}, {52.5, -44}, {-16.5, -11.5}, false}}}})}, -1},
      // Both shapes come to one anchor along one cubic and leave it along loops that lie along
      // each other near it: the corner between the loops' chords is no lens's, though the cubic
      // both share before the anchor lies along the other shape.
      {"two shapes sharing a cubic into an anchor and leaving along loops all but alike: a corner between the loops taken back across the anchor",
       {EvenOdd({{{{61.5, -64}, {61.5, -64}, {41.5, -64}, false},
          {{2, -53}, {-31, -31}, {25.5, 32}, false},
          {{2.0000001, -52.9999999}, {-47.5, 52.5}, {-64, -52.9999998}, false},
          {{-64, -64}, {2.0000002, -64}, {-64, -64}, false}}}),
        EvenOdd({{{{61.5, -64}, {61.5, -64}, {41.5, -64}, false},
          {{2, -53}, {-31, -31}, {25.5, 32}, false},
          {{-64, -64}, {-47.5, 52.5}, {-64, -64}, false}}})}, -1},
  };
  const sdk::PathfinderOptions options;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const sdk::ArtHandle group = newArt(sdk::kArtGroup);
    for (const Shape& shape : c.shapes) {
      const bool compound = shape.outlines.size() > 1;
      const sdk::ArtHandle top = newArt(compound ? sdk::kArtCompoundPath : sdk::kArtPath, sdk::kPlaceInsideOnBottom, group);
      for (const auto& outline : shape.outlines) {
        const sdk::ArtHandle path = compound ? newArt(sdk::kArtPath, sdk::kPlaceInsideOnBottom, top) : top;
        document().setSegments(path, outline);
        document().setClosed(path, true);
      }
      doc::PathStyle style = document().pathStyle(top);
      style.evenOdd = shape.evenOdd;
      document().setPathStyle(top, style);
    }
    const sdk::ArtHandle layer = document().layerOf(group);
    sdk::ArtHandle arts[] = {group};
    ASSERT_EQ(host::pathfinderSuiteTable().unite(&options, arts, 1), sdk::kNoError);
    const sdk::ArtHandle result = document().firstChild(layer);
    ASSERT_NE(result, group);
    std::vector<sdk::ArtHandle> paths{result};
    if (document().type(result) == doc::ArtType::kCompoundPath) paths = document().children(result);
    std::vector<Polygon> outlines;
    for (const sdk::ArtHandle path : paths) {
      ASSERT_EQ(document().type(path), doc::ArtType::kPath);
      const std::vector<sdk::PathSegment> segments = document().segments(path);
      outlines.push_back(Flattened(segments));
      if (c.outlines < 0) continue;
      for (std::size_t i = 0; i < segments.size(); ++i) {
        const sdk::RealPoint p = CubicAt(segments[i], segments[(i + 1) % segments.size()], 0.5);
        double nearest = INFINITY;
        for (const Shape& shape : c.shapes)
          for (const auto& outline : shape.outlines) nearest = std::min(nearest, DistanceToOutline(p, outline));
        EXPECT_LT(nearest, 1e-6) << "segment " << i;
      }
    }
    const double expected = ExpectedArea(c.shapes);
    EXPECT_NEAR(CoveredArea({outlines}, {false}), expected, 0.5);
    EXPECT_NEAR(CoveredArea({outlines}, {true}), expected, 0.5);
    if (c.outlines >= 0) {
      EXPECT_EQ(paths.size(), std::size_t(c.outlines));
    }
    document().dispose(result);
  }
}

// Unites the shapes (of one outline each, the first `names` named) as one group through the
// pathfinder suite; the outlines of the result, each as its segments.
class UniteGroup : public HostDocumentTest {
 protected:
  std::vector<std::vector<sdk::PathSegment>> unite(const std::vector<Shape>& shapes,
                                                   const std::vector<std::string>& names = {}) {
    const sdk::ArtHandle group = newArt(sdk::kArtGroup);
    for (std::size_t k = 0; k < shapes.size(); ++k) {
      const sdk::ArtHandle path = newArt(sdk::kArtPath, sdk::kPlaceInsideOnBottom, group);
      document().setSegments(path, shapes[k].outlines[0]);
      document().setClosed(path, true);
      if (k < names.size()) document().setName(path, names[k]);
    }
    const sdk::ArtHandle layer = document().layerOf(group);
    const sdk::PathfinderOptions options;
    sdk::ArtHandle arts[] = {group};
    EXPECT_EQ(host::pathfinderSuiteTable().unite(&options, arts, 1), sdk::kNoError);
    std::vector<std::vector<sdk::PathSegment>> out;
    const sdk::ArtHandle result = document().firstChild(layer);
    if (result == nullptr) return out;
    std::vector<sdk::ArtHandle> paths{result};
    if (document().type(result) == doc::ArtType::kCompoundPath) paths = document().children(result);
    for (const sdk::ArtHandle path : paths) out.push_back(document().segments(path));
    document().dispose(result);
    return out;
  }
};

// Shapes far from a group are united on a grid of their own: a circle and a bar across it unite
// into one outline of their own arcs and lines whatever lies far away, and the far shape stays
// whole.
TEST_F(UniteGroup, AFarShapeChangesNoOther) {
  const std::vector<Shape> near{Plain(CircleOutline(0, 0, 30)), Plain(RectOutline(20, -5, 60, 5))};
  const std::vector<std::vector<sdk::PathSegment>> alone = unite(near);
  ASSERT_EQ(alone.size(), 1u);
  for (const double far : {2e15, 1e20, -3e300}) {
    SCOPED_TRACE(far);
    std::vector<Shape> shapes = near;
    shapes.push_back(Plain(RectOutline(far, 0, far + std::fabs(far) * 1e-9, std::fabs(far) * 1e-9)));
    const std::vector<std::vector<sdk::PathSegment>> united = unite(shapes);
    ASSERT_EQ(united.size(), 2u);
    const auto& group = united[0].size() == alone[0].size() ? united[0] : united[1];
    const auto& rect = united[0].size() == alone[0].size() ? united[1] : united[0];
    ASSERT_EQ(group.size(), alone[0].size());
    for (std::size_t k = 0; k < group.size(); ++k) {
      EXPECT_EQ(group[k].p.h, alone[0][k].p.h);
      EXPECT_EQ(group[k].p.v, alone[0][k].p.v);
    }
    EXPECT_EQ(rect.size(), 4u);
  }
  EXPECT_TRUE(app.alerts().log().empty());
}

// A shape whose bounds lie among a huge shape's, where the grid that holds the huge one is coarser
// than the shape, is left out and named in a warning: by its name, or by where it lies.
TEST_F(UniteGroup, AShapeTheGridCannotHoldIsNamed) {
  const std::vector<Shape> shapes{Plain(PolygonOutline({{0, 0}, {1e17, 0}, {0, 1e17}})),
                                  Plain(RectOutline(9e16, 9e16, 9e16 + 100, 9e16 + 100)),
                                  Plain(CircleOutline(8e16, 8e16, 10))};
  const std::vector<std::vector<sdk::PathSegment>> united = unite(shapes, {"", "dot"});
  ASSERT_EQ(united.size(), 1u);
  EXPECT_EQ(united[0].size(), 3u);
  ASSERT_EQ(app.alerts().log().size(), 1u);
  EXPECT_EQ(app.alerts().log()[0].kind, "warning");
  EXPECT_EQ(app.alerts().log()[0].text,
            "The unite left out 2 shapes too small to hold at their places beside the shapes it overlaps: \"dot\", "
            "the path at (8e+16, 8e+16).");
}

// A circle of four quarter arcs about `centre`, the first starting at `turn`.
host::FilledShape ArcCircle(Geom::Point centre, double r, double turn) {
  constexpr double kKappa = 0.5522847498307936;
  const auto at = [&](int k) { return centre + r * Geom::Point::polar(turn + k * std::numbers::pi / 2); };
  const auto along = [&](int k) { return kKappa * r * Geom::Point::polar(turn + (k + 1) * std::numbers::pi / 2); };
  Geom::Path circle(at(0));
  for (int k = 0; k < 4; ++k) circle.appendNew<Geom::CubicBezier>(at(k) + along(k), at(k + 1) - along(k + 1), at(k + 1));
  circle.close(true);
  return {Geom::PathVector(circle), false};
}

// The outer outlines and holes of a union, and their areas.
struct Count {
  int outer = 0, holes = 0;
  double area = 0, holeArea = 0;
};
Count CountOf(const Geom::PathVector& outlines) {
  Count c;
  for (const Geom::Path& path : outlines) {
    double area = 0;
    Geom::Point centre;
    Geom::centroid(path.toPwSb(), centre, area);
    area = -area;  // lib2geom's centroid signs the union's outer outlines negative
    ++(area > 0 ? c.outer : c.holes);
    c.area += area;
    if (area < 0) c.holeArea += area;
  }
  return c;
}

// lib2geom's union of the shapes, pairs united up a tree.
Geom::PathVector Lib2geomUnion(const std::vector<host::FilledShape>& shapes) {
  std::vector<Geom::PathVector> level;
  for (const host::FilledShape& shape : shapes) level.push_back(shape.outlines);
  while (level.size() > 1) {
    std::vector<Geom::PathVector> up;
    for (std::size_t k = 0; k + 1 < level.size(); k += 2) up.push_back(Geom::PathIntersectionGraph(level[k], level[k + 1]).getUnion());
    if (level.size() % 2 != 0) up.push_back(level.back());
    level = std::move(up);
  }
  return level[0];
}

// A shape's polygons packed while they wait for the tiles come back as they were, whatever the
// steps between their points (the longest either way, across Clipper's range, and short ones),
// and are held packed however wide the shape's box.
TEST(UniteKernel, PackedPolygonsComeBackAsTheyWere) {
  namespace unite = host::unite;
  constexpr ClipperLib::cInt kMost = 0x3FFFFFFFFFFFFFFF, kLeast = -kMost;  // Clipper's range
  const ClipperLib::Path far = {{kLeast, kMost}, {kMost, kLeast}, {kMost, kMost}, {kLeast + 1, kMost - 200}};
  const ClipperLib::Path near = {{0, 0}, {63, -64}, {64, -65}, {-8192, 8191}, {1 << 20, -(1 << 20)}};
  unite::ShapePolygons shape{unite::joined(unite::boxOf(far), unite::boxOf(near)), far.size() + near.size(),
                             {{far, unite::boxOf(far)}, {near, unite::boxOf(near)}}, {}};
  shape.pack();
  EXPECT_TRUE(shape.polygons.empty());
  shape.unpack();
  ASSERT_EQ(shape.polygons.size(), 2u);
  EXPECT_EQ(shape.polygons[0].points, far);
  EXPECT_EQ(shape.polygons[1].points, near);
}

// 1,000 random circles at the density of the 300 above: the result has as many outer outlines and
// holes as lib2geom's union of the same circles (holes across a bridge thinner than the flattening
// stay two) and its area, and no outline crosses itself.
TEST(UniteKernel, RandomCirclesHaveTheHolesOfAnIndependentUnion) {
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  const auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return double(state >> 11) / double(std::uint64_t{1} << 53);
  };
  std::vector<host::FilledShape> shapes;
  const double side = 400 * std::sqrt(1000 / 300.0);
  for (int i = 0; i < 1000; ++i) {
    const Geom::Point centre(side * next(), side * next());
    const double r = 5 + 20 * next(), turn = 2 * std::numbers::pi * next();
    shapes.push_back(ArcCircle(centre, r, turn));
  }
  const host::UnitedShapes united = host::uniteShapes(shapes);
  EXPECT_TRUE(united.unheld.empty());
  const Count ours = CountOf(united.outlines), theirs = CountOf(Lib2geomUnion(shapes));
  EXPECT_EQ(ours.outer, theirs.outer);
  EXPECT_EQ(ours.holes, theirs.holes);
  EXPECT_NEAR(ours.area, theirs.area, 1e-6 * std::fabs(theirs.area));
  for (const Geom::Path& path : united.outlines)
    for (std::size_t a = 0; a < path.size(); ++a)
      for (std::size_t b = a + 2; b < path.size(); ++b) {
        if (a == 0 && b + 1 == path.size()) continue;
        if (!path[a].boundsFast().intersects(path[b].boundsFast())) continue;
        EXPECT_TRUE(path[a].intersect(path[b]).empty()) << "an outline crosses itself";
      }
}

// Circles of the random ones whose arcs all but touch about a hole: where two arcs cross at a
// narrow angle their chords cross up to about a point from where they do, or before an anchor the
// arcs cross a hair past. The hole's corners lie where the arcs cross, as lib2geom's do: its area
// is lib2geom's to a hundred-thousandth of a square point, where corners left where the chords
// cross, or moved to the arcs' meeting the other way round, were off by about a thousandth.
TEST(UniteKernel, ArcsAllButTouchingMeetWhereTheyCross) {
  struct Circle {
    double x, y, r, turn;
  };
  const std::vector<std::vector<Circle>> kCases = {
      {{2177.2287048418125, 743.86994508346834, 16.6964074879427, 1.2758997457597192},
       {2189.9948363883664, 780.80111996189135, 23.119770097637083, 2.3596717464677055},
       {2166.1181220759113, 759.9005073711171, 8.8731221909993643, 2.0838745626281563}},
  };
  for (const std::vector<Circle>& circles : kCases) {
    SCOPED_TRACE(testing::Message() << "the circle about (" << circles[0].x << ", " << circles[0].y << ")");
    std::vector<host::FilledShape> shapes;
    for (const Circle& c : circles) shapes.push_back(ArcCircle(Geom::Point(c.x, c.y), c.r, c.turn));
    const Count ours = CountOf(host::uniteShapes(shapes).outlines), theirs = CountOf(Lib2geomUnion(shapes));
    EXPECT_EQ(ours.outer, theirs.outer);
    EXPECT_EQ(ours.holes, theirs.holes);
    EXPECT_NEAR(ours.holeArea, theirs.holeArea, 1e-5);
  }
}

// A curve that runs back along its closing line (its handles on its end, then two lines of no
// length), under even-odd, beside two shapes of one point: its flattened sliver is put back as
// outlines that lie on each other, where lib2geom's union finds no graph. The unite keeps them as
// they are and covers what the shapes cover.
TEST(UniteKernel, OutlinesLibGeomCannotJoinAreKept) {
  const Geom::Point end(-64, -64);
  Geom::Path sliver(Geom::Point(-41.5, 39));
  sliver.appendNew<Geom::CubicBezier>(end, end, end);
  sliver.appendNew<Geom::LineSegment>(end);
  sliver.appendNew<Geom::LineSegment>(end);
  sliver.close(true);
  Geom::Path point(end);
  point.appendNew<Geom::LineSegment>(end);
  point.appendNew<Geom::LineSegment>(end);
  point.close(true);
  const std::vector<host::FilledShape> shapes{{Geom::PathVector(sliver), true}, {Geom::PathVector(point), false},
                                              {Geom::PathVector(point), false}};
  const host::UnitedShapes united = host::uniteShapes(shapes);
  double area = 0;
  for (const Geom::Path& path : united.outlines) {
    double a = 0;
    Geom::Point centre;
    Geom::centroid(path.toPwSb(), centre, a);
    area += a;
  }
  EXPECT_NEAR(area, 0, 1e-3);
}

// An even-odd triangle (its curved side crossing its last line into a small lobe) crossed by a
// spike out along a cubic whose handles lie on its end and back along a line, a line of no length
// between (a document's path drops such a line). The spike covers nothing, but its two sides
// flatten a hair apart into slivers: those are no outlines, the pieces they part the triangle into
// cover it, and outlines that only touch along the spike stay apart, where lib2geom's union of a
// sliver and a piece lost the piece.
TEST(UniteKernel, ASpikeAlongACubicAcrossAShapeCoversNothing) {
  Geom::Path triangle(Geom::Point(-31.5, -42));
  triangle.appendNew<Geom::LineSegment>(Geom::Point(-30, -64));
  triangle.appendNew<Geom::CubicBezier>(Geom::Point(-64, -56), Geom::Point(-31.5, -31.5), Geom::Point(-46, -39));
  triangle.close(true);
  const Geom::Point end(-64, -64);
  Geom::Path spike(Geom::Point(-18.5, -34.5));
  spike.appendNew<Geom::CubicBezier>(end, end, end);
  spike.appendNew<Geom::LineSegment>(end);
  spike.close(true);
  Geom::PathVector outlines(triangle);
  outlines.push_back(spike);
  const host::UnitedShapes united = host::uniteShapes({{outlines, true}});
  // The same outlines as a document's, measured apart from the union.
  const double expected = ExpectedArea({EvenOdd({{{{-31.5, -42}, {-31.5, -42}, {-31.5, -42}, true},
                                                  {{-30, -64}, {-30, -64}, {-64, -56}, false},
                                                  {{-46, -39}, {-31.5, -31.5}, {-46, -39}, false}},
                                                 {{{-18.5, -34.5}, {-18.5, -34.5}, {-64, -64}, false},
                                                  {{-64, -64}, {-64, -64}, {-64, -64}, true}}})});
  double area = 0;
  for (const Geom::Path& path : united.outlines) {
    double a = 0;
    Geom::Point centre;
    Geom::centroid(path.toPwSb(), centre, a);
    EXPECT_GT(std::fabs(a), 1e-3) << "an outline of no area";
    area += a;
  }
  EXPECT_NEAR(std::fabs(area), expected, 0.5);
  EXPECT_EQ(united.outlines.size(), 3u);
}

// A cubic out along a line and back along it (its handles at its start, one far along the line),
// under even-odd, crossed near its tip by a curve of another shape: the union's corner there lies
// on both passes of the cubic. Refined on the other pass, the run along the cubic turned round to
// nothing, and the other shape's curve was drawn to the tip, leaving uncovered a point about 1 pt
// from every curve that the second shape covers.
TEST(UniteKernel, ARunAlongACurveBackAlongItselfKeepsItsWay) {
  const auto at = [](double x, double y) { return Geom::Point(x, y) * (35.0 / 32); };
  Geom::Path spike(at(-11.5, -12));
  spike.appendNew<Geom::LineSegment>(at(57, -42.5));
  spike.appendNew<Geom::CubicBezier>(at(-47.5, -40), at(57.0000001, -42.4999999), at(57.0000001, -42.4999999));
  spike.appendNew<Geom::CubicBezier>(at(57.0000002, -42.4999998), at(57.0000002, -42.4999998), at(47.5, -42.4999998));
  const Geom::Point hair = at(47.5000001, -42.4999997);
  spike.appendNew<Geom::CubicBezier>(hair, hair, hair);
  spike.close(true);
  Geom::Path crossing(at(1e-7, 1e-7));
  crossing.appendNew<Geom::LineSegment>(at(-44, -40));
  crossing.appendNew<Geom::LineSegment>(at(-43.9999999, -39.9999999));
  for (const double d : {-43.9999998, -43.9999997}) crossing.appendNew<Geom::CubicBezier>(at(d, d + 4), at(d, d + 4), at(d, d + 4));
  const Geom::Point last = at(-43.9999996, -39.9999996);
  crossing.appendNew<Geom::CubicBezier>(last, last, at(-43.9999996, -44));
  crossing.appendNew<Geom::LineSegment>(at(51, 51));
  crossing.appendNew<Geom::CubicBezier>(at(51.0000001, 51.0000001), at(51.0000001, -60), at(-53, -64));
  crossing.close(true);
  Geom::Path corner(at(-64, -64));
  corner.appendNew<Geom::LineSegment>(at(-64, -64));
  corner.appendNew<Geom::LineSegment>(at(-64, -64));
  corner.close(true);
  Geom::PathVector second(crossing);
  second.push_back(corner);
  const host::UnitedShapes united = host::uniteShapes({{Geom::PathVector(spike), true}, {second, true}});
  EXPECT_NE(united.outlines.winding(at(10, -42)), 0);
}

// A closed outline from `from` through curves given as their points: a line's end, or a cubic's
// two handles and end.
Geom::Path OutlineThrough(Geom::Point from, std::initializer_list<std::vector<Geom::Point>> curves) {
  Geom::Path path(from);
  for (const std::vector<Geom::Point>& c : curves)
    if (c.size() == 1)
      path.appendNew<Geom::LineSegment>(c[0]);
    else
      path.appendNew<Geom::CubicBezier>(c[0], c[1], c[2]);
  path.close(true);
  return path;
}

// A spike out along a cubic to a tip drawn three times (two lines of no length there, which a
// document's path drops) and back along its closing line, a cubic of another outline crossing at
// the tip. The corner there is refined on the curves beside the corner's own: taken at the start of
// the closing line, across the lines of no length, the run along the spike went the other way
// round its outline and left uncovered a point the shapes cover.
TEST(UniteKernel, ACornerAtATipDrawnOverAndOverKeepsToTheCurvesBeside) {
  const Geom::Point tip(19, 19), corner(-64, -64), far(47.5, 47.5);
  Geom::PathVector first;
  first.push_back(OutlineThrough(Geom::Point(-58.5, -64), {{Geom::Point(-25.5, -2.5), tip, tip}, {tip}, {tip}}));
  first.push_back(OutlineThrough(Geom::Point(-2.5, 1e-7), {{Geom::Point(-2.5 + 1e-7, 1.5), Geom::Point(-2.5, -2.5), Geom::Point(-2.5, -2.5)},
                                                            {corner}, {corner}, {corner}, {corner}}));
  first.push_back(OutlineThrough(corner, {{far, far, far}, {far, Geom::Point(47.5, -64), corner}, {Geom::Point(-63.5, -55), corner, corner}}));
  Geom::PathVector second;
  second.push_back(OutlineThrough(corner, {{far, far, Geom::Point(47.5, -64)}, {Geom::Point(-63.5, -64)}, {corner}}));
  second.push_back(OutlineThrough(corner, {{Geom::Point(-64, -63)}, {corner, corner, corner}}));
  const host::UnitedShapes united = host::uniteShapes({{first, false}, {second, false}});
  EXPECT_NE(united.outlines.winding(Geom::Point(-42, -38)), 0);
}

// A cubic looping out of a corner and back to it, and another shape's cubic ending at that corner
// along the loop's end (with a line of no length after it, which a document's path drops): at the
// corner of the hole between them the meeting was taken a whole loop away along a lens no arc
// bounds, and the hole drawn round the loop left uncovered a point the shapes cover.
TEST(UniteKernel, ACornerBesideALoopFromItsAnchorKeepsToTheLoopsEnd) {
  const Geom::Point corner(-64, -64), top(12.5, 12.5);
  const Geom::PathVector triangle(OutlineThrough(Geom::Point(-44, -58.5), {{Geom::Point(-64, -40.5)}, {corner}}));
  Geom::PathVector looped;
  looped.push_back(OutlineThrough(Geom::Point(-59, -2.5), {{Geom::Point(-3, -2.5), top, top},
                                                           {top, top, corner},
                                                           {Geom::Point(-64, -2.5), Geom::Point(-37, -64), corner},
                                                           {Geom::Point(60, -59)},
                                                           {Geom::Point(-2.5, 58), Geom::Point(-2.5, -3), Geom::Point(-2.5, 12.5)},
                                                           {top, top, top}}));
  looped.push_back(OutlineThrough(Geom::Point(12.5, -64), {{Geom::Point(-64, -2.5), Geom::Point(-37.5, -64), corner}, {corner}}));
  const Geom::PathVector dot(OutlineThrough(corner, {{corner}, {corner}}));
  const host::UnitedShapes united = host::uniteShapes({{triangle, false}, {looped, false}, {dot, false}});
  EXPECT_NE(united.outlines.winding(Geom::Point(-62, -58)) % 2, 0);
}

// Shapes found by the fuzz target, under even-odd, united as they come, scaled by 2^-8 (half a
// point across), 2^19 and 2^20 and moved far off the origin: the union covers the same area,
// scaled, wherever it lies. At 2^-8 the flattening was coarser than the shapes' hair-thin parts and
// holes: a hole touching the outline at a corner was filled, a spike's triangle grown. At 2^19 a
// loop of three cubics a hair long each, finer than the grid there, came back as a second copy of
// the whole outline it lies on.
TEST(UniteKernel, TheUnionCoversTheSameAtEveryScaleAndPlace) {
  Geom::Path corner(Geom::Point(-21.5, -21.5));
  corner.appendNew<Geom::CubicBezier>(Geom::Point(-21.5, -61.5), Geom::Point(17.5, -31), Geom::Point(48, -31));
  corner.appendNew<Geom::LineSegment>(Geom::Point(-31, -31));
  corner.appendNew<Geom::LineSegment>(Geom::Point(0, -53));
  corner.appendNew<Geom::CubicBezier>(Geom::Point(17.5, 32), Geom::Point(32, 52.5), Geom::Point(-64, -64));
  corner.close(true);
  Geom::Path spike(Geom::Point(-64, 42));
  for (const Geom::Point p : {Geom::Point(-63.9999999, -40), Geom::Point(-64, -1), Geom::Point(-61, -64), Geom::Point(-64, -64)})
    spike.appendNew<Geom::LineSegment>(p);
  spike.close(true);
  // Each hair is 1e-7 pt on from the point before, as the fuzz target moves a coordinate.
  const auto hair = [](double from, int hairs) {
    for (int k = 0; k < hairs; ++k) from += 1e-7;
    return Geom::Point(from, from);
  };
  Geom::Path loop(Geom::Point(-64, -64));
  loop.appendNew<Geom::LineSegment>(Geom::Point(-64, -64));
  loop.appendNew<Geom::CubicBezier>(Geom::Point(-63.9999999, -1), Geom::Point(-63.9999999, -61.5), Geom::Point(-62, 29.5));
  loop.appendNew<Geom::CubicBezier>(Geom::Point(-64, -64), Geom::Point(-64, 29.5000001), Geom::Point(13.5, 13.5));
  loop.appendNew<Geom::CubicBezier>(Geom::Point(-35, 13.5), Geom::Point(-47.5, -40), hair(13.5, 1));
  for (const int hairs : {2, 3}) loop.appendNew<Geom::CubicBezier>(hair(13.5, hairs), hair(13.5, hairs), hair(13.5, hairs));
  loop.appendNew<Geom::CubicBezier>(hair(13.5, 4), hair(13.5, 4), Geom::Point(-43.5, -44));
  loop.close(true);
  const auto area = [](const host::UnitedShapes& united) {
    double sum = 0;
    for (const Geom::Path& path : united.outlines) sum += host::unite::signedArea(path) / 2;
    return sum;
  };
  for (const Geom::Path& path : {corner, spike, loop}) {
    const double given = area(host::uniteShapes({{Geom::PathVector(path), true}}));
    for (const int power : {-8, 19, 20})
      for (const Geom::Point move : {Geom::Point(0, 0), Geom::Point(12500, -12500), Geom::Point(-3e5, 3e5)}) {
        SCOPED_TRACE(testing::Message() << "2^" << power << " at (" << move.x() << ", " << move.y() << ")");
        const double scale = std::ldexp(1.0, power);
        const host::UnitedShapes united =
            host::uniteShapes({{Geom::PathVector(path) * (Geom::Scale(scale) * Geom::Translate(move)), true}});
        EXPECT_NEAR(area(united) / (scale * scale), given, 1e-6 * given);
      }
  }
}

// Two shapes along a hair-thin spike, far off and large, crowd over each other: Clipper's union of
// their run gave an outer outline back as a hole that no outer outline holds, so that the union
// lost what the two covered there. A table row cannot show it: at this size its area is measured
// no finer than some points.
TEST(UniteKernel, ARunOfCrowdingShapesKeepsAnOuterOutlineClipperTookForAHole) {
  // Each hair is 1e-7 pt on from the coordinate before, as the fuzz target moves a coordinate.
  const auto on = [](double from, int hairs) {
    for (int k = 0; k < hairs; ++k) from += 1e-7;
    return from;
  };
  Geom::Path s0o0(Geom::Point(-44, -64));
  s0o0.appendNew<Geom::CubicBezier>(Geom::Point(-2.5, -2.5), Geom::Point(on(-44, 1), on(-64, 1)), Geom::Point(on(-44, 1), on(-64, 1)));
  s0o0.appendNew<Geom::CubicBezier>(Geom::Point(-2.5, -2.5), Geom::Point(-2.5, -59), Geom::Point(on(-44, 2), on(-64, 2)));
  s0o0.appendNew<Geom::CubicBezier>(Geom::Point(-2.5, -2.5), Geom::Point(on(-44, 3), on(-64, 3)), Geom::Point(on(-44, 3), on(-64, 3)));
  s0o0.close(true);
  Geom::Path s0o1(Geom::Point(-64, -64));
  s0o1.appendNew<Geom::LineSegment>(Geom::Point(-64, -64));
  s0o1.appendNew<Geom::CubicBezier>(Geom::Point(-64, -63.5), Geom::Point(10, -29.5), Geom::Point(-29.5, -28.5));
  s0o1.close(true);
  Geom::Path s0o2(Geom::Point(29, 29));
  s0o2.appendNew<Geom::LineSegment>(Geom::Point(29, 29));
  s0o2.appendNew<Geom::LineSegment>(Geom::Point(29, 29));
  s0o2.close(true);
  Geom::Path s1o0(Geom::Point(29, 29));
  s1o0.appendNew<Geom::LineSegment>(Geom::Point(29, -60.5));
  s1o0.appendNew<Geom::LineSegment>(Geom::Point(-64, -63));
  s1o0.close(true);
  Geom::Path s2o0(Geom::Point(-64, -64));
  s2o0.appendNew<Geom::LineSegment>(Geom::Point(on(-64, 1), on(-64, 1)));
  s2o0.appendNew<Geom::CubicBezier>(Geom::Point(on(-64, 2), on(-64, 2)), Geom::Point(-64, -9.5), Geom::Point(-6, 11));
  s2o0.close(true);
  Geom::PathVector first;
  for (const Geom::Path& path : {s0o0, s0o1, s0o2}) first.push_back(path);
  std::vector<host::FilledShape> shapes{{first, true}, {Geom::PathVector(s1o0), false}, {Geom::PathVector(s2o0), false}};
  const Geom::Affine move = Geom::Scale(64) * Geom::Translate(12500, -12500);
  for (host::FilledShape& shape : shapes) shape.outlines *= move;
  const host::UnitedShapes united = host::uniteShapes(shapes);
  const int winding = united.outlines.winding(Geom::Point(-42, -62) * move);
  EXPECT_NE(winding, 0);
  EXPECT_NE(winding % 2, 0);
}

// Lines of two even-odd shapes meeting where a spike runs back, 2^14 times as large and far off:
// Clipper gave their union back as one outer outline overlapping itself over a triangle no shape
// covers, which it then covered twice under nonzero.
TEST(UniteKernel, AnOuterOutlineClipperGaveBackOverlappingItselfCoversNothingTwice) {
  Geom::Path first(Geom::Point(42.5, -21.5));
  first.appendNew<Geom::CubicBezier>(Geom::Point(-21.5, -61.5), Geom::Point(17.5, -31), Geom::Point(-31, -31));
  first.appendNew<Geom::LineSegment>(Geom::Point(-31, -31));
  first.appendNew<Geom::CubicBezier>(Geom::Point(-53, 17.5), Geom::Point(32, -31), Geom::Point(-64, -53));
  for (const Geom::Point p : {Geom::Point(30, 30), Geom::Point(30, 30), Geom::Point(30, 15.5)}) first.appendNew<Geom::LineSegment>(p);
  first.close(true);
  Geom::Path second(Geom::Point(-46.5, 61.5));
  second.appendNew<Geom::CubicBezier>(Geom::Point(-21.5, -61.5), Geom::Point(17.5, -31), Geom::Point(-31, -31));
  second.appendNew<Geom::LineSegment>(Geom::Point(-64, -64));
  second.close(true);
  // A hair is 1e-7 pt on from the coordinate before, as the fuzz target moves a coordinate.
  const Geom::Point hair(48 + 1e-7, -53 + 1e-7);
  Geom::Path third(Geom::Point(48, -53));
  third.appendNew<Geom::CubicBezier>(Geom::Point(-49, 30), hair, hair);
  third.appendNew<Geom::CubicBezier>(Geom::Point(30, 30), Geom::Point(30, 30), Geom::Point(30, 30));
  for (const Geom::Point p : {Geom::Point(30, 15.5), Geom::Point(-46.5, 61.5), Geom::Point(30, 30), Geom::Point(61.5, 30), Geom::Point(30, 30)})
    third.appendNew<Geom::LineSegment>(p);
  third.close(true);
  std::vector<host::FilledShape> shapes{{Geom::PathVector(first), true}, {Geom::PathVector(second), false}, {Geom::PathVector(third), true}};
  const Geom::Affine move = Geom::Scale(16384) * Geom::Translate(-3e5, 3e5);
  for (host::FilledShape& shape : shapes) shape.outlines *= move;
  const host::UnitedShapes united = host::uniteShapes(shapes);
  for (const host::FilledShape& shape : shapes) EXPECT_EQ(shape.outlines.winding(Geom::Point(34, 6) * move), 0);
  EXPECT_EQ(united.outlines.winding(Geom::Point(34, 6) * move), 0);
}

// Outlines crossing far off and large, where one's cubic has a handle level with its end and a
// point lib2geom's union tests lies a hair past that level: lib2geom's root finder split the cubic
// at its own end over and over until the stack ran out. The union comes back, covering what the
// shapes cover unscaled.
TEST(UniteKernel, OutlinesAHairPastACubicsLevelEndAreJoinedFarOff) {
  // Each hair is 1e-7 pt on from the coordinate before, as the fuzz target moves a coordinate.
  const auto on = [](double from, int hairs) {
    for (int k = 0; k < hairs; ++k) from += 1e-7;
    return from;
  };
  const auto path = [](Geom::Point from, const std::vector<std::vector<Geom::Point>>& curves) {
    Geom::Path made(from);
    for (const std::vector<Geom::Point>& c : curves) {
      if (c.size() == 3) made.appendNew<Geom::CubicBezier>(c[0], c[1], c[2]);
      else made.appendNew<Geom::LineSegment>(c[0]);
    }
    made.close(true);
    return made;
  };
  const auto outlines = [](const std::vector<Geom::Path>& paths) { return Geom::PathVector(paths.begin(), paths.end()); };
  using P = Geom::Point;
  struct Case {
    const char* name;
    std::vector<host::FilledShape> shapes;
    int power;  // the scale, 2^power, before the shapes are moved by (-3e5, 3e5)
  };
  const Case kCases[] = {
      {"a loop's cubic level with its end where a square's side runs, 2^14 times as large",
       {{Geom::PathVector(path(P(-21.5, -21.5), {{P(-21.5, -61.5), P(17.5, -31), P(-31, -31)}, {P(-31, -31)}, {P(48, -53)},
                                                 {P(17.5, 32), P(32, 30), P(30, 30)}, {P(30, 30)}, {P(-21.5, 30)}})),
         true},
        {Geom::PathVector(path(P(-21.5, -35), {{P(-61.5, 17.5), P(-31, -31), P(-31, 2)}, {P(-31, on(2, 1))},
                                               {P(-38.5, 39.5), P(48, on(2, 2)), P(on(-31, 1), 39.5)}})),
         true},
        {outlines({path(P(39.5, -21.5), {{P(-21.5, -46.5)}, {P(-64, -64)}, {P(-64, 17.5)}}),
                           path(P(-31, 48), {{P(17.5, 36.5), P(32, 30), P(30, 30)}, {P(30, 30)}})}),
         true}},
       14},
      {"cubics level with their ends a hair apart, 2^20 times as large",
       {{outlines({path(P(26.5, 0.5), {{P(-31.5, -29)}, {P(on(-31.5, 1), on(-29, 1))}}),
                           path(P(on(0, 1), -29), {{P(on(0, 2), -29), P(-64, on(-29, 1)), P(-32.5, -64)},
                                               {P(29.5, on(-64, 1)), P(on(-32.5, 1), -64), P(-29, -64)}}),
                           path(P(-42.5, -25), {{P(-13.5, -8.5), P(-64, -58.5), P(on(-42.5, 1), on(-25, 1))},
                                                {P(-29, on(-25, 2))}})}),
         true},
        {outlines({path(P(on(0, 1), -29), {{P(on(0, 2), -29), P(-64, on(-29, 1)), P(-29, 31)},
                                               {P(-44.5, 25.5), P(-40.5, -13.5), P(-8.5, -9.5)}}),
                           path(P(-39.5, -39.5), {{P(-3, -11.5), P(-30, -7), P(-30.5, -5.5)}, {P(-5, -13.5)}})}),
         true}},
       20},
  };
  const auto area = [](const host::UnitedShapes& united) {
    double sum = 0;
    for (const Geom::Path& united : united.outlines) sum += host::unite::signedArea(united) / 2;
    return sum;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const double given = area(host::uniteShapes(c.shapes)), scale = std::ldexp(1.0, c.power);
    std::vector<host::FilledShape> shapes = c.shapes;
    for (host::FilledShape& shape : shapes) shape.outlines *= Geom::Scale(scale) * Geom::Translate(-3e5, 3e5);
    EXPECT_NEAR(area(host::uniteShapes(shapes)) / (scale * scale), given, 1e-6 * std::fabs(given));
  }
}

}  // namespace
