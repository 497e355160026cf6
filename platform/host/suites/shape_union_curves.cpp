// The curves put back along the union's polygons: every edge of the result lies on a chord of some
// input outline, so a run of edges along one outline is that outline's curves between the run's
// ends, and the ends, where the result goes from one outline to another, are refined to where the
// two curves meet.
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>

#include <2geom/bezier-curve.h>

#include "platform/host/suites/shape_union_steps.h"

namespace host::unite {
namespace {

// How far from a corner of the united chords the curves' own meeting may lie: at a shallow
// crossing the chords meet up to the flattening over the angle's sine away from the curves.
constexpr double kMeetingReach = 0.5;
constexpr double kLensReach = 2;  // how far along a lens between arcs all but touching the corner may lie
constexpr double kLeastArea = 4;  // square grid units an outline of the result must cover
constexpr double kOnChord = 2;    // grid units: the rounding of a crossing Clipper finds, with room
constexpr std::size_t kMostAnchors = 3;  // anchors a corner's meeting is refined on across
constexpr double kNearEnd = 1e-6;        // a curve's time this near an end is there, for the meeting
constexpr double kMet = 1e-9;            // pt: curves this close have met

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
std::vector<cl::Path> loopsOf(cl::Path polygon) {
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

using XY = std::pair<double, double>;
std::pair<XY, XY> chordOf(const cl::Path& points, std::size_t i) {
  const cl::IntPoint& a = points[i];
  const cl::IntPoint& b = points[(i + 1) % points.size()];
  return {{double(a.X), double(a.Y)}, {double(b.X), double(b.Y)}};
}
double lengthOf(const cl::Path& points, std::size_t i) {
  const auto [a, b] = chordOf(points, i);
  const double dx = b.first - a.first, dy = b.second - a.second;
  return std::sqrt(dx * dx + dy * dy);
}

// The corners of the result, to find the outlines whose chords may hold an edge of it: those whose
// bounds, widened by the reach of a chord, hold a corner. Inside a crowd most outlines are covered
// whole, and flattening them again and indexing their chords would cost more than all the rest of
// the unite. The corners are looked for in square cells about a quarter of an outline wide (the
// outlines within a cell of the result's are few beside those inside it), an outline over many of
// them taken as it is.
class Corners {
 public:
  Corners(const Polygons& united, double side) : side_(side) {
    for (const Polygon& polygon : united)
      for (const cl::IntPoint& p : polygon.points) cells_.emplace_back(cell(p.X), cell(p.Y));
    std::sort(cells_.begin(), cells_.end());
    cells_.erase(std::unique(cells_.begin(), cells_.end()), cells_.end());
    cells_.shrink_to_fit();  // held on, a cell for the many corners in it
  }

  // Whether a corner lies in the cells from (left, top) to (right, bottom).
  bool within(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const {
    for (std::int64_t x = left; x <= right; ++x) {
      const auto it = std::lower_bound(cells_.begin(), cells_.end(), std::pair(x, top));
      if (it != cells_.end() && it->first == x && it->second <= bottom) return true;
    }
    return false;
  }
  // Whether a corner lies within a cell of the box.
  bool touches(const GridBox& box) const {
    return within(cell(box.left) - 1, cell(box.top) - 1, cell(box.right) + 1, cell(box.bottom) + 1);
  }

  bool near(const GridBox& box) const {
    constexpr cl::cInt kReach = 2 * static_cast<cl::cInt>(kOnChord);
    constexpr std::int64_t kMostCells = 256;
    const std::int64_t left = cell(box.left - kReach), right = cell(box.right + kReach);
    const std::int64_t top = cell(box.top - kReach), bottom = cell(box.bottom + kReach);
    if ((right - left + 1) * (bottom - top + 1) > kMostCells) return true;
    for (std::int64_t x = left; x <= right; ++x)
      for (std::int64_t y = top; y <= bottom; ++y)
        if (std::binary_search(cells_.begin(), cells_.end(), std::pair(x, y))) return true;
    return false;
  }

 private:
  std::int64_t cell(cl::cInt v) const { return static_cast<std::int64_t>(std::floor(double(v) / side_)); }

  double side_;
  std::vector<std::pair<std::int64_t, std::int64_t>> cells_;
};

// The flattening with every chord that lies farther than a cell from every corner made a gap (no
// edge of the result lies on it, and the corners look for none there), and the points between two
// such chords left out, each run of them one chord.
void thin(Flat& flat, const Corners& looked) {
  const std::size_t n = flat.points.size();
  std::vector<char> near(n);
  for (std::size_t i = 0; i < n; ++i) {
    const cl::IntPoint &a = flat.points[i], &b = flat.points[(i + 1) % n];
    near[i] = !flat.gap(i) && looked.touches({std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)});
  }
  std::size_t count = 1;
  for (std::size_t i = 1; i < n; ++i) count += near[i - 1] || near[i];
  if (count == n || count < 3) {
    flat.gaps.clear();
    for (std::size_t i = 0; i < n; ++i)
      if (!near[i]) flat.gaps.push_back(i);
    return;
  }
  Flat thinned{flat.path, {}, {}, flat.firstIn, {}, {}};
  thinned.points.reserve(count);
  thinned.out.reserve(count);
  std::size_t a = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && !near[i - 1] && !near[i]) continue;
    while (a < flat.arrivals.size() && flat.arrivals[a].first < i) ++a;
    if (a < flat.arrivals.size() && flat.arrivals[a].first == i) thinned.arrivals.emplace_back(thinned.points.size(), flat.arrivals[a].second);
    if (!near[i]) thinned.gaps.push_back(thinned.points.size());
    thinned.points.push_back(flat.points[i]);
    thinned.out.push_back(flat.out[i]);
  }
  flat = std::move(thinned);
}

// The chords of the flattened outlines, indexed, and the curves put back along polygons on them.
class CurveRestorer {
 public:
  // The chords of the outlines flattened, on cells about `cell` wide, but for their gaps.
  CurveRestorer(const std::vector<Flat>& flats, const Grid& grid, double cell) : grid_(grid), flats_(flats), cell_(cell) {
    indexChords();
  }

  // The curves of one polygon of the result, closed.
  std::vector<std::unique_ptr<Geom::Curve>> curvesOf(const cl::Path& polygon) const;

 private:
  std::int64_t cellOf(double v) const { return static_cast<std::int64_t>(std::floor(v / cell_)); }

  // Every chord under the cells it passes, by points at most half a cell apart. The cells are
  // gathered in square blocks of a few hundred chords: the index is listed by block, counted first
  // so that it is made once at its size, and sorted by cell a block at a time, so that making it
  // and looking in it stay within a block's share of memory however many chords there are. The
  // gaps, where no corner of the polygons lies within a cell, are left out: the edges from a corner
  // are looked for in the cells next to the corner's only, and most chords of the outlines near the
  // result lie inside it.
  void indexChords() {
    std::size_t count = 0;
    GridBox extent{0, 0, 0, 0};
    for (const Flat& flat : flats_) {
      extent = count == 0 ? boxOf(flat.points) : joined(extent, boxOf(flat.points));
      count += flat.points.size();
    }
    left_ = cellOf(double(extent.left)) - 1;
    top_ = cellOf(double(extent.top)) - 1;
    const double width = double(cellOf(double(extent.right)) + 2 - left_), height = double(cellOf(double(extent.bottom)) + 2 - top_);
    const double blocks = std::max(1.0, double(count) / 128);
    blockSide_ = static_cast<std::int64_t>(std::ceil(std::max(std::sqrt(width * height / blocks), std::max(width, height) / blocks)));
    across_ = static_cast<std::size_t>(width / double(blockSide_)) + 1;
    down_ = static_cast<std::size_t>(height / double(blockSide_)) + 1;
    blockStart_.assign(across_ * down_ + 1, 0);
    const auto each = [&](auto&& take) {
      for (std::size_t f = 0; f < flats_.size(); ++f)
        for (std::size_t i = 0; i < flats_[f].points.size(); ++i) {
          if (flats_[f].gap(i)) continue;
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

  static std::pair<XY, XY> chord(const Flat& flat, std::size_t i) { return chordOf(flat.points, i); }
  static double chordLength(const Flat& flat, std::size_t i) { return lengthOf(flat.points, i); }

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
    if (flat.gap(i)) return std::nullopt;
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
  // near the corner. Two arcs of two outlines may meet a hair past an anchor of either, where the
  // corner of their chords lies before it: the meeting is refined on across such anchors, onto the
  // curve beside (along one outline, across the anchors of a spike's hair-long curves, the two runs
  // would pass each other).
  // Curves that lie almost along each other (a spike back along itself a hair apart) meet far from
  // it, if at all: there the corner stays where the chords put it.
  Geom::Point junction(Label* a, Label* b, const cl::IntPoint& at, int turn) const {
    if (a->flat < 0 && b->flat < 0) return grid_.point(at);
    if (a->flat < 0) return pointAt(*b, b->from, !b->forward);
    if (b->flat < 0) return pointAt(*a, a->to, a->forward);
    const auto [ka, ta] = curveAt(*a, a->to, a->forward);
    const auto [kb, tb] = curveAt(*b, b->from, !b->forward);
    const Geom::Curve &ca = curve(*a, ka), &cb = curve(*b, kb);
    const Geom::Point pa = ca.pointAt(ta), pb = cb.pointAt(tb);
    if (pa == pb) return pa;
    const auto [sa, sb] = refined(ca, cb, ta, tb, a->flat != b->flat);
    // Curves all but parallel at the corner step far: one run to its curve's far end, where a loop
    // closed within a hair comes back to the corner, would go round the curve the other way.
    if (runsWhole(ca, ta, sa) || runsWhole(cb, tb, sb)) return Geom::middle_point(pa, pb);
    Meeting m{ka, sa, kb, sb};
    double reach = kMeetingReach;
    if (a->flat != b->flat) {
      m = meetingAcrossAnchors(*a, *b, m, turn);
      reach = meetingAlongLens(*a, *b, at, turn, m);
    }
    const Geom::Curve &ra = curve(*a, m.ja), &rb = curve(*b, m.jb);
    const Geom::Point ma = ra.pointAt(m.sa), mb = rb.pointAt(m.sb);
    if (Geom::distance(ma, mb) < Geom::distance(pa, pb) &&
        Geom::distance(Geom::middle_point(ma, mb), grid_.point(at)) <= reach && samePass(ca, ta, ra, m.sa) &&
        samePass(cb, tb, rb, m.sb)) {
      // A run moved onto another curve goes as much farther, or less far, along its outline: its
      // span says which way round the outline it goes (across curves of no length, either), and
      // the curves it went on by say how far, though that be more than half of a short outline.
      if (m.onA != 0) a->span += (a->forward ? 1 : -1) * (m.onA + m.sa - ta);
      if (m.onB != 0) b->span -= (b->forward ? 1 : -1) * (m.onB + m.sb - tb);
      a->to = wrapped(*a, double(m.ja) + m.sa);
      b->from = wrapped(*b, double(m.jb) + m.sb);
      return Geom::middle_point(ma, mb);
    }
    return Geom::middle_point(pa, pb);
  }
  // A corner's meeting: the curve and time on each run's outline, and the curves each has gone on
  // by along its outline from the corner's own.
  struct Meeting {
    std::size_t ja;
    double sa;
    std::size_t jb;
    double sb;
    int onA = 0, onB = 0;
    auto places() { return std::tie(ja, sa, jb, sb); }
    auto places() const { return std::tie(ja, sa, jb, sb); }
  };
  // Whether a meeting refined from time `from` to `to` on c runs the whole curve to its far end:
  // past the corner's reach, unless the curve is no longer than the flattening (a closing line a
  // hair long).
  static bool runsWhole(const Geom::Curve& c, double from, double to) {
    return std::fabs(to - from) > 1 - kNearEnd && c.boundsFast().maxExtent() > kFlatness;
  }
  // The meeting of two outlines' curves found at a corner, refined on across the anchors either
  // reaches, onto the curves beside.
  Meeting meetingAcrossAnchors(const Label& a, const Label& b, const Meeting& found, int turn) const {
    Meeting m = found;
    int wayA = 0, wayB = 0;  // the way each has gone across an anchor, on past a curve of no length
    for (std::size_t across = 0; across < kMostAnchors; ++across) {
      // Newton's method stops at an end, or short of it where each step past it is halved; where
      // the curves meet there, they meet. Once across, the meeting goes on the same way, from the
      // far end of the curve it went onto (or anywhere on one no longer than the flattening).
      const auto atEnd = [](const Geom::Curve& c, double s, int way) {
        if (way == 0) return std::min(s, 1 - s) <= kNearEnd;
        return (way > 0 ? 1 - s : s) <= kNearEnd || c.boundsFast().maxExtent() <= kFlatness;
      };
      const bool endA = atEnd(curve(a, m.ja), m.sa, wayA), endB = atEnd(curve(b, m.jb), m.sb, wayB);
      const double gap = Geom::distance(curve(a, m.ja).pointAt(m.sa), curve(b, m.jb).pointAt(m.sb));
      if ((!endA && !endB) || gap <= kMet) break;
      const bool afterA = wayA != 0 ? wayA > 0 : m.sa > 0.5, afterB = wayB != 0 ? wayB > 0 : m.sb > 0.5;
      const std::size_t na = endA ? beside(a, m.ja, afterA) : m.ja, nb = endB ? beside(b, m.jb, afterB) : m.jb;
      const double ua = endA ? (afterA ? 0.0 : 1.0) : m.sa, ub = endB ? (afterB ? 0.0 : 1.0) : m.sb;
      const Geom::Curve &da = curve(a, na), &db = curve(b, nb);
      // Past curves of no length (a spike's tip drawn over and over) places go every way at once.
      if ((endA && da.isDegenerate()) || (endB && db.isDegenerate())) break;
      const auto [va, vb] = refined(da, db, ua, ub, true);
      if ((endA && runsWhole(da, ua, va)) || (endB && runsWhole(db, ub, vb)) || Geom::distance(da.pointAt(va), db.pointAt(vb)) > gap) break;
      m.places() = std::tuple(na, va, nb, vb);
      if (endA) m.onA += wayA = afterA ? 1 : -1;
      if (endB) m.onB += wayB = afterB ? 1 : -1;
    }
    // A meeting across an anchor counts only where the curves cross there the way the chords turn
    // (not at a loop from an anchor back to a hair beside it, nor where spikes touch).
    return m.places() != found.places() && crossing(a, m.ja, m.sa, b, m.jb, m.sb) != turn ? found : m;
  }
  // Arcs of two outlines that cross at a narrow angle (circles all but touching) cross twice close
  // together, the other way round at each, and their chords may cross anywhere the arcs lie within
  // twice the flattening of each other, up to about a point from either: the corner is where they
  // cross the way its chords turn, along the lens between the two (the arcs as close halfway), and
  // a meeting found the other way would draw the outline round that lens. It is looked for from a
  // meeting apart from their anchors, where spikes touching there cross no lens. The meeting moved
  // there; how far from the corner it may lie.
  double meetingAlongLens(const Label& a, const Label& b, const cl::IntPoint& at, int turn, Meeting& m) const {
    double reach = kMeetingReach;
    if (!(std::min({m.sa, 1 - m.sa, m.sb, 1 - m.sb}) > kNearEnd) || crossing(a, m.ja, m.sa, b, m.jb, m.sb) != -turn) return reach;
    const Geom::Path &pathA = *flats_[a.flat].path, &pathB = *flats_[b.flat].path;
    const double fromA = double(m.ja) + m.sa, fromB = double(m.jb) + m.sb;
    // Each side of the lens lies along the other outline halfway (a curve that loops back to its
    // anchor meets there again a whole loop away, round no lens).
    const auto alongOther = [](const Geom::Path& path, double from, double way, const Geom::Path& other) {
      const Geom::Point halfway = path.pointAt(std::fmod(from + way / 2 + double(path.size()), double(path.size())));
      return Geom::distance(halfway, other.pointAt(other.nearestTime(halfway))) <= 2 * kFlatness;
    };
    double nearest = kLensReach;
    const Meeting found = m;
    for (const int stepA : {-1, 0, 1})
      for (const int stepB : {-1, 0, 1}) {
        const std::size_t da = stepA == 0 ? found.ja : beside(a, found.ja, stepA > 0);
        const std::size_t db = stepB == 0 ? found.jb : beside(b, found.jb, stepB > 0);
        for (const Geom::CurveIntersection& x : meetingsOf(curve(a, da), curve(b, db))) {
          const double d = Geom::distance(x.point(), grid_.point(at));
          if (d >= nearest || crossing(a, da, x.first, b, db, x.second) != turn) continue;
          // On the curves beside the corner's own, not round to their far ends.
          const double wayA = along(a, fromA, double(da) + x.first, true), wayB = along(b, fromB, double(db) + x.second, true);
          if (std::fabs(wayA) >= 1 || std::fabs(wayB) >= 1) continue;
          if (!alongOther(pathA, fromA, wayA, pathB) || !alongOther(pathB, fromB, wayB, pathA)) continue;
          // A curve both outlines have, crossing one only the other has, is that other outline
          // crossing itself: the two lie along each other on the shared curve round no lens.
          if (sharedNear(curve(a, da), b, found.jb) != sharedNear(curve(b, db), a, found.ja)) continue;
          nearest = reach = d;
          m = Meeting{da, x.first, db, x.second, found.onA + stepA, found.onB + stepB};
        }
      }
    return reach;
  }
  // Whether the run's outline has curve c too, as curve k or one beside it, its control points
  // each within the flattening.
  bool sharedNear(const Geom::Curve& c, const Label& run, std::size_t k) const {
    const auto* bc = dynamic_cast<const Geom::BezierCurve*>(&c);
    if (bc == nullptr) return false;
    for (const std::size_t j : {beside(run, k, false), k, beside(run, k, true)}) {
      const auto* bo = dynamic_cast<const Geom::BezierCurve*>(&curve(run, j));
      if (bo == nullptr || bo->order() != bc->order()) continue;
      bool same = true;
      for (unsigned i = 0; same && i <= bc->order(); ++i) same = Geom::distance((*bc)[i], (*bo)[i]) <= kFlatness;
      if (same) return true;
    }
    return false;
  }
  // How far place q lies on from place p along the run's way, the shorter way round, signed.
  double along(const Label& run, Place p, Place q, bool forward) const {
    const double n = double(flats_[run.flat].path->size());
    double d = q - p;
    d -= n * std::round(d / n);
    return forward ? d : -d;
  }
  // Which way the outline turns from run a, at time s on its curve j, to run b, at time t on its
  // curve k, where the two cross there: 1 or -1 as the chords' corners turn, 0 where they touch.
  int crossing(const Label& a, std::size_t j, double s, const Label& b, std::size_t k, double t) const {
    const double x = Geom::cross(curve(a, j).unitTangentAt(s), curve(b, k).unitTangentAt(t)) * (a.forward == b.forward ? 1 : -1);
    return std::fabs(x) <= 1e-9 ? 0 : x > 0 ? 1 : -1;
  }
  // The curve after curve k of the run's outline, or before it.
  std::size_t beside(const Label& run, std::size_t k, bool after) const {
    const std::size_t n = flats_[run.flat].path->size();
    return (after ? k + 1 : k + n - 1) % n;
  }
  // Whether time s on d lies on the same pass as time t on c: a curve that comes back along itself
  // passes a meeting twice, the other way, and a run refined onto the other pass would turn round
  // the whole outline, or to nothing.
  static bool samePass(const Geom::Curve& c, double t, const Geom::Curve& d, double s) {
    return Geom::dot(c.unitTangentAt(t), d.unitTangentAt(s)) > 0;
  }
  Place wrapped(const Label& run, Place p) const {
    const double n = double(flats_[run.flat].path->size());
    return p >= n ? p - n : p;
  }
  Geom::Point pointAt(const Label& run, Place place, bool before) const {
    const auto [k, t] = curveAt(run, place, before);
    return curve(run, k).pointAt(t);
  }

  // Where the run goes along its outline's curves, first place to last (past the outline's end
  // where it goes round it): of the ways there, the one nearest the run's length on the chords. None
  // where its ends, refined, came to or past each other.
  std::pair<Place, Place> extentOf(const Label& run) const {
    const double n = double(flats_[run.flat].path->size());
    const double from = run.forward ? run.from : run.to;
    double to = from + distance(flats_[run.flat], from, run.forward ? run.to : run.from);
    if (to - from - run.span > n / 2)
      to -= n;
    else if (run.span - (to - from) > n / 2)
      to += n;
    return {from, to};
  }

  // The pieces of the outline's curves from one place to another along the run's direction.
  void appendRun(const Label& run, std::vector<std::unique_ptr<Geom::Curve>>& out) const {
    const Geom::Path& path = *flats_[run.flat].path;
    const auto [from, to] = extentOf(run);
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

  struct Indexed {
    std::uint32_t cell, flat, chord;
  };

  Grid grid_;
  const std::vector<Flat>& flats_;
  double cell_;
  std::int64_t left_ = 0, top_ = 0, blockSide_ = 1;  // the index's first cell; cells a block a side
  std::size_t across_ = 1, down_ = 1;               // blocks a row and a column
  std::vector<std::size_t> blockStart_;             // where each block's chords start, and the end
  std::vector<Indexed> chords_;
};

std::vector<std::unique_ptr<Geom::Curve>> CurveRestorer::curvesOf(const cl::Path& polygon) const {
  const std::size_t n = polygon.size();
  // The edges' runs along one outline as they come, from the first edge's: the first run's edges
  // are kept, to go on the last run where the first goes on from it, so that no run is cut in two
  // and a polygon's labels are not all held.
  std::vector<Label> runs, first;
  std::vector<std::size_t> firsts;  // the edge each run starts with
  const auto goOn = [](Label& run, const Label& edge) {
    run.to = edge.to;
    run.chord = edge.chord;
    run.span += edge.span;
  };
  Label previous;
  for (std::size_t e = 0; e < n; ++e) {
    const Label edge = label(polygon[e], polygon[(e + 1) % n], previous);
    if (e > 0 && continues(previous, edge)) {
      goOn(runs.back(), edge);
    } else {
      runs.push_back(edge);
      firsts.push_back(e);
    }
    if (runs.size() == 1) first.push_back(edge);
    previous = edge;
  }
  std::vector<std::unique_ptr<Geom::Curve>> curves;
  if (continues(previous, first[0])) {
    if (runs.size() == 1) {
      // One run round a whole outline: that outline as it stands. A few edges that go on along one
      // outline but only a hair along it (a loop of the outline finer than the grid, far from the
      // origin) are no outline of the result.
      const Geom::Path& whole = *flats_[first[0].flat].path;
      if (runs[0].span < double(whole.size()) / 2) return curves;
      const Geom::Path path = first[0].forward ? whole : whole.reversed();
      for (std::size_t k = 0; k < path.size(); ++k) curves.emplace_back(path[k].duplicate());
      return curves;
    }
    for (const Label& edge : first) goOn(runs.back(), edge);
    runs.erase(runs.begin());
    firsts.erase(firsts.begin());
  }
  first = {};
  // The way the polygon turns from edge i to edge j: 1 or -1, 0 where it goes straight on.
  const auto turnOf = [&](std::size_t i, std::size_t j) {
    const cl::IntPoint &a = polygon[i % n], &b = polygon[(i + 1) % n], &c = polygon[j], &d = polygon[(j + 1) % n];
    const double turn = double(b.X - a.X) * double(d.Y - c.Y) - double(b.Y - a.Y) * double(d.X - c.X);
    return turn > 0 ? 1 : turn < 0 ? -1 : 0;
  };
  std::vector<Geom::Point> joins(runs.size());  // where each run starts
  for (std::size_t r = 0; r < runs.size(); ++r)
    joins[r] = junction(&runs[(r + runs.size() - 1) % runs.size()], &runs[r], polygon[firsts[r]],
                        turnOf(firsts[r] + n - 1, firsts[r]));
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

}  // namespace

void Chords::add(const cl::Path& points) {
  for (std::size_t i = 0; i < points.size(); ++i) length += lengthOf(points, i);
  count += points.size();
}

Geom::PathVector outlinesOf(Polygons united, const std::vector<FilledShape>& shapes, const Members& members,
                            const Chords& chords, const Grid& grid) {
  // Each outline's bounds on the grid from its curves' (a point of a curve rounds onto the grid
  // within them, but for the bounds' own rounding), the outlines in the order they were flattened.
  const auto each = [&](auto&& take) {
    for (const std::size_t s : members)
      for (const Geom::Path& path : shapes[s].outlines)
        if (const Geom::OptRect bounds = path.boundsExact()) {
          const cl::IntPoint min = grid.at(bounds->min()), max = grid.at(bounds->max());
          take(path, GridBox{min.X - 1, min.Y - 1, max.X + 1, max.Y + 1});
        }
  };
  double sides = 0;
  std::size_t count = 0;
  each([&](const Geom::Path&, const GridBox& box) {
    sides += double(std::max(box.right - box.left, box.bottom - box.top)) + 1;
    ++count;
  });
  const Corners corners(united, count ? sides / double(4 * count) : 1);
  const double cell = std::max(chords.count ? chords.length / double(chords.count) : 1.0, 16 * kOnChord);
  // The corners on the index's cells; a curve with none within a cell of its bounds has no chord
  // the index would hold, and is not flattened again: most of an outline near the result lies
  // inside it.
  auto looked = std::make_unique<const Corners>(united, cell);
  const auto far = [&](const Geom::Curve& c) {
    const Geom::Rect bounds = c.boundsFast();
    const cl::IntPoint min = grid.at(bounds.min()), max = grid.at(bounds.max());
    return !looked->touches({min.X - 1, min.Y - 1, max.X + 1, max.Y + 1});
  };
  std::vector<Flat> flats;
  each([&](const Geom::Path& path, const GridBox& box) {
    if (!corners.near(box)) return;
    if (Flat flat = flatten(path, grid, far); flat.points.size() >= 3) {
      thin(flat, *looked);
      flats.push_back(std::move(flat));
    }
  });
  looked.reset();
  const CurveRestorer restorer(flats, grid, cell);
  Geom::PathVector outlines;
  for (Polygon& polygon : united)
    for (const cl::Path& loop : loopsOf(std::move(polygon.points))) {
      if (loop.size() < 3) continue;
      const double area = cl::Area(loop);
      if (std::fabs(area) <= kLeastArea) continue;
      if (auto curves = restorer.curvesOf(loop); !curves.empty())
        untangle(std::move(curves), area > 0, 2 * kLeastArea / (grid.scale * grid.scale), outlines);
    }
  return outlines;
}

}  // namespace host::unite
