#include "platform/host/suites/pathfinder.h"

#include <2geom/bezier-curve.h>
#include <2geom/path.h>
#include <2geom/pathvector.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

Geom::Point toGeom(const sdk::RealPoint& p) { return {p.h, p.v}; }
sdk::RealPoint toSdk(const Geom::Point& p) { return {p.x(), p.y()}; }

// The closed outline of a path's segments; nothing for a path without an area.
std::optional<Geom::Path> outline(const std::vector<sdk::PathSegment>& segments) {
  if (segments.size() < 2) return std::nullopt;
  Geom::Path path(toGeom(segments[0].p));
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const sdk::PathSegment& a = segments[i];
    const sdk::PathSegment& b = segments[(i + 1) % segments.size()];
    const bool straight = a.out.h == a.p.h && a.out.v == a.p.v && b.in.h == b.p.h && b.in.v == b.p.v;
    if (straight && a.p.h == b.p.h && a.p.v == b.p.v) continue;  // a repeated anchor adds no curve
    if (straight)
      path.appendNew<Geom::LineSegment>(toGeom(b.p));
    else
      path.appendNew<Geom::CubicBezier>(toGeom(a.out), toGeom(b.in), toGeom(b.p));
  }
  path.close(true);
  return path;
}

// The segments of a closed outline: each curve starts at a segment, whose out-handle and the next
// segment's in-handle are the curve's inner control points.
std::vector<sdk::PathSegment> segmentsOf(const Geom::Path& path) {
  struct Piece {
    Geom::Point start, out, in;
  };
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < path.size_closed(); ++i) {
    const Geom::Curve& curve = path[i];
    if (curve.isDegenerate()) continue;
    Piece piece{curve.initialPoint(), curve.initialPoint(), curve.finalPoint()};
    if (const auto* bezier = dynamic_cast<const Geom::BezierCurve*>(&curve); bezier != nullptr) {
      const Geom::Point p0 = bezier->controlPoint(0), p3 = bezier->finalPoint();
      if (bezier->order() == 3) {
        piece.out = bezier->controlPoint(1);
        piece.in = bezier->controlPoint(2);
      } else if (bezier->order() == 2) {
        // Degree elevation keeps a quadratic's shape.
        const Geom::Point p1 = bezier->controlPoint(1);
        piece.out = p0 + (p1 - p0) * (2.0 / 3);
        piece.in = p3 + (p1 - p3) * (2.0 / 3);
      }
    }
    pieces.push_back(piece);
  }
  std::vector<sdk::PathSegment> segments(pieces.size());
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    segments[k].p = toSdk(pieces[k].start);
    segments[k].out = toSdk(pieces[k].out);
    segments[(k + 1) % pieces.size()].in = toSdk(pieces[k].in);
  }
  return segments;
}

// The paths inside the art, in document order.
void collectPaths(const doc::Document& d, sdk::ArtHandle art, std::vector<sdk::ArtHandle>& paths) {
  if (d.type(art) == doc::ArtType::kPath) {
    paths.push_back(art);
    return;
  }
  if (d.type(art) == doc::ArtType::kPluginArt) return;
  for (sdk::ArtHandle child : d.children(art)) collectPaths(d, child, paths);
}

// The union of the areas of closed outlines, exact on curves: every piece of the result is a piece
// of an input curve. Each outline is cut where another crosses or touches it; a piece is kept when
// a point of it lies outside every other outline; a piece on another outline's boundary (a shared
// edge, an equal shape) is kept once when the two run the same way and dropped when they run
// against each other; the kept pieces are joined at their common points, staying on their own
// outline where it goes on, so that shapes which only touch stay apart. Points closer than
// kSamePoint are one point, so that a tangency the curve intersection answers several times is one
// cut.
class Union {
 public:
  explicit Union(std::vector<Geom::Path> outlines) : outlines_(std::move(outlines)), cuts_(outlines_.size()) {}

  // The outlines of the union; nothing when the kept pieces do not join up.
  std::optional<Geom::PathVector> run() {
    orient();
    for (std::size_t i = 0; i < outlines_.size(); ++i)
      for (std::size_t j = i + 1; j < outlines_.size(); ++j) cut(i, j);
    makeEdges();
    for (Edge& edge : edges_) edge.kept = keep(edge);
    return join();
  }

  // Twice the signed area, exact for cubics: three Gauss-Legendre nodes integrate the degree-five
  // integrand x y' - y x' exactly.
  static double signedArea(const Geom::Path& path) {
    constexpr double kNodes[3] = {0.1127016653792583, 0.5, 0.8872983346207417};
    constexpr double kWeights[3] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
    double area = 0;
    for (const Geom::Curve& c : path)
      for (int k = 0; k < 3; ++k) {
        const std::vector<Geom::Point> d = c.pointAndDerivatives(kNodes[k], 1);
        area += kWeights[k] * Geom::cross(d[0], d[1]);
      }
    return area;
  }

 private:
  static constexpr double kSamePoint = 1e-5;

  struct Cut {
    std::size_t curve;
    double t;
  };
  struct Piece {
    std::size_t curve;
    double from, to;
  };
  struct Edge {
    std::size_t outline;
    Cut from, to;
    int start = -1, end = -1;  // vertices; -1 for an outline nothing cuts
    bool kept = false, used = false;
  };
  enum class Place { kOutside, kInside, kOnBoundary };

  const Geom::Curve& curve(std::size_t outline, std::size_t k) const { return outlines_[outline][k]; }
  std::size_t curves(std::size_t outline) const { return outlines_[outline].size(); }
  Geom::Point pointAt(std::size_t outline, Cut c) const { return curve(outline, c.curve).pointAt(c.t); }

  static bool near(Geom::Point a, Geom::Point b) { return Geom::distance(a, b) < kSamePoint; }
  static Geom::Rect grown(Geom::Rect r) {
    r.expandBy(kSamePoint);
    return r;
  }
  bool boxesMeet(std::size_t i, std::size_t j) const {
    const Geom::OptRect a = outlines_[i].boundsFast(), b = outlines_[j].boundsFast();
    return a && b && grown(*a).intersects(*b);
  }

  // All outlines turn the way the first does, so that a boundary two of them share runs the same
  // way in both exactly when their areas lie on the same side of it.
  void orient() {
    const bool positive = signedArea(outlines_.front()) > 0;
    for (Geom::Path& path : outlines_)
      if ((signedArea(path) > 0) != positive) path = path.reversed();
  }

  // The time on `c` of `p` when `p` lies on it.
  static std::optional<double> timeOn(const Geom::Curve& c, Geom::Point p) {
    if (!grown(c.boundsFast()).contains(p)) return std::nullopt;
    const double t = c.nearestTime(p);
    if (!near(c.pointAt(t), p)) return std::nullopt;
    return t;
  }

  // Whether the curves run along each other over a stretch: two ends of theirs, apart, lie on both
  // and so does what lies between them.
  static bool overlap(const Geom::Curve& a, const Geom::Curve& b) {
    std::vector<double> onBoth;  // times on a
    for (double t : {0.0, 1.0})
      if (timeOn(b, a.pointAt(t))) onBoth.push_back(t);
    for (double t : {0.0, 1.0})
      if (const auto s = timeOn(a, b.pointAt(t))) onBoth.push_back(*s);
    for (std::size_t x = 0; x < onBoth.size(); ++x)
      for (std::size_t y = x + 1; y < onBoth.size(); ++y) {
        if (near(a.pointAt(onBoth[x]), a.pointAt(onBoth[y]))) continue;
        bool along = true;
        for (double f : {0.25, 0.5, 0.75}) along = along && timeOn(b, a.pointAt(onBoth[x] + f * (onBoth[y] - onBoth[x])));
        if (along) return true;
      }
    return false;
  }

  // A crossing of c at s and d at t found to within the intersection's tolerance, refined by
  // Newton's method while that brings the two points closer; a tangency stays as found.
  static std::pair<double, double> refined(const Geom::Curve& c, const Geom::Curve& d, double s, double t) {
    s = std::clamp(s, 0.0, 1.0);
    t = std::clamp(t, 0.0, 1.0);
    for (int step = 0; step < 8; ++step) {
      const std::vector<Geom::Point> a = c.pointAndDerivatives(s, 1), b = d.pointAndDerivatives(t, 1);
      const Geom::Point gap = a[0] - b[0];
      const double det = Geom::cross(b[1], a[1]);
      if (gap == Geom::Point(0, 0) || std::fabs(det) <= 1e-9 * Geom::L2(a[1]) * Geom::L2(b[1])) break;
      // Solve a'(s) ds - b'(t) dt = -gap.
      const double ns = std::clamp(s + Geom::cross(gap, b[1]) / det, 0.0, 1.0);
      const double nt = std::clamp(t + Geom::cross(a[1], -gap) / det, 0.0, 1.0);
      if (!(Geom::distance(c.pointAt(ns), d.pointAt(nt)) < Geom::L2(gap))) break;
      s = ns;
      t = nt;
    }
    return {s, t};
  }

  // Where outlines i and j cross or touch: the intersections of their curves, and every anchor of
  // one on the other (which also ends every stretch where they run along each other).
  void cut(std::size_t i, std::size_t j) {
    if (!boxesMeet(i, j)) return;
    for (std::size_t p = 0; p < curves(i); ++p) {
      const Geom::Curve& c = curve(i, p);
      for (std::size_t q = 0; q < curves(j); ++q) {
        const Geom::Curve& d = curve(j, q);
        if (!grown(c.boundsFast()).intersects(d.boundsFast())) continue;
        // Curves running along each other have no crossings to find, and their intersection
        // answers points off either.
        if (!overlap(c, d))
          for (const Geom::CurveIntersection& x : c.intersect(d)) {
            const auto [s, t] = refined(c, d, x.first, x.second);
            if (!near(c.pointAt(s), d.pointAt(t))) continue;
            cuts_[i].push_back({p, s});
            cuts_[j].push_back({q, t});
          }
        if (const auto t = timeOn(d, c.initialPoint())) cuts_[j].push_back({q, *t});
        if (const auto t = timeOn(c, d.initialPoint())) cuts_[i].push_back({p, *t});
      }
    }
  }

  // One vertex for all points within kSamePoint of its first point: an anchor where there is one,
  // as anchors are offered first.
  int vertex(Geom::Point p) {
    const auto cell = [](double v) { return static_cast<int64_t>(std::floor(v / (2 * kSamePoint))); };
    const int64_t cx = cell(p.x()), cy = cell(p.y());
    for (int64_t x = cx - 1; x <= cx + 1; ++x)
      for (int64_t y = cy - 1; y <= cy + 1; ++y)
        if (const auto found = grid_.find({x, y}); found != grid_.end())
          for (int v : found->second)
            if (near(vertices_[static_cast<std::size_t>(v)], p)) return v;
    vertices_.push_back(p);
    const int v = static_cast<int>(vertices_.size() - 1);
    grid_[{cx, cy}].push_back(v);
    return v;
  }

  // The outlines' edges between their cuts, in order along each outline.
  void makeEdges() {
    // A cut at an anchor is that anchor, at time 0 of its curve.
    for (std::size_t o = 0; o < outlines_.size(); ++o)
      for (Cut& c : cuts_[o]) {
        const Geom::Curve& here = curve(o, c.curve);
        const Geom::Point p = here.pointAt(c.t);
        if (near(p, here.initialPoint()))
          c.t = 0;
        else if (near(p, here.finalPoint()))
          c = {(c.curve + 1) % curves(o), 0};
      }
    for (std::size_t o = 0; o < outlines_.size(); ++o)
      for (const Cut& c : cuts_[o])
        if (c.t == 0) vertex(pointAt(o, c));
    for (std::size_t o = 0; o < outlines_.size(); ++o) {
      std::vector<Cut>& list = cuts_[o];
      std::sort(list.begin(), list.end(), [](Cut a, Cut b) { return a.curve != b.curve ? a.curve < b.curve : a.t < b.t; });
      first_.push_back(edges_.size());
      std::vector<std::pair<Cut, int>> stops;
      for (const Cut& c : list) {
        const int v = vertex(pointAt(o, c));
        if (stops.empty() || stops.back().second != v) stops.emplace_back(c, v);
      }
      if (stops.size() > 1 && stops.back().second == stops.front().second) stops.pop_back();
      if (stops.empty()) edges_.push_back({o, {0, 0}, {0, 0}});
      for (std::size_t k = 0; k < stops.size(); ++k) {
        const auto& [from, start] = stops[k];
        const auto& [to, end] = stops[(k + 1) % stops.size()];
        edges_.push_back({o, from, to, start, end});
      }
    }
    first_.push_back(edges_.size());
  }

  // The pieces of curves an edge runs over, in order; an edge from a cut back to it goes round.
  std::vector<Piece> pieces(const Edge& e) const {
    const std::size_t n = curves(e.outline);
    std::vector<Piece> out;
    if (e.start < 0) {
      for (std::size_t k = 0; k < n; ++k) out.push_back({k, 0, 1});
      return out;
    }
    if (e.from.curve == e.to.curve && e.from.t < e.to.t) return {{e.from.curve, e.from.t, e.to.t}};
    out.push_back({e.from.curve, e.from.t, 1});
    for (std::size_t k = (e.from.curve + 1) % n; k != e.to.curve; k = (k + 1) % n) out.push_back({k, 0, 1});
    if (e.to.t > 0) out.push_back({e.to.curve, 0, e.to.t});
    return out;
  }

  // The direction of the outline at `p` when `p` lies on it.
  std::optional<Geom::Point> directionOn(std::size_t outline, Geom::Point p) const {
    for (std::size_t k = 0; k < curves(outline); ++k)
      if (const auto t = timeOn(curve(outline, k), p)) return curve(outline, k).unitTangentAt(*t);
    return std::nullopt;
  }

  Place place(std::size_t self, Geom::Point p) const {
    bool boundary = false;
    for (std::size_t o = 0; o < outlines_.size(); ++o) {
      if (o == self) continue;
      const Geom::OptRect box = outlines_[o].boundsFast();
      if (!box || !grown(*box).contains(p)) continue;
      if (directionOn(o, p))
        boundary = true;
      else if (outlines_[o].winding(p) != 0)
        return Place::kInside;
    }
    return boundary ? Place::kOnBoundary : Place::kOutside;
  }

  bool keep(const Edge& e) const {
    // The edge is judged at points of its longest piece, away from its ends.
    const std::vector<Piece> list = pieces(e);
    const Piece* longest = nullptr;
    double best = 0;
    for (const Piece& piece : list) {
      const std::unique_ptr<Geom::Curve> part(curve(e.outline, piece.curve).portion(piece.from, piece.to));
      if (const double length = part->length(); length > best) {
        best = length;
        longest = &piece;
      }
    }
    if (longest == nullptr || best < kSamePoint) return false;
    const Geom::Curve& on = curve(e.outline, longest->curve);
    const auto at = [&](double f) { return longest->from + f * (longest->to - longest->from); };
    for (double f : {0.5, 0.3, 0.7}) {
      switch (place(e.outline, on.pointAt(at(f)))) {
        case Place::kOutside: return true;
        case Place::kInside: return false;
        case Place::kOnBoundary: break;
      }
    }
    // A stretch shared with other outlines: dropped where one runs against it (their areas meet
    // there), else kept by the first of those that share it.
    const Geom::Point p = on.pointAt(at(0.5));
    const Geom::Point direction = on.unitTangentAt(at(0.5));
    for (std::size_t o = 0; o < outlines_.size(); ++o) {
      if (o == e.outline) continue;
      if (const auto other = directionOn(o, p)) {
        if (Geom::dot(*other, direction) < 0 || o < e.outline) return false;
      } else if (outlines_[o].winding(p) != 0) {
        return false;
      }
    }
    return true;
  }

  // The kept edges joined into closed outlines.
  std::optional<Geom::PathVector> join() {
    std::map<int, std::vector<std::size_t>> leaving;
    for (std::size_t k = 0; k < edges_.size(); ++k)
      if (edges_[k].kept && edges_[k].start >= 0) leaving[edges_[k].start].push_back(k);
    Geom::PathVector result;
    for (std::size_t k = 0; k < edges_.size(); ++k) {
      if (!edges_[k].kept || edges_[k].used) continue;
      edges_[k].used = true;
      if (edges_[k].start < 0) {
        result.push_back(outlines_[edges_[k].outline]);
        continue;
      }
      std::vector<std::size_t> loop{k};
      for (;;) {
        const Edge& last = edges_[loop.back()];
        const std::size_t next = loop.back() + 1 == first_[last.outline + 1] ? first_[last.outline] : loop.back() + 1;
        if (next == k) break;
        // On along the same outline where it is kept, else closed where the loop began, else on
        // along another outline from here.
        std::optional<std::size_t> chosen;
        if (edges_[next].kept && !edges_[next].used) {
          chosen = next;
        } else if (edges_[k].start == last.end) {
          break;
        } else {
          for (std::size_t candidate : leaving[last.end])
            if (!edges_[candidate].used) {
              chosen = candidate;
              break;
            }
        }
        if (!chosen) return std::nullopt;
        edges_[*chosen].used = true;
        loop.push_back(*chosen);
      }
      result.push_back(pathOf(loop));
    }
    return result;
  }

  static bool continuesStraight(const Geom::Curve& before, const Geom::Curve& after) {
    if (!before.isLineSegment() || !after.isLineSegment()) return false;
    const Geom::Point a = before.finalPoint() - before.initialPoint(), b = after.finalPoint() - after.initialPoint();
    return Geom::dot(a, b) > 0 && std::fabs(Geom::cross(a, b)) <= 1e-12 * Geom::L2(a) * Geom::L2(b);
  }

  // The path of a loop of edges, with the cut points on their vertices; a line going on straight
  // across a cut becomes one line.
  Geom::Path pathOf(const std::vector<std::size_t>& loop) const {
    std::vector<std::unique_ptr<Geom::Curve>> parts;
    for (std::size_t k : loop) {
      const Edge& e = edges_[k];
      const std::vector<Piece> list = pieces(e);
      for (std::size_t p = 0; p < list.size(); ++p) {
        const Geom::Curve& whole = curve(e.outline, list[p].curve);
        std::unique_ptr<Geom::Curve> part(list[p].from == 0 && list[p].to == 1 ? whole.duplicate()
                                                                                : whole.portion(list[p].from, list[p].to));
        if (p == 0) part->setInitial(vertices_[static_cast<std::size_t>(e.start)]);
        if (p + 1 == list.size()) part->setFinal(vertices_[static_cast<std::size_t>(e.end)]);
        if (p == 0 && !parts.empty() && continuesStraight(*parts.back(), *part)) {
          parts.back()->setFinal(part->finalPoint());
          continue;
        }
        parts.push_back(std::move(part));
      }
    }
    if (parts.size() > 1 && continuesStraight(*parts.back(), *parts.front())) {
      parts.front()->setInitial(parts.back()->initialPoint());
      parts.pop_back();
    }
    Geom::Path path(parts.front()->initialPoint());
    for (const auto& part : parts) path.append(*part);
    path.close(true);
    return path;
  }

  std::vector<Geom::Path> outlines_;
  std::vector<std::vector<Cut>> cuts_;
  std::vector<Edge> edges_;
  std::vector<std::size_t> first_;  // each outline's first edge, then the end
  std::vector<Geom::Point> vertices_;
  std::map<std::pair<int64_t, int64_t>, std::vector<int>> grid_;
};

sdk::ErrorCode unite(const sdk::PathfinderOptions* options, sdk::ArtHandle* arts, int32_t count) {
  if (options == nullptr || arts == nullptr || count <= 0) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    std::vector<sdk::ArtHandle> paths;
    for (int32_t i = 0; i < count; ++i) collectPaths(d, arts[i], paths);
    std::vector<Geom::Path> outlines;
    for (sdk::ArtHandle path : paths)
      if (auto shape = outline(d.segments(path)); shape && Union::signedArea(*shape) != 0)
        outlines.push_back(std::move(*shape));
    if (outlines.empty()) return;
    const doc::PathStyle style = d.pathStyle(paths.front());
    // Outlines whose pieces do not join up stay as they are.
    const Geom::PathVector united = Union(outlines).run().value_or(Geom::PathVector(outlines.begin(), outlines.end()));
    const bool compound = united.size() > 1;
    const sdk::ArtHandle result =
        d.newArt(compound ? doc::ArtType::kCompoundPath : doc::ArtType::kPath, doc::PaintOrder::kAbove, arts[0]);
    for (const Geom::Path& piece : united) {
      const sdk::ArtHandle path =
          compound ? d.newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnBottom, result) : result;
      d.setSegments(path, segmentsOf(piece));
      d.setClosed(path, true);
    }
    d.setPathStyle(result, style);
    for (int32_t i = 0; i < count; ++i) d.dispose(arts[i]);
  });
}

constexpr sdk::PathfinderSuite kTable{unite};

}  // namespace

const sdk::PathfinderSuite& pathfinderSuiteTable() { return kTable; }

}  // namespace host
