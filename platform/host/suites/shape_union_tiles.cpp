// Clipper's union of the shapes' polygons: each shape made simple under its own rule, crowds of
// shapes united in runs, a large cluster tile by tile and the tiles stitched.
#include <map>
#include <optional>

#include "platform/host/suites/shape_union_steps.h"

namespace host::unite {
namespace {

constexpr std::size_t kPartPoints = CrowdRuns::kTilePoints;
constexpr int kMergeLevels = 32;           // times runs of crowded neighbours are united, at most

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

// The polygon with the points dropped that lie beyond one side of the square (strictly, so that
// the edges left neither enter nor touch it) between two others beyond the same side, where it
// goes on up or down through them: a run reaching into a tile no longer takes its edges whole into
// Clipper, and what the tile covers, and how, stays as it was. Its turns up or down are kept, and
// with them Clipper's bounds and the order it meets them in, so that its output is the same; where
// a point kept would lie in line with its new neighbours, which Clipper may drop, the polygon is
// kept whole.
cl::Path cutTo(const cl::Path& polygon, cl::cInt x, cl::cInt y, cl::cInt side) {
  const auto beyond = [&](const cl::IntPoint& p) {
    return (p.X < x ? 1 : 0) | (p.X > x + side ? 2 : 0) | (p.Y < y ? 4 : 0) | (p.Y > y + side ? 8 : 0);
  };
  const std::size_t n = polygon.size();
  std::vector<std::size_t> kept;
  if (n == 0) return polygon;
  kept.push_back(0);
  int common = beyond(polygon[0]);  // the sides the points since the last kept all lie beyond
  for (std::size_t k = 1; k < n; ++k) {
    const int here = beyond(polygon[k]);
    const cl::IntPoint &before = polygon[k - 1], &after = polygon[(k + 1) % n];
    const bool through = (before.Y < polygon[k].Y && polygon[k].Y < after.Y) || (before.Y > polygon[k].Y && polygon[k].Y > after.Y);
    if (through && (common & here & beyond(after)) != 0) {
      common &= here;
    } else {
      kept.push_back(k);
      common = here;
    }
  }
  if (kept.size() == n) return polygon;
  cl::Path cut;
  cut.reserve(kept.size());
  const std::size_t m = kept.size();
  for (std::size_t i = 0; i < m; ++i) {
    const std::size_t from = kept[(i + m - 1) % m], at = kept[i], to = kept[(i + 1) % m];
    const cl::IntPoint &a = polygon[from], &b = polygon[at], &c = polygon[to];
    const bool moved = (at + n - from) % n != 1 || (to + n - at) % n != 1;
    if (moved && __int128{b.X - a.X} * (c.Y - b.Y) == __int128{b.Y - a.Y} * (c.X - b.X)) return polygon;
    cut.push_back(b);
  }
  return cut;
}

// Whether b's bounds overlap the run's over half the smaller.
bool crowds(const GridBox& run, const GridBox& b) {
  const auto area = [](const GridBox& box) { return double(box.right - box.left) * double(box.bottom - box.top); };
  const double width = double(std::min(run.right, b.right) - std::max(run.left, b.left));
  const double height = double(std::min(run.bottom, b.bottom) - std::max(run.top, b.top));
  return width > 0 && height > 0 && 2 * width * height >= std::min(area(run), area(b));
}

// Clipper's output, each polygon with its bounds.
Polygons polygonsOf(cl::Paths paths) {
  Polygons out;
  out.reserve(paths.size());
  for (cl::Path& points : paths) {
    const GridBox box = boxOf(points);
    out.push_back({std::move(points), box});
  }
  return out;
}

// Clipper's union of the paths add(take) hands to take: each path is copied into Clipper's edges as
// it comes, so a packed shape is added without being held unpacked beside them. `given`, where
// asked, is set to the paths' signed areas summed.
template <class Add>
Polygons unitedBy(Add add, cl::PolyFillType rule, bool strictly, double* given = nullptr) {
  cl::Paths united;
  {
    cl::Clipper clipper;  // its edges freed before the polygons are made
    clipper.PreserveCollinear(true);
    clipper.StrictlySimple(strictly);
    if (given != nullptr) *given = 0;
    add([&clipper, given](const cl::Path& path) {
      if (given != nullptr) *given += cl::Area(path);
      clipper.AddPath(path, cl::ptSubject, true);
    });
    clipper.Execute(cl::ctUnion, united, rule, rule);
  }
  return polygonsOf(std::move(united));
}

bool overlaps(const GridBox& a, const GridBox& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Shapes that crowd over one another united in runs of neighbours (in the order a curve fills their
// box), level by level: a run goes on while the next shape's bounds overlap the run's over half the
// smaller, and holds about as many points as a tile, or two shapes however large. A crowd unites
// into hardly more than one of its shapes, so each union meets few crossings, where Clipper's sweep
// over all of them at once takes time growing with the square of theirs, and a tile over them would
// hold every one whole. Shapes that overlap less are left to the tiles.
void mergeNeighbours(std::vector<ShapePolygons>& shapes) {
  for (int level = 0; level < kMergeLevels; ++level) {
    const std::size_t count = shapes.size();
    CrowdRuns runs(true);
    for (ShapePolygons& shape : shapes) runs.add(std::move(shape));
    shapes = runs.take();
    if (shapes.size() == count) return;
  }
}

template <class Unite>
Polygons turnedRight(Unite unite);

}  // namespace

void ShapePolygons::pack() {
  if (polygons.empty()) return;  // packed already, or nothing to pack
  const auto zigzag = [](cl::cInt from, cl::cInt to) {
    const std::uint64_t d = static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from);
    return (d << 1) ^ (0 - (d >> 63));
  };
  // Written twice: once to count the bytes, so that the buffer holds no more than them.
  const auto write = [&](auto put) {
    const auto varint = [&put](std::uint64_t v) {
      for (; v >= 0x80; v >>= 7) put(static_cast<std::uint8_t>(v | 0x80));
      put(static_cast<std::uint8_t>(v));
    };
    cl::IntPoint last{box.left, box.top};
    for (const Polygon& polygon : polygons) {
      const cl::Path& points = polygon.points;
      varint(points.size());
      if (points.empty()) continue;
      varint(zigzag(last.X, points[0].X));
      varint(zigzag(last.Y, points[0].Y));
      std::uint64_t widest = 0;
      for (std::size_t k = 1; k < points.size(); ++k)
        widest |= zigzag(points[k - 1].X, points[k].X) | zigzag(points[k - 1].Y, points[k].Y);
      const int width = static_cast<int>(std::bit_width(widest));
      put(static_cast<std::uint8_t>(width));
      std::uint8_t byte = 0;
      int used = 0;  // bits of `byte` filled
      const auto bits = [&](std::uint64_t v) {
        for (int done = 0; done < width;) {
          const int take = std::min(width - done, 8 - used);
          byte = static_cast<std::uint8_t>(byte | ((v >> done) & ((1u << take) - 1)) << used);
          done += take;
          used += take;
          if (used == 8) {
            put(byte);
            byte = 0;
            used = 0;
          }
        }
      };
      for (std::size_t k = 1; k < points.size(); ++k) {
        bits(zigzag(points[k - 1].X, points[k].X));
        bits(zigzag(points[k - 1].Y, points[k].Y));
      }
      if (used > 0) put(byte);
      last = points.back();
    }
  };
  std::size_t size = 0;
  write([&size](std::uint8_t) { ++size; });
  packed.resize(size);
  write([at = packed.data()](std::uint8_t byte) mutable { *at++ = byte; });
  polygons = {};
}

void ShapePolygons::unpack() {
  if (packed.empty()) return;
  Polygons unpacked;
  each([&](const cl::Path& points) { unpacked.push_back({points, boxOf(points)}); });
  polygons = std::move(unpacked);
  packed = {};
}

void CrowdRuns::add(ShapePolygons shape) {
  held_ += shape.points;
  shapes_.push_back(std::move(shape));
  if (held_ > from_) settle(false);
}

std::vector<ShapePolygons> CrowdRuns::take() {
  if (held_ > from_) settle(true);
  for (auto& [shape, rank] : pile_) keep(std::move(shape));
  for (ShapePolygons& shape : shapes_) keep(std::move(shape));
  return std::move(done_);
}

void CrowdRuns::keep(ShapePolygons shape) {
  if (held_ > from_) shape.pack();
  done_.push_back(std::move(shape));
}

void CrowdRuns::settle(bool last) {
  const auto united = [](const std::vector<const ShapePolygons*>& shapes, const GridBox& box) {
    const auto add = [&shapes](const auto& take) {
      for (const ShapePolygons* shape : shapes) shape->each(take);
    };
    const auto unite = [&add](bool strictly, double& most) { return unitedBy(add, cl::pftNonZero, strictly, &most); };
    ShapePolygons out{box, 0, turnedRight(unite), {}};
    for (const Polygon& polygon : out.polygons) out.points += polygon.points.size();
    return out;
  };
  const auto end = [&] {
    if (end_ == 1) {
      keep(std::move(shapes_[0]));
    } else {
      std::vector<const ShapePolygons*> run;
      for (std::size_t k = 0; k < end_; ++k) run.push_back(&shapes_[k]);
      pile_.emplace_back(united(run, box_), 0);
    }
    shapes_.erase(shapes_.begin(), shapes_.begin() + static_cast<std::ptrdiff_t>(end_));
    end_ = 0;
    // Two runs of one rank on the pile are united into one of the next where each is one outline,
    // they overlap, hold at most a tile's points together and unite into one outline: neighbours
    // in a crowd without holes, whose union holds little more than its outer outline. Otherwise the
    // lower is left as it is.
    while (pile_.size() > 1 && pile_.back().second == pile_[pile_.size() - 2].second) {
      auto& [below, rank] = pile_[pile_.size() - 2];
      ShapePolygons& top = pile_.back().first;
      std::optional<ShapePolygons> both;
      if (below.polygons.size() == 1 && top.polygons.size() == 1 && below.points + top.points <= kPartPoints &&
          overlaps(below.box, top.box))
        both = united({&below, &top}, joined(below.box, top.box));
      if (both && both->polygons.size() == 1) {
        below = std::move(*both);
        ++rank;
      } else {
        keep(std::move(below));
        below = std::move(top);
      }
      pile_.pop_back();
    }
    // A run left on top that holds more than a tile's points unites with no other: it waits packed
    // till it is kept, while the next runs are united.
    if (!pile_.empty() && pile_.back().first.points > kPartPoints) pile_.back().first.pack();
  };
  while (end_ < shapes_.size()) {
    const ShapePolygons& next = shapes_[end_];
    if (end_ == 0) {
      box_ = next.box;
      points_ = next.points;
    } else if (crowds(box_, next.box) && (end_ == 1 || points_ + next.points <= kPartPoints)) {
      box_ = joined(box_, next.box);
      points_ += next.points;
    } else {
      end();
      continue;
    }
    ++end_;
  }
  if (last && end_ > 0) end();
}

Polygons unitedOf(const std::vector<const cl::Path*>& paths, cl::PolyFillType rule, bool strictly, double* given) {
  return unitedBy([&paths](const auto& take) {
    for (const cl::Path* path : paths) take(*path);
  }, rule, strictly, given);
}

namespace {

// Whether the polygons, united again, cover their signed area.
bool coversItsArea(const Polygons& polygons) {
  double given = 0;
  std::vector<const cl::Path*> outlines;
  for (const Polygon& polygon : polygons) {
    given += cl::Area(polygon.points);
    outlines.push_back(&polygon.points);
  }
  double covered = 0;
  for (const Polygon& polygon : unitedOf(outlines, cl::pftNonZero)) covered += cl::Area(polygon.points);
  return std::fabs(covered - given) <= 1e-9 * std::fabs(covered);
}

// Whether box a holds box b.
bool holds(const GridBox& a, const GridBox& b) {
  return a.left <= b.left && a.top <= b.top && b.right <= a.right && b.bottom <= a.bottom;
}

// What the polygons' outlines cover under even-odd, read strictly simple where Clipper's reading
// does not cover its signed area. Clipper may turn even that reading the wrong way where spikes
// cross spikes (a shape's whole outer outline given back as a hole, which its union with others
// then takes out of them): as its polygons cross nowhere, each is turned by how many others hold
// it, a hole where they are odd.
Polygons evenOddOf(const Polygons& polygons) {
  std::vector<const cl::Path*> outlines;
  for (const Polygon& polygon : polygons) outlines.push_back(&polygon.points);
  if (Polygons read = unitedOf(outlines, cl::pftEvenOdd); coversItsArea(read)) return read;
  Polygons strict = unitedOf(outlines, cl::pftEvenOdd, true);
  for (std::size_t k = 0; k < strict.size(); ++k) {
    const cl::Path& points = strict[k].points;
    int held = 0;
    for (std::size_t j = 0; j < strict.size() && held >= 0; ++j) {
      if (j == k || !holds(strict[j].box, strict[k].box)) continue;
      // Told by a corner off the other's outline, or where every corner lies on it (a polygon
      // touching the one holding it at each), by the middle of an edge, both polygons doubled.
      int in = -1;
      for (std::size_t i = 0; i < points.size() && in < 0; ++i) in = cl::PointInPolygon(points[i], strict[j].points);
      if (in < 0) {
        cl::Path doubled;
        for (const cl::IntPoint& p : strict[j].points) doubled.emplace_back(2 * p.X, 2 * p.Y);
        for (std::size_t i = 0; i < points.size() && in < 0; ++i) {
          const cl::IntPoint &a = points[i], &b = points[(i + 1) % points.size()];
          in = cl::PointInPolygon({a.X + b.X, a.Y + b.Y}, doubled);
        }
      }
      held = in < 0 ? -1 : held + in;
    }
    // Where no way tells, the polygon stays as Clipper turned it.
    if (held >= 0 && (cl::Area(points) < 0) != (held % 2 != 0)) std::reverse(strict[k].points.begin(), strict[k].points.end());
  }
  return strict;
}

// Clipper turns each polygon of its output by whether it takes it for a hole, which it tells from
// the edges about the polygon's lowest point as its sweep meets them, not from the polygon: where
// the shapes come near-degenerate there (hair-thin spikes along one another), it may take the outer
// outline of a whole union, or a hole within one, for the other and give it back turned the wrong
// way. What no shape covers inside the union's holes is then covered under nonzero. Signs tell it
// at the cost of a pass over the polygons: the polygons reaching farthest left, which nothing can
// hold, include no outer one, or the polygons together cover no area; or, told by uniting again, a
// hole starts outside every outer outline, or an outer outline starts within another and lies
// within the bounds of no hole; or the holes, united, cover more than their area or less than
// none. An outer outline may overlap itself too (lines crossing at a point a spike runs back to),
// covering twice what no shape covers: its signed area then passes `most`, the shapes' areas
// summed (which Clipper's rounding of crossings may pass by a hair too), and uniting again covers
// less.
bool turnedWrong(const Polygons& polygons, double most) {
  if (polygons.empty()) return false;
  cl::cInt left = polygons[0].box.left;
  double area = 0;
  std::vector<char> outer(polygons.size());
  for (std::size_t k = 0; k < polygons.size(); ++k) {
    const double own = cl::Area(polygons[k].points);
    left = std::min(left, polygons[k].box.left);
    area += own;
    outer[k] = own > 0;
  }
  bool outerAtLeft = false;
  for (std::size_t k = 0; k < polygons.size(); ++k) outerAtLeft |= outer[k] && polygons[k].box.left == left;
  if (area <= 0 || !outerAtLeft) return true;
  if (area - most > 1e-9 * area && !coversItsArea(polygons)) return true;
  for (std::size_t k = 0; k < polygons.size(); ++k) {
    if (!outer[k]) {
      bool held = false;
      for (std::size_t j = 0; j < polygons.size() && !held; ++j)
        held = outer[j] && holds(polygons[j].box, polygons[k].box) && cl::PointInPolygon(polygons[k].points[0], polygons[j].points) != 0;
      if (!held) return !coversItsArea(polygons);
      continue;
    }
    bool inOuter = false, inHole = false;
    for (std::size_t j = 0; j < polygons.size() && !inHole; ++j) {
      if (j == k || !holds(polygons[j].box, polygons[k].box)) continue;
      if (!outer[j])
        inHole = true;
      else
        inOuter |= cl::PointInPolygon(polygons[k].points[0], polygons[j].points) != 0;
    }
    if (inOuter && !inHole) return !coversItsArea(polygons);
  }
  // A hole may wind both ways, overlapping itself: the holes, whose insides no two share unless
  // one holds the other, then cover more than their area, or their union comes back turned the
  // wrong way itself, covering less than nothing.
  std::vector<const cl::Path*> holes;
  double given = 0;
  for (std::size_t k = 0; k < polygons.size(); ++k)
    if (!outer[k]) {
      holes.push_back(&polygons[k].points);
      given -= cl::Area(polygons[k].points);
    }
  if (holes.empty()) return false;
  double covered = 0;
  for (const Polygon& polygon : unitedOf(holes, cl::pftNonZero)) covered += cl::Area(polygon.points);
  return covered < 0 || covered - given > 1e-9 * area;
}

// Clipper's union (`unite(strictly, most)`, which sets `most` to the area it may cover at most), made
// strictly simple where an outline of it came back turned the wrong way, or read under even-odd
// where that fails too, as a shape's own polygons are.
template <class Unite>
Polygons turnedRight(Unite unite) {
  double most = 0;
  Polygons united = unite(false, most);
  if (!turnedWrong(united, most)) return united;
  if (Polygons strict = unite(true, most); !turnedWrong(strict, most) && coversItsArea(strict)) return strict;
  return evenOddOf(united);
}

}  // namespace

Polygons simpleOf(const std::vector<const cl::Path*>& paths, cl::PolyFillType rule) {
  if (Polygons simple = unitedOf(paths, rule); coversItsArea(simple)) return simple;
  Polygons strict = unitedOf(paths, rule, true);
  if (coversItsArea(strict)) return strict;
  return evenOddOf(strict);
}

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

// The union of the shapes' polygons. Clipper's sweep over a crowd of shapes takes time growing
// faster than its points, and so does its making of one polygon of many, so a large crowd is
// united tile by tile, each tile's union cut to the tile, and the tiles stitched along their lines,
// once the shapes that crowd over one another are united in runs.
Polygons uniteAll(std::vector<ShapePolygons>& shapes) {
  std::size_t points = 0;
  for (const ShapePolygons& shape : shapes) points += shape.points;
  if (points > kPartPoints) mergeNeighbours(shapes);
  if (shapes.size() == 1) {
    shapes[0].unpack();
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
    for (ShapePolygons& shape : shapes) shape.unpack();
    for (const ShapePolygons& shape : shapes) shape.each([&](const cl::Path& polygon) { all.push_back(&polygon); });
    return turnedRight([&all](bool strictly, double& most) { return unitedOf(all, cl::pftNonZero, strictly, &most); });
  }
  const double width = double(extent.right - extent.left) + 1, height = double(extent.bottom - extent.top) + 1;
  const auto side = static_cast<cl::cInt>(std::max(2.0, std::ceil(std::sqrt(width * height * double(kPartPoints) / double(points)))));
  const auto across = static_cast<std::size_t>(std::ceil(width / double(side)));
  const auto down = static_cast<std::size_t>(std::ceil(height / double(side)));
  std::vector<std::vector<std::size_t>> tiles(across * down);
  const auto tileOf = [&](cl::cInt v, cl::cInt from, std::size_t count) {
    return std::min(static_cast<std::size_t>((v - from) / side), count - 1);
  };
  // The tiles go row by row: a shape is spent after the last tile it reaches, so that the shapes
  // left and the union's pieces so far are held together, not all the shapes and the whole union.
  const auto lastTile = [&](const GridBox& box) {
    return tileOf(box.bottom, extent.top, down) * across + tileOf(box.right, extent.left, across);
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
    const auto tile = [&](bool strictly, double& most) {
      most = double(side) * double(side);
      cl::Clipper clipper;
      clipper.PreserveCollinear(true);
      clipper.StrictlySimple(strictly);
      for (const std::size_t p : tiles[t])
        shapes[p].each([&](const cl::Path& polygon) { clipper.AddPath(cutTo(polygon, x, y, side), cl::ptSubject, true); });
      clipper.AddPath({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}, cl::ptClip, true);
      cl::Paths pieces;
      clipper.Execute(cl::ctIntersection, pieces, cl::pftNonZero, cl::pftNonZero);
      return polygonsOf(std::move(pieces));
    };
    for (Polygon& piece : turnedRight(tile)) stitcher.add(std::move(piece.points), out);
    for (const std::size_t p : tiles[t])
      if (lastTile(shapes[p].box) == t) shapes[p] = {};
    tiles[t] = {};
  }
  stitcher.finish(out);
  return out;
}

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

}  // namespace host::unite
