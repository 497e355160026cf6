#include "platform/host/io/png_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include <cairo.h>

#include "platform/host/doc/geometry.h"
#include "platform/host/doc/text_layout.h"
#include "platform/host/io/files.h"
#include "platform/host/io/image_pixels.h"
#include "platform/host/io/paint.h"

namespace host::io {

namespace {

using doc::ArtHandle;
using doc::ArtType;

constexpr int kMaxPixels = 16384;  // per side
// Cairo keeps device coordinates in 24.8 fixed point, spends time in proportion to the size of
// what it strokes and loses curves stroked more than about 500000 pixels wide, so it only gets
// geometry within a few margins of the canvas (what lies farther cannot show) and strokes that
// paint at most kMaxReach pixels from their path: miter tips reaching farther are bevelled, and a
// pen wider than that is narrowed to it unless its stroke covers the whole canvas.
constexpr double kMargin = 16;
constexpr double kMaxReach = 1 << 17;
// Halvings of a curve that crosses the edge of the room around the canvas, after which the piece
// left (2^-1100 of the curve) is taken as its chord.
constexpr int kMaxSplits = 1100;

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};
// Halves first, so that no sum of finite coordinates overflows.
Point midpoint(Point a, Point b) { return {a.x * 0.5 + b.x * 0.5, a.y * 0.5 + b.y * 0.5}; }

struct Box {
  double x0, y0, x1, y1;
  Box grown(double d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
  bool contains(const Box& b) const { return b.x0 >= x0 && b.x1 <= x1 && b.y0 >= y0 && b.y1 <= y1; }
  bool meets(const Box& b) const { return b.x0 <= x1 && b.x1 >= x0 && b.y0 <= y1 && b.y1 >= y0; }
  void add(Point p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
};
Box around(Point p) { return {p.x, p.y, p.x, p.y}; }

// Device-space geometry: an edge runs from the end of the one before it (or its subpath's start) to
// `p`, a cubic through c1 and c2 or a line.
struct Edge {
  Point c1, c2, p;
  bool curve = false;
};
Edge lineTo(Point p) { return {p, p, p, false}; }
struct Subpath {
  Point start;
  std::vector<Edge> edges;
  bool closed = false;
};

// A cubic being cut, and how many halvings made it.
struct Piece {
  Point p0, p1, p2, p3;
  int splits = 0;
};
// Pushes the two halves of the piece, the first on top.
void pushHalves(const Piece& c, std::vector<Piece>& pending) {
  const Point a = midpoint(c.p0, c.p1), b = midpoint(c.p1, c.p2), d = midpoint(c.p2, c.p3);
  const Point ab = midpoint(a, b), bd = midpoint(b, d), mid = midpoint(ab, bd);
  pending.push_back({mid, bd, d, c.p3, c.splits + 1});
  pending.push_back({c.p0, a, ab, mid, c.splits + 1});
}

// Appends the edge that starts at `from`, a curve cut into pieces: a piece whose control points lie
// inside `keep` stays a curve; one that misses `reach` (so does all of it) becomes its chord, as does
// the sliver left after kMaxSplits halvings. Lines are appended as they are.
void appendSplit(Point from, const Edge& edge, const Box& keep, const Box& reach, std::vector<Edge>& out) {
  if (!edge.curve) {
    out.push_back(edge);
    return;
  }
  std::vector<Piece> pending{{from, edge.c1, edge.c2, edge.p, 0}};
  while (!pending.empty()) {
    const Piece c = pending.back();
    pending.pop_back();
    Box hull = around(c.p0);
    for (Point p : {c.p1, c.p2, c.p3}) hull.add(p);
    if (keep.contains(hull)) {
      out.push_back({c.p1, c.p2, c.p3, true});
    } else if (!hull.meets(reach) || c.splits == kMaxSplits) {
      out.push_back(lineTo(c.p3));
    } else {
      pushHalves(c, pending);
    }
  }
}

double& coordinate(Point& p, int axis) { return axis == 0 ? p.x : p.y; }

// A side of a box: what lies beyond `bound` on `axis` (above it when `upper`) is outside.
struct Side {
  int axis;
  double bound;
  bool upper;
  bool beyond(Point p) const { return upper ? coordinate(p, axis) > bound : coordinate(p, axis) < bound; }
};
std::array<Side, 4> sides(const Box& b) { return {{{0, b.x0, false}, {0, b.x1, true}, {1, b.y0, false}, {1, b.y1, true}}}; }

// Where the line from p to q meets the side's line, from the nearer end along the slope: a line
// from far away still crosses near the canvas where it should (a parameter along it would be
// rounded to a step of its whole length).
Point crossing(Point p, Point q, const Side& side) {
  const int axis = side.axis, other = 1 - axis;
  if (std::fabs(coordinate(q, axis) - side.bound) < std::fabs(coordinate(p, axis) - side.bound)) std::swap(p, q);
  const double slope = (coordinate(q, other) * 0.5 - coordinate(p, other) * 0.5) /
                       (coordinate(q, axis) * 0.5 - coordinate(p, axis) * 0.5);
  Point at;
  coordinate(at, axis) = side.bound;
  coordinate(at, other) = std::clamp(coordinate(p, other) + (side.bound - coordinate(p, axis)) * slope,
                                     std::min(coordinate(p, other), coordinate(q, other)),
                                     std::max(coordinate(p, other), coordinate(q, other)));
  return at;
}

// One pass of Sutherland-Hodgman over a closed ring (starting at the end of its last edge): what
// lies beyond the side is moved onto its line, which keeps the winding of every point inside. The
// ring's curves lie inside (appendSplit kept them so).
std::vector<Edge> clampRing(const std::vector<Edge>& ring, const Side& side) {
  std::vector<Edge> out;
  out.reserve(ring.size() + 4);
  Point from = ring.back().p;
  for (const Edge& edge : ring) {
    if (edge.curve) {
      out.push_back(edge);
    } else {
      const bool away = side.beyond(edge.p);
      if (side.beyond(from) != away) out.push_back(lineTo(crossing(from, edge.p, side)));
      Point to = edge.p;
      if (away) coordinate(to, side.axis) = side.bound;
      out.push_back(lineTo(to));
    }
    from = edge.p;
  }
  return out;
}

// Cuts the line from p to q to the box, one side after the other; false when it misses.
bool clipLine(Point& p, Point& q, const Box& box) {
  for (const Side& side : sides(box)) {
    const bool pOut = side.beyond(p), qOut = side.beyond(q);
    if (pOut && qOut) return false;
    if (pOut) p = crossing(p, q, side);
    if (qOut) q = crossing(p, q, side);
  }
  return true;
}

// A stretch of a stroke's subpath that is drawn, with the dash offset it starts at.
struct Run {
  Point start;
  std::vector<Edge> edges;
  bool closed = false;
  double dashOffset = 0;
};

// The length, in user space (where the dashes are measured), of the device-space edge from `from`
// under the inverse `inverse` of the device matrix; a curve's from the mean of its chord and its
// control polygon on pieces small enough.
double userLength(Point from, const Edge& edge, const cairo_matrix_t& inverse) {
  const auto distance = [&](Point a, Point b) {
    double dx = b.x * 0.5 - a.x * 0.5, dy = b.y * 0.5 - a.y * 0.5;
    cairo_matrix_transform_distance(&inverse, &dx, &dy);
    return 2 * std::hypot(dx, dy);
  };
  if (!edge.curve) return distance(from, edge.p);
  double length = 0;
  std::vector<Piece> pending{{from, edge.c1, edge.c2, edge.p, 0}};
  while (!pending.empty()) {
    const Piece c = pending.back();
    pending.pop_back();
    const double chord = distance(c.p0, c.p3), polygon = distance(c.p0, c.p1) + distance(c.p1, c.p2) + distance(c.p2, c.p3);
    if (polygon - chord <= 1e-3 * polygon || c.splits == 10) {
      length += (chord + polygon) / 2;
      continue;
    }
    pushHalves(c, pending);
  }
  return length;
}

class Renderer {
 public:
  Renderer(const doc::Document& document, cairo_t* cr, int width, int height)
      : doc_(document), cr_(cr), canvas_{0, 0, static_cast<double>(width), static_cast<double>(height)} {}

  void drawLayers() {
    auto layers = doc_.layers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
      if (doc_.layerInfo(*it).visible) drawChildren(*it, 1);
  }

 private:
  // Art is drawn as the files hold it, at most kMaxNestingDepth levels deep (a layer's art at 1, a
  // symbol's art below its instance), which bounds the recursion of the drawing.
  void checkLevel(int level) const {
    if (level > kMaxNestingDepth)
      throw FileError("", 0, "cannot draw art nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
  }

  // Bottom first: the first child is the topmost.
  void drawChildren(ArtHandle container, int level, bool skipClipping = false) {
    auto children = doc_.children(container);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (!skipClipping || !isClipping(*it)) draw(*it, level);
  }

  bool isClipping(ArtHandle art) const {
    ArtType type = doc_.type(art);
    return (type == ArtType::kPath || type == ArtType::kCompoundPath) && doc_.pathStyle(art).clip;
  }

  void draw(ArtHandle art, int level) {
    checkLevel(level);
    // Art with live effects shows its live result, which carries no effects.
    if (ArtHandle result = doc_.liveResult(art)) {
      if (ArtHandle look = doc_.firstChild(result)) draw(look, level);
      return;
    }
    if (doc_.attributes(art) & doc::kArtHidden) return;
    double opacity = doc_.opacity(art);
    if (opacity <= 0) return;
    // Art that is not opaque is drawn as a whole, then blended.
    if (opacity < 1) cairo_push_group(cr_);
    switch (doc_.type(art)) {
      case ArtType::kGroup:
        drawGroup(art, level);
        break;
      case ArtType::kPath:
      case ArtType::kCompoundPath:
        if (!isClipping(art)) drawPath(art, level);
        break;
      case ArtType::kPluginArt:
        drawChildren(doc_.resultGroup(art), level + 1);
        break;
      case ArtType::kTextFrame:
        drawText(art);
        break;
      case ArtType::kSymbolInstance: {
        // A matrix without a finite inverse flattens the symbol to nothing (and would stop cairo).
        const sdk::RealMatrix m = doc_.instanceMatrix(art);
        const cairo_matrix_t matrix{m.a, m.b, m.c, m.d, m.tx, m.ty};
        cairo_matrix_t device, inverse;
        cairo_get_matrix(cr_, &device);
        cairo_matrix_multiply(&device, &matrix, &device);
        inverse = device;
        if (!finite(device) || cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS || !finite(inverse)) break;
        cairo_save(cr_);
        cairo_transform(cr_, &matrix);
        drawChildren(doc_.symbolArt(doc_.instanceSymbol(art)), level + 1);
        cairo_restore(cr_);
        break;
      }
      case ArtType::kPlaced:
      case ArtType::kRaster:
        images_.draw(cr_, doc_.sharedImage(art), doc_.imageMatrix(art));
        break;
    }
    if (opacity < 1) {
      cairo_pop_group_to_source(cr_);
      cairo_paint_with_alpha(cr_, opacity);
    }
  }

  static bool finite(const cairo_matrix_t& m) {
    return std::isfinite(m.xx) && std::isfinite(m.yx) && std::isfinite(m.xy) && std::isfinite(m.yy) &&
           std::isfinite(m.x0) && std::isfinite(m.y0);
  }

  void drawGroup(ArtHandle group, int level) {
    if (!doc_.isClipGroup(group)) {
      drawChildren(group, level + 1);
      return;
    }
    cairo_save(cr_);
    bool clipped = false;
    for (ArtHandle child : doc_.children(group)) {
      if (!isClipping(child)) continue;
      // Several clipping paths: the art shows where all of them let it through; one beyond the
      // doubles lets nothing through.
      std::vector<Subpath> paths;
      cairo_matrix_t m;
      cairo_get_matrix(cr_, &m);
      const bool drawable = deviceGeometry(child, level + 1, m, paths);
      cairo_identity_matrix(cr_);
      cairo_new_path(cr_);
      if (drawable) addFill(paths);
      cairo_set_matrix(cr_, &m);
      cairo_set_fill_rule(cr_, doc_.pathStyle(child).evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      cairo_clip(cr_);
      clipped = true;
    }
    drawChildren(group, level + 1, clipped);
    cairo_restore(cr_);
  }

  // The art's subpaths in device space under `m`; false when one of its points lies beyond the
  // doubles there.
  bool deviceGeometry(ArtHandle art, int level, const cairo_matrix_t& m, std::vector<Subpath>& out) {
    checkLevel(level);
    if (doc_.type(art) != ArtType::kPath) {
      for (ArtHandle child : doc_.children(art))
        if (!deviceGeometry(child, level + 1, m, out)) return false;
      return true;
    }
    return addDevicePath(doc_.segments(art), doc_.closed(art), m, out);
  }

  // One subpath in device space under `m`; false when one of its points lies beyond the doubles.
  static bool addDevicePath(const std::vector<sdk::PathSegment>& s, bool closed, const cairo_matrix_t& m,
                            std::vector<Subpath>& out) {
    if (s.empty()) return true;
    bool finite = true;
    const auto device = [&](sdk::RealPoint p) {
      Point q{p.h, p.v};
      cairo_matrix_transform_point(&m, &q.x, &q.y);
      finite = finite && std::isfinite(q.x) && std::isfinite(q.y);
      return q;
    };
    Subpath& path = out.emplace_back(Subpath{device(s[0].p), {}, closed});
    const std::size_t curves = closed ? s.size() : s.size() - 1;
    for (std::size_t i = 0; i < curves; ++i) {
      const sdk::PathSegment& a = s[i];
      const sdk::PathSegment& b = s[(i + 1) % s.size()];
      const bool straight = a.out.h == a.p.h && a.out.v == a.p.v && b.in.h == b.p.h && b.in.v == b.p.v;
      path.edges.push_back({device(a.out), device(b.in), device(b.p), !straight});
    }
    return finite;
  }

  static Box bounds(const std::vector<Subpath>& paths) {
    Box box = around(paths.front().start);
    for (const Subpath& path : paths)
      for (const Edge& edge : path.edges)
        for (Point p : {edge.c1, edge.c2, edge.p}) box.add(p);
    return box;
  }

  // Fill (and clip) geometry, device space: what lies outside the room around the canvas is moved
  // onto its edge, which leaves what shows on the canvas as it was.
  void addFill(const std::vector<Subpath>& paths) {
    const Box reach = canvas_.grown(kMargin), room = canvas_.grown(2 * kMargin);
    for (const Subpath& path : paths) {
      std::vector<Edge> ring;
      Point from = path.start;
      for (const Edge& edge : path.edges) {
        appendSplit(from, edge, room, reach, ring);
        from = edge.p;
      }
      if (ring.empty()) continue;
      Box box = around(path.start);
      for (const Edge& edge : ring) box.add(edge.p);
      if (!room.contains(box)) {
        // Filling closes every subpath; the ring starts where it closes.
        if (!(from == path.start)) ring.push_back(lineTo(path.start));
        for (const Side& side : sides(room)) ring = clampRing(ring, side);
        from = ring.back().p;
      } else {
        from = path.start;
      }
      addEdges(from, ring);
      cairo_close_path(cr_);
    }
  }

  // Lines go as curves with their handles on their ends, as the document's straight segments
  // always went (cairo rasterizes the two a little differently).
  void addEdges(Point start, const std::vector<Edge>& edges) {
    cairo_move_to(cr_, start.x, start.y);
    Point from = start;
    for (const Edge& edge : edges) {
      const Point c1 = edge.curve ? edge.c1 : from, c2 = edge.curve ? edge.c2 : edge.p;
      cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, edge.p.x, edge.p.y);
      from = edge.p;
    }
  }

  // The stretches of the subpaths within `reach` of the canvas, cut where they leave it: a pen
  // there paints nothing on the canvas, so neither do the caps the cuts add. A dashed stroke's
  // runs start at the dash offset where they lie along their subpath.
  static std::vector<Run> strokeRuns(const std::vector<Subpath>& paths, const Box& reach, bool dashed, double dashOffset,
                                     const cairo_matrix_t& inverse) {
    const Box room = reach.grown(kMargin);
    std::vector<Run> runs;
    for (const Subpath& path : paths) {
      if (path.edges.empty()) {
        if (reach.contains(around(path.start))) runs.push_back({path.start, {}, path.closed, dashOffset});
        continue;
      }
      std::vector<Edge> pieces;
      Point from = path.start;
      for (const Edge& edge : path.edges) {
        appendSplit(from, edge, room, reach, pieces);
        from = edge.p;
      }
      const std::size_t first = runs.size();
      bool open = false, cut = false;
      double length = dashOffset;
      from = path.start;
      for (const Edge& piece : pieces) {
        Point start = from, end = piece.p;
        if (piece.curve) {
          if (!open) runs.push_back({from, {}, false, length});
          runs.back().edges.push_back(piece);
          open = true;
        } else if (!clipLine(start, end, reach)) {
          open = false;
          cut = true;
        } else {
          const bool entered = !(start == from), left = !(end == piece.p);
          if (entered || !open)
            runs.push_back({start, {}, false, dashed && entered ? length + userLength(from, lineTo(start), inverse) : length});
          runs.back().edges.push_back(lineTo(end));
          open = !left;
          cut = cut || entered || left;
        }
        if (dashed) length += userLength(from, piece, inverse);
        from = piece.p;
      }
      if (!cut) {
        runs.back().closed = path.closed;
      } else if (path.closed && !dashed && runs.size() - first > 1 && open && runs[first].start == path.start) {
        // The run through the subpath's start keeps its join there (dashes start there anew).
        Run& last = runs.back();
        last.edges.insert(last.edges.end(), runs[first].edges.begin(), runs[first].edges.end());
        runs[first] = std::move(last);
        runs.pop_back();
      }
    }
    return runs;
  }

  // Whether the stroke of half width r (user space) surely covers the canvas: the canvas lies in
  // the band of a straight stretch of the path (r to either side of it, with its foot on it), which
  // every stroke paints; or within r of a point of a subpath whose stroke is the disc swept along it
  // (round joins, or corners only where the path turns smoothly, and round or projecting caps unless
  // closed). Curves are cut until they lie within r / 64 of their chords, whose bands count with r
  // less that.
  bool covers(const std::vector<Subpath>& paths, const doc::StrokeStyle& stroke, const cairo_matrix_t& inverse) const {
    const double r = stroke.width / 2;
    std::array<Point, 4> corners{{{canvas_.x0, canvas_.y0}, {canvas_.x1, canvas_.y0}, {canvas_.x0, canvas_.y1}, {canvas_.x1, canvas_.y1}}};
    for (Point& c : corners) cairo_matrix_transform_point(&inverse, &c.x, &c.y);
    const auto user = [&](Point p) {
      cairo_matrix_transform_point(&inverse, &p.x, &p.y);
      return p;
    };
    const auto band = [&](Point a, Point b, double half) {
      const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
      if (!(length > 0) || !std::isfinite(length) || half <= 0) return false;
      return std::ranges::all_of(corners, [&](Point c) {
        const double s = ((c.x - a.x) * dx + (c.y - a.y) * dy) / length, d = ((c.x - a.x) * dy - (c.y - a.y) * dx) / length;
        return s >= 0 && s <= length && std::fabs(d) <= half;
      });
    };
    const auto disc = [&](Point p) {
      return std::ranges::all_of(corners, [&](Point c) { return std::hypot(c.x - p.x, c.y - p.y) <= r; });
    };
    for (const Subpath& path : paths) {
      const bool swept = (path.closed || stroke.cap != doc::LineCap::kButt) &&
                         (stroke.join == doc::LineJoin::kRound || smooth(path));
      Point from = user(path.start);
      if (swept && disc(from)) return true;
      for (const Edge& edge : path.edges) {
        const Point to = user(edge.p);
        if (!edge.curve) {
          if (band(from, to, r) || (swept && disc(to))) return true;
        } else {
          std::vector<Piece> pending{{from, user(edge.c1), user(edge.c2), to, 0}};
          while (!pending.empty()) {
            const Piece c = pending.back();
            pending.pop_back();
            const double dx = c.p3.x - c.p0.x, dy = c.p3.y - c.p0.y, length = std::hypot(dx, dy);
            double off = 0;
            for (Point p : {c.p1, c.p2})
              off = std::max(off, length > 0 ? std::fabs((p.x - c.p0.x) * dy - (p.y - c.p0.y) * dx) / length
                                             : std::hypot(p.x - c.p0.x, p.y - c.p0.y));
            if (off <= r / 64 || c.splits == 20) {
              if (band(c.p0, c.p3, r - off) || (swept && disc(c.p3))) return true;
            } else {
              pushHalves(c, pending);
            }
          }
        }
        from = to;
      }
    }
    return false;
  }

  // Whether the subpath turns smoothly at every anchor where two of its edges meet.
  static bool smooth(const Subpath& path) {
    const auto direction = [](Point from, std::initializer_list<Point> towards) {
      for (Point p : towards)
        if (!(p == from)) return Point{p.x - from.x, p.y - from.y};
      return Point{};
    };
    const std::size_t n = path.edges.size();
    Point from = path.start;
    std::vector<Point> starts;
    for (const Edge& edge : path.edges) {
      starts.push_back(from);
      from = edge.p;
    }
    for (std::size_t i = path.closed ? 0 : 1; i < n; ++i) {
      const std::size_t before = (i + n - 1) % n;
      const Edge& a = path.edges[before];
      const Edge& b = path.edges[i];
      const Point in = direction(a.p, a.curve ? std::initializer_list<Point>{a.c2, a.c1, starts[before]}
                                              : std::initializer_list<Point>{starts[before]});
      const Point out = direction(starts[i], b.curve ? std::initializer_list<Point>{b.c1, b.c2, b.p}
                                                     : std::initializer_list<Point>{b.p});
      // Opposite directions: the path goes on straight.
      const double cross = in.x * out.y - in.y * out.x, dot = in.x * out.x + in.y * out.y;
      if (!(dot < 0 && std::fabs(cross) <= 1e-9 * std::hypot(in.x, in.y) * std::hypot(out.x, out.y))) return false;
    }
    return true;
  }

  // A gradient of the document paints its ramp, placed by the paint's matrix (mid points are drawn
  // as even blends); one it does not have, or placed by a matrix without inverse, its display colour.
  bool setGradient(const doc::GradientRef& paint, double opacity) {
    if (!doc_.isValidGradient(paint.id)) return false;
    const doc::Gradient gradient = doc_.gradient(paint.id);
    const sdk::RealMatrix& m = paint.matrix;
    cairo_matrix_t placed;
    cairo_matrix_init(&placed, m.a, m.b, m.c, m.d, m.tx, m.ty);
    if (cairo_matrix_invert(&placed) != CAIRO_STATUS_SUCCESS) return false;
    cairo_pattern_t* pattern = nullptr;
    if (gradient.type == doc::GradientType::kRadial) {
      const double focus = paint.highlightAngle * std::numbers::pi / 180;
      const double reach = paint.highlightLength * paint.length;
      pattern = cairo_pattern_create_radial(paint.origin.h + reach * std::cos(focus),
                                            paint.origin.v + reach * std::sin(focus), 0, paint.origin.h,
                                            paint.origin.v, paint.length);
    } else {
      const double angle = paint.angle * std::numbers::pi / 180;
      pattern = cairo_pattern_create_linear(paint.origin.h, paint.origin.v,
                                            paint.origin.h + paint.length * std::cos(angle),
                                            paint.origin.v + paint.length * std::sin(angle));
    }
    for (const doc::GradientStop& stop : gradient.stops) {
      const auto rgb = displayColor(stop.color, doc_).value_or(doc::ThreeColor{0, 0, 0});
      cairo_pattern_add_color_stop_rgba(pattern, stop.rampPoint / 100, rgb.red, rgb.green, rgb.blue,
                                        stop.opacity * opacity);
    }
    cairo_pattern_set_matrix(pattern, &placed);
    cairo_set_source(cr_, pattern);
    cairo_pattern_destroy(pattern);
    return true;
  }

  // A paint of no opacity paints nothing.
  bool setColor(const doc::Color& color, double opacity) {
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == 0) return false;
    if (const auto* paint = std::get_if<doc::GradientRef>(&color); paint && setGradient(*paint, opacity)) return true;
    auto rgb = displayColor(color, doc_);
    if (rgb) cairo_set_source_rgba(cr_, rgb->red, rgb->green, rgb->blue, opacity);
    return rgb.has_value();
  }

  // A compound path is painted with the style of its first path. Paths are given to cairo in
  // device space, cut to what can show on the canvas; the device matrix is set again for the
  // stroke, whose pen and dashes it shapes.
  void drawPath(ArtHandle art, int level) {
    const doc::PathStyle style = doc_.pathStyle(art);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    std::vector<Subpath> paths;
    if (!deviceGeometry(art, level, m, paths) || paths.empty()) return;
    // How far the pen paints from the path, in pixels, its corners included.
    double corners = 1;
    if (style.strokePaint)
      forEachPath(art, [&](ArtHandle path) {
        corners = std::max(corners, doc::strokeReach(doc_.segments(path), doc_.closed(path), style.stroke));
      });
    paintGeometry(paths, style, corners, m);
  }

  // A text frame is drawn as its glyph outlines, each run as a compound path of its paint.
  void drawText(ArtHandle art) {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    for (const doc::RunOutline& run : doc::textOutlines(doc_.textFrame(art))) {
      std::vector<Subpath> paths;
      double corners = 1;
      bool finite = true;
      for (const doc::OutlinePath& path : run.paths) {
        finite = addDevicePath(path.segments, path.closed, m, paths) && finite;
        if (run.style.strokePaint) corners = std::max(corners, doc::strokeReach(path.segments, path.closed, run.style.stroke));
      }
      if (finite && !paths.empty()) paintGeometry(paths, run.style, corners, m);
    }
  }

  // Fills and strokes device subpaths drawn under `m`; `corners` is how far the stroke's corners
  // reach in widths.
  void paintGeometry(const std::vector<Subpath>& paths, const doc::PathStyle& style, double corners,
                     const cairo_matrix_t& m) {
    const Box box = bounds(paths);
    if (style.fillPaint && box.meets(canvas_) && setColor(style.fill.color, style.fill.opacity)) {
      cairo_identity_matrix(cr_);
      cairo_new_path(cr_);
      addFill(paths);
      cairo_set_matrix(cr_, &m);
      cairo_set_fill_rule(cr_, style.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      cairo_fill(cr_);
    }
    if (style.strokePaint && style.stroke.width > 0) drawStroke(paths, box, style.stroke, corners, m);
  }

  // The pen's reach in pixels comes from the matrix's norm and the corners' reach.
  void drawStroke(const std::vector<Subpath>& paths, const Box& box, const doc::StrokeStyle& stroke, double corners,
                  const cairo_matrix_t& m) {
    const double scale = std::hypot(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
    double width = stroke.width, miterLimit = stroke.miterLimit, reach = width / 2 * scale * corners + 1;
    if (!box.grown(reach).meets(canvas_) || !setColor(stroke.color, stroke.opacity)) return;
    cairo_matrix_t inverse = m;
    cairo_matrix_invert(&inverse);  // the matrices drawn under have inverses
    if (!(reach <= kMaxReach)) {
      constexpr double kPen = (kMaxReach - 1) / std::numbers::sqrt2;  // so that projecting caps fit
      if (!(width / 2 * scale <= kPen)) {
        if (stroke.dash.empty() && covers(paths, stroke, inverse)) {
          cairo_paint(cr_);
          return;
        }
        width = 2 * kPen / scale;
      }
      miterLimit = std::max(1.0, (kMaxReach - 1) / (width / 2 * scale));
      reach = kMaxReach;
    }
    static constexpr cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    static constexpr cairo_line_join_t kJoins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, kCaps[static_cast<int>(stroke.cap)]);
    cairo_set_line_join(cr_, kJoins[static_cast<int>(stroke.join)]);
    cairo_set_miter_limit(cr_, miterLimit);
    // Cairo refuses (and then draws nothing more) a dash with a negative length or no length at all:
    // such a dash strokes solid.
    const bool dashed = !stroke.dash.empty() && std::ranges::none_of(stroke.dash, [](double d) { return d < 0; }) &&
                        std::ranges::any_of(stroke.dash, [](double d) { return d > 0; });
    drawRuns(strokeRuns(paths, canvas_.grown(reach + kMargin), dashed, stroke.dashOffset, inverse), stroke, dashed, m);
  }

  // Strokes the runs with the pen set up, dashed or not.
  void drawRuns(const std::vector<Run>& runs, const doc::StrokeStyle& stroke, bool dashed, const cairo_matrix_t& m) {
    const auto add = [&](const Run& run) {
      addEdges(run.start, run.edges);
      if (run.closed) cairo_close_path(cr_);
    };
    if (!dashed || std::ranges::all_of(runs, [&](const Run& run) { return run.dashOffset == stroke.dashOffset; })) {
      if (dashed) cairo_set_dash(cr_, stroke.dash.data(), static_cast<int>(stroke.dash.size()), stroke.dashOffset);
      cairo_identity_matrix(cr_);
      cairo_new_path(cr_);
      for (const Run& run : runs) add(run);
      cairo_set_matrix(cr_, &m);
      cairo_stroke(cr_);
      cairo_set_dash(cr_, nullptr, 0, 0);
      return;
    }
    // Runs that start at different places in the dashes are stroked one by one; each replaces what
    // the ones before it painted, so overlaps are painted once, as in one stroke.
    cairo_push_group(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    for (const Run& run : runs) {
      cairo_set_dash(cr_, stroke.dash.data(), static_cast<int>(stroke.dash.size()), run.dashOffset);
      cairo_identity_matrix(cr_);
      cairo_new_path(cr_);
      add(run);
      cairo_set_matrix(cr_, &m);
      cairo_stroke(cr_);
    }
    cairo_pop_group_to_source(cr_);  // and the state from before the group
    cairo_paint(cr_);
  }

  // The paths of the art: itself, or those inside a compound path.
  template <typename F>
  void forEachPath(ArtHandle art, F f) const {
    if (doc_.type(art) == ArtType::kPath) {
      f(art);
      return;
    }
    for (ArtHandle child : doc_.children(art)) forEachPath(child, f);
  }

  const doc::Document& doc_;
  cairo_t* cr_;
  const Box canvas_;
  ImageDrawer images_;
};

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string renderPng(const doc::Document& document, const PngSize& size) {
  const sdk::RealRect board = document.artboard();
  const double boardWidth = board.right - board.left, boardHeight = board.top - board.bottom;
  double sx = size.scale, sy = size.scale;
  if (size.width > 0) sx = size.width / boardWidth;
  if (size.height > 0) sy = size.height / boardHeight;
  if (size.width > 0 && size.height <= 0) sy = sx;
  if (size.height > 0 && size.width <= 0) sx = sy;
  // An artboard a hair over a whole number of points (as a viewBox in floating point gives) takes
  // no extra row of pixels.
  auto pixels = [](int given, double extent) { return given > 0 ? given : std::ceil(extent - 1e-6); };
  const double width = pixels(size.width, boardWidth * sx), height = pixels(size.height, boardHeight * sy);
  if (!(width >= 1 && height >= 1 && width <= kMaxPixels && height <= kMaxPixels && sx > 0 && sy > 0))
    throw FileError("", 0, "the picture would be too large or empty for a PNG image (at most " +
                               std::to_string(kMaxPixels) + " pixels a side)");
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height)),
      cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  // Artwork's y axis points up, the image's down.
  cairo_matrix_t flip{sx, 0, 0, -sy, -board.left * sx, board.top * sy};
  cairo_set_matrix(cr.get(), &flip);
  Renderer(document, cr.get(), static_cast<int>(width), static_cast<int>(height)).drawLayers();
  cairo_surface_flush(surface.get());
  std::string bytes;
  if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
    throw FileError("", 0, "the image could not be encoded");
  return bytes;
}

}  // namespace host::io
