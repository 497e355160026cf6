// Outlines put back on their curves that cross where the flattening parted them: each cut where it
// crosses itself, and those that cross each other joined by lib2geom's intersection graph.
#include <map>
#include <tuple>

#include <2geom/bezier-curve.h>
#include <2geom/exception.h>
#include <2geom/intersection-graph.h>
#include <2geom/polynomial.h>
#include <2geom/utils.h>

#include "platform/host/suites/shape_union_steps.h"

namespace host::unite {
namespace {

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

// A cubic whose roots are found without lib2geom's endless case: once halving a curve stalls, its
// root finder splits it at the first root of its derivative, which, where a handle lies level with
// the curve's end (to a few units of the last digit), is that end itself; the split gives the same
// piece back and it recurses until the stack runs out whenever the level is a hair from the value
// sought and the handles keep two changes of sign. Such a cubic's roots are found here by halving
// each of its monotone pieces; every other is lib2geom's own.
class LevelEndSafeCubic final : public Geom::CubicBezier {
 public:
  explicit LevelEndSafeCubic(const Geom::CubicBezier& c) : Geom::CubicBezier(c) {}
  Geom::Curve* duplicate() const override { return new LevelEndSafeCubic(*this); }

  std::vector<Geom::Coord> roots(Geom::Coord v, Geom::Dim2 d) const override {
    const Geom::Bezier b = inner[d] - v;
    // lib2geom takes an end within 1e-10 of the value for a root, and finds those.
    const auto level = [](double end, double handle) {
      return std::fabs(end) >= 1e-10 && std::fabs(handle - end) <= 0x1p-40 * std::fabs(end);
    };
    int changes = 0, sign = 0;
    for (std::size_t k = 0; k < 4; ++k)
      if (const int s = (b[k] > 0) - (b[k] < 0); s != 0) {
        changes += sign != 0 && s != sign;
        sign = s;
      }
    if (changes < 2 || !(level(b[0], b[1]) || level(b[3], b[2]))) return Geom::CubicBezier::roots(v, d);
    // The derivative, a quadratic in Bernstein form, in powers of t.
    const double p = b[1] - b[0], q = b[2] - b[1], r = b[3] - b[2];
    std::vector<double> cuts{0};
    for (const double t : Geom::solve_quadratic(p - 2 * q + r, 2 * (q - p), p))
      if (t > 0 && t < 1) cuts.push_back(t);
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(1);
    std::vector<Geom::Coord> found;
    if (b[0] == 0) found.push_back(0);
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
      double low = cuts[k], high = cuts[k + 1];
      const double from = b.valueAt(low), to = b.valueAt(high);
      if (to == 0) {
        found.push_back(high);
        continue;
      }
      if (from == 0 || (from > 0) == (to > 0)) continue;
      for (double middle = (low + high) / 2; low < middle && middle < high; middle = (low + high) / 2) {
        const double value = b.valueAt(middle);
        if (value == 0) low = high = middle;
        else ((value > 0) == (from > 0) ? low : high) = middle;
      }
      found.push_back((low + high) / 2);
    }
    return found;
  }
};

// The outlines with every cubic made a LevelEndSafeCubic, for lib2geom's winding and intersection
// graph to use.
Geom::PathVector levelEndSafe(const Geom::PathVector& outlines) {
  Geom::PathVector safe;
  for (const Geom::Path& path : outlines) {
    Geom::Path copy(path.initialPoint());
    for (auto c = path.begin(); c != path.end_open(); ++c) {
      if (const auto* cubic = dynamic_cast<const Geom::CubicBezier*>(&*c)) copy.append(new LevelEndSafeCubic(*cubic));
      else copy.append(c->duplicate());
    }
    copy.close(path.closed());
    safe.push_back(std::move(copy));
  }
  return safe;
}
}  // namespace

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

double signedArea(const std::vector<std::unique_ptr<Geom::Curve>>& curves) {
  return signedArea(curves, [](const std::unique_ptr<Geom::Curve>& c) -> const Geom::Curve& { return *c; });
}
double signedArea(const Geom::Path& path) {
  return signedArea(path, [](const Geom::Curve& c) -> const Geom::Curve& { return c; });
}

std::pair<double, double> refined(const Geom::Curve& c, const Geom::Curve& d, double s, double t, bool halving) {
  constexpr int kMostHalvings = 30;
  for (int step = 0; step < 12; ++step) {
    const std::vector<Geom::Point> a = c.pointAndDerivatives(s, 1), b = d.pointAndDerivatives(t, 1);
    const Geom::Point gap = a[0] - b[0];
    const double det = Geom::cross(b[1], a[1]);
    if (gap == Geom::Point(0, 0) || std::fabs(det) <= 1e-9 * Geom::L2(a[1]) * Geom::L2(b[1])) break;
    // Where the curves cross at a narrow angle, their tangents meet far past the meeting: the
    // step is halved until it brings the points closer (not where they have met to the doubles'
    // digits, as most meetings end).
    const double ds = Geom::cross(gap, b[1]) / det, dt = Geom::cross(a[1], -gap) / det;
    const int halvings = halving && Geom::L2(gap) > 1e-9 * (1 + Geom::L2(a[0])) ? kMostHalvings : 0;
    bool closer = false;
    for (int halving = 0; halving <= halvings && !closer; ++halving) {
      const double ns = std::clamp(s + std::ldexp(ds, -halving), 0.0, 1.0);
      const double nt = std::clamp(t + std::ldexp(dt, -halving), 0.0, 1.0);
      if ((closer = Geom::distance(c.pointAt(ns), d.pointAt(nt)) < Geom::L2(gap))) std::tie(s, t) = std::pair(ns, nt);
    }
    if (!closer) break;
  }
  return {s, t};
}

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

namespace {
// The lengths of outlines united, along which they may overlap: outlines that cross by less than
// the flattening overlap along the shorter of each two, so along all but the longest. A small
// outline lost in a union (lib2geom's, where outlines run along each other a hair apart) is
// then told by the area it leaves out, however long the others are.
struct Overlaps {
  double sum = 0, longest = 0;

  void add(double length) {
    sum += length;
    longest = std::max(longest, length);
  }
  double shorter() const { return sum - longest; }
};
}  // namespace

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
    return a.empty() ? b : Geom::PathIntersectionGraph(levelEndSafe(a), levelEndSafe(b)).getUnion();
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
    // and the outlines' lengths: all of them, and the outer ones'.
    double outerArea = 0, islandArea = 0, holeArea = 0, lengths = 0;
    Overlaps outerAlong;
    std::vector<double> sizes, along;  // of each member
    bool joined = true;
    try {
      for (const std::size_t k : members) {
        lengths += along.emplace_back(length(outlines[k]));
        if (const double size = sizes.emplace_back(signedArea(outlines[k])); size < 0) {
          holeArea -= size;
          holes = united(holes, Geom::PathVector(outlines[k].reversed()));
        }
      }
      std::vector<double> holeSizes;
      for (const Geom::Path& hole : holes) holeSizes.push_back(std::fabs(signedArea(hole)));
      const Geom::PathVector safeHoles = levelEndSafe(holes);
      for (std::size_t m = 0; m < members.size(); ++m) {
        const std::size_t k = members[m];
        const double size = sizes[m];
        if (size < 0) continue;
        // An island lies in a hole larger than itself: an outline a hole pokes out of by less than
        // the flattening may start where they cross.
        bool island = false;
        for (std::size_t h = 0; h < holes.size() && !island; ++h)
          island = holeSizes[h] > size &&
                   (safeHoles[h].winding(outlines[k].initialPoint()) != 0 || safeHoles[h].winding(outlines[k].pointAt(0.5)) != 0);
        (island ? islandArea : outerArea) += size;
        if (!island) outerAlong.add(along[m]);
        (island ? islands : outer) = united(island ? islands : outer, Geom::PathVector(outlines[k]));
      }
      if (!islands.empty() && !holes.empty())
        holes = Geom::PathIntersectionGraph(levelEndSafe(holes), levelEndSafe(islands)).getAminusB();
    } catch (const Geom::Errors&) {
      joined = false;
    } catch (const Geom::Exception&) {
      joined = false;
    }
    // The outlines overlap where they cross, by less than the flattening across (the outer ones by
    // a few times that where a corner was refined between curves meeting at a narrow angle).
    const double outerCovered = covered(outer);
    if (!joined || std::fabs(std::fabs(outerCovered) - outerArea) > 8 * kFlatness * outerAlong.shorter() ||
        std::fabs(std::fabs(covered(holes)) - (holeArea - islandArea)) > 4 * kFlatness * lengths) {
      for (const std::size_t k : members) kept.push_back(outlines[k]);
      continue;
    }
    // lib2geom's union may turn the other way (its holes against it still).
    for (const Geom::Path& path : outer) kept.push_back(outerCovered < 0 ? path.reversed() : path);
    for (const Geom::Path& path : holes) kept.push_back(signedArea(path) > 0 ? path.reversed() : path);
  }
  outlines = std::move(kept);
}

}  // namespace host::unite
