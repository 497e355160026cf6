#include "platform/host/suites/shape_union.h"

#include <clipper.hpp>

#include <2geom/bezier-curve.h>
#include <2geom/path.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

// The union is found on polygons by Clipper, which takes each shape's fill rule and is exact on
// integer points: every curve is flattened onto a fine grid, each shape is made simple under its
// own rule, and the simple shapes are united. The curves are then put back: every edge of the
// result lies on a chord of some input outline, so a run of edges along one outline is that
// outline's curves between the run's ends, and the ends, where the result goes from one outline to
// another, are refined to where the two curves meet.
namespace host {
namespace {

namespace cl = ClipperLib;

constexpr double kFlatness = 0.005;  // pt a flattened curve may stray from the curve
constexpr int kMaxSteps = 1024;      // chords for one curve
constexpr double kOnChord = 2;       // grid units: the rounding of a crossing Clipper finds, with room

// A place on an outline: the curve's index plus the time on it.
using Place = double;

struct Flat {
  const Geom::Path* path;
  cl::Path points;
  std::vector<Place> at;  // of each point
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

class Uniter {
 public:
  explicit Uniter(const std::vector<FilledShape>& shapes) : shapes_(shapes) {}

  Geom::PathVector run() {
    chooseGrid();
    cl::Paths simple;
    for (const FilledShape& shape : shapes_) {
      cl::Clipper clipper;
      clipper.PreserveCollinear(true);
      for (const Geom::Path& path : shape.outlines) {
        Flat flat = flatten(path);
        if (flat.points.size() < 3) continue;
        clipper.AddPath(flat.points, cl::ptSubject, true);
        flats_.push_back(std::move(flat));
      }
      const cl::PolyFillType rule = shape.evenOdd ? cl::pftEvenOdd : cl::pftNonZero;
      cl::Paths filled;
      clipper.Execute(cl::ctUnion, filled, rule, rule);
      simple.insert(simple.end(), filled.begin(), filled.end());
    }
    cl::Clipper clipper;
    clipper.PreserveCollinear(true);
    clipper.AddPaths(simple, cl::ptSubject, true);
    cl::Paths united;
    clipper.Execute(cl::ctUnion, united, cl::pftNonZero, cl::pftNonZero);
    indexChords();
    Geom::PathVector result;
    for (const cl::Path& polygon : united)
      for (const cl::Path& loop : loopsOf(polygon))
        if (loop.size() >= 3 && std::fabs(cl::Area(loop)) > 4)
          if (std::optional<Geom::Path> path = curvesOf(loop)) result.push_back(std::move(*path));
    return result;
  }

 private:
  // Where an edge of the result lies on an input outline, between two places on it.
  struct Label {
    int flat = -1;  // none: a straight edge of no chord
    bool forward = true;
    Place from = 0, to = 0;
    double span = 0;  // how far it goes along the outline
  };

  // A power of two, so that points go onto the grid and back exactly; as fine as keeps Clipper's
  // coordinates in its fast range, never coarser than 1/1024 pt where its full range allows.
  void chooseGrid() {
    double extent = 1;
    for (const FilledShape& shape : shapes_)
      if (const Geom::OptRect box = shape.outlines.boundsFast())
        extent = std::max({extent, std::fabs(box->left()), std::fabs(box->right()), std::fabs(box->top()),
                           std::fabs(box->bottom())});
    int exponent = std::clamp(static_cast<int>(std::floor(std::log2(double(1 << 29) / extent))), -1074, 20);
    if (exponent < 10 && std::ldexp(extent, 10) < std::ldexp(1.0, 60)) exponent = 10;
    while (std::ldexp(extent, exponent) >= std::ldexp(1.0, 61)) --exponent;
    scale_ = std::ldexp(1.0, exponent);
  }

  cl::IntPoint grid(Geom::Point p) const {
    return {static_cast<cl::cInt>(std::llround(p.x() * scale_)), static_cast<cl::cInt>(std::llround(p.y() * scale_))};
  }
  Geom::Point point(const cl::IntPoint& p) const { return {double(p.X) / scale_, double(p.Y) / scale_}; }

  Flat flatten(const Geom::Path& path) const {
    Flat flat{&path, {}, {}};
    for (std::size_t k = 0; k < path.size(); ++k) {
      const Geom::Curve& c = path[k];
      const int n = steps(c);
      for (int j = 0; j < n; ++j) {
        const double t = double(j) / n;
        const cl::IntPoint p = grid(j == 0 ? c.initialPoint() : c.pointAt(t));
        if (!flat.points.empty() && flat.points.back() == p) continue;
        flat.points.push_back(p);
        flat.at.push_back(double(k) + t);
      }
    }
    while (flat.points.size() > 1 && flat.points.back() == flat.points.front()) {
      flat.points.pop_back();
      flat.at.pop_back();
    }
    return flat;
  }

  // A polygon cut where it passes a point again into loops that pass no point twice, so that shapes
  // which only touch stay apart (Clipper's own strictly simple output takes time growing with the
  // square of a polygon's points).
  static std::vector<cl::Path> loopsOf(const cl::Path& polygon) {
    std::vector<cl::Path> loops;
    cl::Path stack;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> seen;  // the stack's places of a point
    const auto hash = [](const cl::IntPoint& p) { return key(p.X, p.Y); };
    for (const cl::IntPoint& p : polygon) {
      std::vector<std::size_t>& places = seen[hash(p)];
      std::optional<std::size_t> again;
      for (std::size_t place : places)
        if (stack[place] == p) again = place;
      if (!again) {
        places.push_back(stack.size());
        stack.push_back(p);
        continue;
      }
      cl::Path loop(stack.begin() + static_cast<std::ptrdiff_t>(*again), stack.end());
      for (std::size_t k = *again + 1; k < stack.size(); ++k) std::erase(seen[hash(stack[k])], k);
      stack.resize(*again + 1);
      loops.push_back(std::move(loop));
    }
    loops.push_back(std::move(stack));
    return loops;
  }

  static std::uint64_t key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(y));
  }
  std::int64_t cellOf(double v) const { return static_cast<std::int64_t>(std::floor(v / cell_)); }

  // Every chord under the cells it passes, by points at most half a cell apart.
  void indexChords() {
    double length = 0;
    std::size_t count = 0;
    for (const Flat& flat : flats_)
      for (std::size_t i = 0; i < flat.points.size(); ++i) {
        length += chordLength(flat, i);
        ++count;
      }
    cell_ = std::max(count ? length / double(count) : 1.0, 16 * kOnChord);
    for (std::size_t f = 0; f < flats_.size(); ++f)
      for (std::size_t i = 0; i < flats_[f].points.size(); ++i) {
        const auto [a, b] = chord(flats_[f], i);
        const int samples = static_cast<int>(std::ceil(chordLength(flats_[f], i) / (cell_ / 2))) + 1;
        std::uint64_t last = 0;
        for (int s = 0; s <= samples; ++s) {
          const double u = double(s) / samples;
          const std::uint64_t k = key(cellOf(a.first + u * (b.first - a.first)), cellOf(a.second + u * (b.second - a.second)));
          if (s > 0 && k == last) continue;
          chords_[k].push_back({static_cast<std::uint32_t>(f), static_cast<std::uint32_t>(i)});
          last = k;
        }
      }
  }

  using XY = std::pair<double, double>;
  static std::pair<XY, XY> chord(const Flat& flat, std::size_t i) {
    const cl::IntPoint& a = flat.points[i];
    const cl::IntPoint& b = flat.points[(i + 1) % flat.points.size()];
    return {{double(a.X), double(a.Y)}, {double(b.X), double(b.Y)}};
  }
  static double chordLength(const Flat& flat, std::size_t i) {
    const auto [a, b] = chord(flat, i);
    return std::hypot(b.first - a.first, b.second - a.second);
  }

  // The place on the outline at fraction u of chord i.
  static Place placeOn(const Flat& flat, std::size_t i, double u) {
    const double from = flat.at[i];
    double to = flat.at[(i + 1) % flat.at.size()];
    if (to <= from) to += double(flat.path->size());
    const Place p = from + u * (to - from);
    return p >= double(flat.path->size()) ? p - double(flat.path->size()) : p;
  }

  // The chords both ends of an edge lie on, the one going on from `previous` first.
  Label label(const cl::IntPoint& p, const cl::IntPoint& q, const Label& previous) const {
    const double px = double(p.X), py = double(p.Y), qx = double(q.X), qy = double(q.Y);
    std::optional<Label> first;
    for (std::int64_t x = cellOf(px) - 1; x <= cellOf(px) + 1; ++x)
      for (std::int64_t y = cellOf(py) - 1; y <= cellOf(py) + 1; ++y) {
        const auto found = chords_.find(key(x, y));
        if (found == chords_.end()) continue;
        for (const auto& [f, i] : found->second) {
          const Flat& flat = flats_[f];
          // Plain names, not a structured binding: the lambda below takes them, which clang 14 refuses
          // of bindings.
          const auto ends = chord(flat, i);
          const auto& a = ends.first;
          const auto& b = ends.second;
          const double dx = b.first - a.first, dy = b.second - a.second, length2 = dx * dx + dy * dy;
          if (length2 == 0) continue;
          const auto fraction = [&](double sx, double sy) -> std::optional<double> {
            const double u = ((sx - a.first) * dx + (sy - a.second) * dy) / length2;
            const double reach = kOnChord / std::sqrt(length2);
            if (u < -reach || u > 1 + reach) return std::nullopt;
            if (std::fabs((sx - a.first) * dy - (sy - a.second) * dx) > kOnChord * std::sqrt(length2)) return std::nullopt;
            return std::clamp(u, 0.0, 1.0);
          };
          const auto u0 = fraction(px, py), u1 = fraction(qx, qy);
          if (!u0 || !u1 || *u0 == *u1) continue;
          const Place from = placeOn(flat, i, *u0), to = placeOn(flat, i, *u1);
          const bool forward = *u1 > *u0;
          const Label on{static_cast<int>(f), forward, from, to, distance(flat, forward ? from : to, forward ? to : from)};
          if (previous.flat == on.flat && previous.forward == on.forward && same(flat, previous.to, on.from)) return on;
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
  bool continues(const Label& a, const Label& b) const {
    return a.flat >= 0 && a.flat == b.flat && a.forward == b.forward && same(flats_[a.flat], a.to, b.from);
  }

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

  // A crossing of c at s and d at t found on the chords, refined by Newton's method while that
  // brings the two points closer; a tangency stays as found.
  static std::pair<double, double> refined(const Geom::Curve& c, const Geom::Curve& d, double s, double t) {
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

  // Where the result goes from run a to run b: both runs' places moved to where their curves meet.
  Geom::Point junction(Label* a, Label* b, const cl::IntPoint& at) const {
    if (a->flat < 0 && b->flat < 0) return point(at);
    if (a->flat < 0) return pointAt(*b, b->from, !b->forward);
    if (b->flat < 0) return pointAt(*a, a->to, a->forward);
    const auto [ka, ta] = curveAt(*a, a->to, a->forward);
    const auto [kb, tb] = curveAt(*b, b->from, !b->forward);
    const Geom::Curve &ca = curve(*a, ka), &cb = curve(*b, kb);
    const Geom::Point pa = ca.pointAt(ta), pb = cb.pointAt(tb);
    if (pa == pb) return pa;
    const auto [sa, sb] = refined(ca, cb, ta, tb);
    const Geom::Point ra = ca.pointAt(sa), rb = cb.pointAt(sb);
    if (Geom::distance(ra, rb) < Geom::distance(pa, pb)) {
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

  // The curves of one polygon of the result.
  std::optional<Geom::Path> curvesOf(const cl::Path& polygon) const {
    const std::size_t n = polygon.size();
    std::vector<Label> labels(n);
    Label previous;
    for (std::size_t e = 0; e < n; ++e) previous = labels[e] = label(polygon[e], polygon[(e + 1) % n], previous);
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
      return labels[0].forward ? whole : whole.reversed();
    }
    std::vector<Label> runs;
    std::vector<cl::IntPoint> corners;  // where each run starts
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t e = (start + k) % n;
      if (k > 0 && continues(runs.back(), labels[e])) {
        runs.back().to = labels[e].to;
        runs.back().span += labels[e].span;
        continue;
      }
      runs.push_back(labels[e]);
      corners.push_back(polygon[e]);
    }
    std::vector<Geom::Point> joins(runs.size());  // where each run starts
    for (std::size_t r = 0; r < runs.size(); ++r)
      joins[r] = junction(&runs[(r + runs.size() - 1) % runs.size()], &runs[r], corners[r]);
    std::vector<std::unique_ptr<Geom::Curve>> curves;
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
    if (curves.empty()) return std::nullopt;
    curves.back()->setFinal(curves.front()->initialPoint());
    Geom::Path path(curves.front()->initialPoint());
    for (const auto& c : curves) path.append(*c);
    path.close(true);
    return path;
  }

  const std::vector<FilledShape>& shapes_;
  double scale_ = 1;
  double cell_ = 1;
  std::vector<Flat> flats_;
  std::unordered_map<std::uint64_t, std::vector<std::pair<std::uint32_t, std::uint32_t>>> chords_;
};

}  // namespace

Geom::PathVector uniteShapes(const std::vector<FilledShape>& shapes) { return Uniter(shapes).run(); }

}  // namespace host
