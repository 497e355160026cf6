// The steps of the unite, which shape_union.cpp runs cluster by cluster: the flattening onto a grid
// (shape_union_flat.cpp), the clusters of shapes whose bounds overlap (shape_union_clusters.cpp, the
// sweep for overlapping boxes here), Clipper's union, tile by tile where large
// (shape_union_tiles.cpp), the curves put back along the union's polygons (shape_union_curves.cpp)
// and the outlines that cross joined (shape_union_join.cpp).
#pragma once

#include <clipper.hpp>

#include <2geom/curve.h>
#include <2geom/path.h>
#include <2geom/pathvector.h>
#include <2geom/rect.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/host/suites/shape_union.h"

namespace host::unite {

namespace cl = ClipperLib;

constexpr double kFlatness = 0.005;  // pt a flattened curve may stray from the curve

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
  // The points whose chord after them is a gap, by point: a chord no edge of the result lies on
  // (far from its corners), or one that stands for a run of them or a curve left unflattened.
  std::vector<std::size_t> gaps;

  bool gap(std::size_t i) const { return !gaps.empty() && std::binary_search(gaps.begin(), gaps.end(), i); }

  Place in(std::size_t i) const {
    if (i == 0) return firstIn;
    if (arrivals.empty() || arrivals.back().first < i) return out[i];
    const auto it = std::lower_bound(arrivals.begin(), arrivals.end(), i, [](const auto& a, std::size_t k) { return a.first < k; });
    return it != arrivals.end() && it->first == i ? it->second : out[i];
  }
};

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
Grid gridFor(const Geom::Rect& box, int finest);
// The outline flattened onto the grid; a curve `far` tells of, where no edge of the result can lie,
// goes as one chord between its ends, a gap.
Flat flatten(const Geom::Path& path, const Grid& grid, const std::function<bool(const Geom::Curve&)>& far = nullptr);

// Bounds on the grid, the edges included.
struct GridBox {
  cl::cInt left, top, right, bottom;
};
GridBox joined(const GridBox& a, const GridBox& b);
GridBox boxOf(const cl::Path& points);

// Calls meet(a, b) once for every a < b of the `count` boxes whose boxes (`boxOf(i)`: left, top,
// right, bottom) overlap or touch, `side` saying which may meet: a pair meets only when its sides
// differ (or with no sides, any pair). The boxes are swept along x in bands about as tall as they
// are on average, each box in the bands it spans and each pair met in the band of the top of its
// overlap, so that a sweep holds only the boxes near its place: one sweep over all of them would
// hold a number growing with the square root of theirs. Each box is asked for a few times, and only
// one band's are held, so that a caller that can make them again need not hold them all.
template <class BoxOf, class Meet>
void overlappingPairs(std::size_t count, BoxOf boxOf, const std::vector<std::size_t>* side, Meet meet) {
  using Box = std::remove_cvref_t<decltype(boxOf(std::size_t{0}))>;
  if (count == 0) return;
  double top = boxOf(0).top, bottom = boxOf(0).bottom, heights = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Box box = boxOf(i);
    top = std::min(top, box.top);
    bottom = std::max(bottom, box.bottom);
    heights += box.bottom - box.top;
  }
  const double ratio = (bottom - top) / (heights / double(count));
  const std::size_t bands = std::isfinite(ratio) && ratio > 1 ? static_cast<std::size_t>(std::min(std::ceil(ratio), double(count))) : 1;
  const double height = (bottom - top) / double(bands);
  const auto bandOf = [&](double y) {
    return bands == 1 ? std::size_t{0} : std::min(static_cast<std::size_t>(std::max((y - top) / height, 0.0)), bands - 1);
  };
  // The boxes of each band, counted first so that they are listed in one array (of 32-bit indices:
  // the boxes are the shapes' or curves' of a unite, which no memory holds 2^32 of).
  std::vector<std::size_t> start(bands + 1, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const Box box = boxOf(i);
    for (std::size_t b = bandOf(box.top); b <= bandOf(box.bottom); ++b) ++start[b + 1];
  }
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<std::uint32_t> listed(start.back());
  {
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
      const Box box = boxOf(i);
      for (std::size_t b = bandOf(box.top); b <= bandOf(box.bottom); ++b) listed[next[b]++] = static_cast<std::uint32_t>(i);
    }
  }
  std::vector<std::pair<Box, std::size_t>> band;
  std::vector<std::size_t> active;  // places in the band
  for (std::size_t b = 0; b < bands; ++b) {
    band.clear();
    for (std::size_t k = start[b]; k < start[b + 1]; ++k) band.emplace_back(boxOf(listed[k]), listed[k]);
    std::sort(band.begin(), band.end(), [](const auto& x, const auto& y) { return x.first.left < y.first.left; });
    active.clear();
    for (std::size_t k = 0; k < band.size(); ++k) {
      const auto& [box, i] = band[k];
      const double left = box.left;  // clang before 16 lets no lambda capture a structured binding
      std::erase_if(active, [&](std::size_t a) { return band[a].first.right < left; });
      for (const std::size_t place : active) {
        const auto& [other, a] = band[place];
        if ((side == nullptr || (*side)[a] != (*side)[i]) && other.top <= box.bottom && box.top <= other.bottom &&
            bandOf(std::max(other.top, box.top)) == b)
          meet(std::min(a, i), std::max(a, i));
      }
      active.push_back(k);
    }
  }
}
template <class Box, class Meet>
void overlappingPairs(const std::vector<Box>& boxes, const std::vector<std::size_t>* side, Meet meet) {
  overlappingPairs(boxes.size(), [&boxes](std::size_t i) -> const Box& { return boxes[i]; }, side, meet);
}

// `width` bits from `bit` bits past `at`, the lowest first.
inline std::uint64_t bitsAt(const std::uint8_t* at, std::size_t bit, int width) {
  std::uint64_t v = 0;
  for (int got = 0; got < width;) {
    const int in = static_cast<int>(bit % 8), take = std::min(width - got, 8 - in);
    v |= std::uint64_t{(at[bit / 8] >> in) & ((1u << take) - 1)} << got;
    got += take;
    bit += static_cast<std::size_t>(take);
  }
  return v;
}

// The shapes of a cluster, each in as many bits as the last shape's index takes: the list lives
// through the whole unite of a crowd (100,000 shapes: 17 bits each, 212 KB where 32-bit indices took
// 400).
class Members {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::size_t;

    Iterator(const Members& members, std::size_t k) : members_(&members), k_(k) {}
    std::size_t operator*() const { return (*members_)[k_]; }
    Iterator& operator++() {
      ++k_;
      return *this;
    }
    Iterator operator++(int) { return {*members_, k_++}; }
    bool operator==(const Iterator& other) const { return k_ == other.k_; }

   private:
    const Members* members_;
    std::size_t k_;
  };

  // `count` members, each 0 until set, of the shapes below `shapes`.
  Members(std::size_t count, std::size_t shapes)
      : width_(static_cast<int>(std::bit_width(std::max<std::size_t>(shapes, 1) - 1))), count_(count),
        bits_((count * static_cast<std::size_t>(width_) + 7) / 8) {}

  std::size_t size() const { return count_; }
  std::size_t operator[](std::size_t k) const { return bitsAt(bits_.data(), k * static_cast<std::size_t>(width_), width_); }
  void set(std::size_t k, std::size_t shape) {
    std::size_t bit = k * static_cast<std::size_t>(width_);
    for (int done = 0; done < width_;) {
      const int in = static_cast<int>(bit % 8), take = std::min(width_ - done, 8 - in);
      const unsigned mask = ((1u << take) - 1) << in;
      bits_[bit / 8] = static_cast<std::uint8_t>((bits_[bit / 8] & ~mask) | ((shape >> done) << in & mask));
      done += take;
      bit += static_cast<std::size_t>(take);
    }
  }
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, count_}; }

 private:
  int width_;
  std::size_t count_;
  std::vector<std::uint8_t> bits_;
};

// A cluster: shapes whose bounds overlap or touch, one through another, in the order of a curve that
// fills their box, and that box.
struct Cluster {
  Members members;
  Geom::Rect extent;
};
std::vector<Cluster> clustersOf(const std::vector<FilledShape>& shapes);

struct Polygon {
  cl::Path points;
  GridBox box;
};
using Polygons = std::vector<Polygon>;

// Clipper's union of the paths under the rule; strictly simple (no point passed twice), at a cost
// growing with the square of the points, where asked. `given`, where asked, is set to the paths'
// signed areas summed.
Polygons unitedOf(const std::vector<const cl::Path*>& paths, cl::PolyFillType rule, bool strictly = false,
                  double* given = nullptr);

// The simple polygons of one shape under its rule. Clipper 6.4.2 may give back a polygon that
// overlaps itself where hair-thin spikes of an even-odd shape meet (united again, its polygons
// then cover other than their signed area): such a shape is made strictly simple instead, which
// holds there. Where spikes cross spikes, even the strictly simple polygons may turn the wrong
// way (a hole no outer outline holds): they still bound the shape, which is then what they cover
// under even-odd, read strictly simple where Clipper's reading overlaps itself too.
Polygons simpleOf(const std::vector<const cl::Path*>& paths, cl::PolyFillType rule);

// 1 or -1 where the polygon is convex and goes round once (its turns all one way, none back, its
// way pointing along x twice: once forth, once back), the way it turns; 0 otherwise. Such a
// polygon is simple, and Clipper would give it back as it stands, turned positive.
int convexTurn(const cl::Path& points);

// The simple polygons of one shape, with their bounds and size: Clipper's, or the shape's one
// outline where it is simple and turns positive as it stands.
struct ShapePolygons {
  GridBox box;
  std::size_t points = 0;
  Polygons polygons;
  // Or, while the shape waits for the tiles, its polygons packed: each one's count of points, then
  // each point's step from the one before, x then y, as the zigzag of the step: the first point's
  // (from the last polygon's last point, or the box's corner) as varints, then the width in bits of
  // the widest of the others, and the others in that many bits each, to the next whole byte. The
  // chords of a crowd's flattened outline are much of a length: their steps take 15 to 19 bits, where
  // a varint took 24.
  std::vector<std::uint8_t> packed;

  // Packs the polygons; unpacks them.
  void pack();
  void unpack();
  // Calls each(points) for every polygon; a packed one is unpacked into a path that lasts only for
  // the call, so a caller that keeps the paths unpacks the shape first.
  template <class Each>
  void each(Each each) const {
    for (const Polygon& polygon : polygons) each(polygon.points);
    cl::Path points;
    cl::IntPoint last{box.left, box.top};
    for (const std::uint8_t* at = packed.data(); at != packed.data() + packed.size();) {
      points.resize(unpacked(at));
      if (!points.empty()) {
        last.X = stepped(last.X, unpacked(at));
        last.Y = stepped(last.Y, unpacked(at));
        points[0] = last;
        const int width = *at++;
        std::size_t bit = 0;
        for (std::size_t k = 1; k < points.size(); ++k, bit += 2 * static_cast<std::size_t>(width)) {
          last.X = stepped(last.X, bitsAt(at, bit, width));
          last.Y = stepped(last.Y, bitsAt(at, bit + static_cast<std::size_t>(width), width));
          points[k] = last;
        }
        at += (bit + 7) / 8;
      }
      each(points);
    }
  }

 private:
  // A varint read at `at`, which is moved past it; a coordinate moved by a step read as one. Steps
  // wrap round 2^64, so that any two coordinates have one.
  static std::uint64_t unpacked(const std::uint8_t*& at) {
    std::uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
      v |= std::uint64_t{*at & 0x7Fu} << shift;
      if ((*at++ & 0x80) == 0) return v;
    }
  }
  static cl::cInt stepped(cl::cInt from, std::uint64_t zigzag) {
    return static_cast<cl::cInt>(static_cast<std::uint64_t>(from) + ((zigzag >> 1) ^ (0 - (zigzag & 1))));
  }
};

// Shapes taken one at a time in the order of their cluster, runs of crowded neighbours among them
// united as each run ends (a level of the runs uniteAll unites), from the first shape or once they
// hold more points than a tile, and the runs united piled up as they end: so a crowd is never held
// whole, shape by shape.
class CrowdRuns {
 public:
  explicit CrowdRuns(bool fromStart) : from_(fromStart ? 0 : kTilePoints) {}
  void add(ShapePolygons shape);
  // The shapes, each run among them that ended united.
  std::vector<ShapePolygons> take();

  static constexpr std::size_t kTilePoints = 4096;  // points a tile of a large cluster holds, about

 private:
  void settle(bool last);
  // Lists a shape or run as done: packed once the shapes taken hold more points than a run starts
  // from, as it then waits for the next level or the tiles.
  void keep(ShapePolygons shape);

  std::size_t from_;
  std::size_t held_ = 0;               // points of the shapes taken
  std::vector<ShapePolygons> shapes_;  // the run not yet ended, and the shape after it
  std::size_t end_ = 0;                // how far the run goes on so far
  GridBox box_{};                      // its bounds and points
  std::size_t points_ = 0;
  std::vector<std::pair<ShapePolygons, int>> pile_;  // runs united, by rising rank
  std::vector<ShapePolygons> done_;
};

// The union of the shapes' polygons, the shapes' own polygons spent.
Polygons uniteAll(std::vector<ShapePolygons>& shapes);

// Whether the shape covers an area a grid of its own could hold.
bool coversArea(const FilledShape& shape);

// The length and count of the chords of a cluster's outlines flattened, which set the cells the
// curves are put back on.
struct Chords {
  double length = 0;
  std::size_t count = 0;

  void add(const cl::Path& points);
};

// The outlines of the union's polygons on the curves of the shapes' outlines, flattened onto the
// grid again (only those near the polygons, so that a crowd's flattening is never held whole), each
// polygon cut into loops that pass no point twice.
Geom::PathVector outlinesOf(Polygons united, const std::vector<FilledShape>& shapes, const Members& members,
                            const Chords& chords, const Grid& grid);

// Twice the signed area of the outline's curves, as Clipper signs a polygon's.
double signedArea(const std::vector<std::unique_ptr<Geom::Curve>>& curves);
double signedArea(const Geom::Path& path);

// A meeting of c and d found near their times s and t (on the chords, or by lib2geom), refined by
// Newton's method while that brings the two points closer; a tangency stays as found. `halving`:
// a step that does not is halved until it does (curves crossing at a narrow angle, a corner's
// meeting found from its chords); lib2geom's meetings need no more than whole steps.
std::pair<double, double> refined(const Geom::Curve& c, const Geom::Curve& d, double s, double t, bool halving = false);

// Where two curves cross as lib2geom finds them, refined by Newton's method: lib2geom's times are
// good to about a millionth, which along a steep curve leaves a meeting at an anchor a few
// thousandths of a point off it. A meeting counts where both curves then pass within the
// flattening of it and cross there: lib2geom's Bezier clipping reports curves that lie along one
// line (a cubic whose handles lie on its chord, against another or a line along it) as meeting at
// times whose points lie far apart, and curves that run along each other do not cross.
std::vector<Geom::CurveIntersection> meetingsOf(const Geom::Curve& c, const Geom::Curve& d);

// The outline cut where it crosses itself into loops that do not. Where two outlines come closer
// than the flattening, their chords may part where the curves still cross (two holes across a
// bridge thinner than that): the curves put back then cross, and the loop between the crossings
// turns against the outline, no wider than the flattening; it is left out, and each side is an
// outline of its own. A wider loop turning against it is a hole the outline touches at a point (a
// corner of its polygon on another of its edges), an outline of its own too. An outline or loop
// whose curves cover less than `least` (twice the area, as signedArea gives it; an area past the
// doubles' range is kept) is left out: curves lying along each other (a spike out along a cubic
// and back along its line) flatten a hair apart into slivers, which are no area on the curves.
void untangle(std::vector<std::unique_ptr<Geom::Curve>> curves, bool positive, double least, Geom::PathVector& out);

// Two outlines of a union may cross where they come closer than the flattening: discs that overlap
// by less than it come back as outlines of their own across each other, an island the same way
// across the hole it lies in. Each set of outlines that cross is put right on the curves: the outer
// outlines united, the islands (outer outlines inside a larger hole) taken off the holes. A set
// lib2geom finds no graph for (outlines lying along each other, as a sliver's do) is kept as it
// comes, its outlines still covering the union's area, and so is a set whose graph covers other
// than its outlines do less their overlaps: lib2geom loses outlines that run along each other a
// hair apart, or leave a shared anchor along each other, where it finds them meeting over and over.
void joinCrossing(Geom::PathVector& outlines);

}  // namespace host::unite
