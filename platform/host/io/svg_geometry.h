// SVG geometry as cubic curves: the path data grammar (arcs and quadratic curves become cubics)
// and the basic shapes, in the SVG user space.
#pragma once

#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/host/doc/geometry.h"
#include "platform/sdk/types.h"

namespace host::io::svg {

// One cubic curve from the end of the previous one; a straight line has c1 at its start and c2
// at its end.
struct Cubic {
  sdk::RealPoint c1, c2, end;
};

struct Subpath {
  sdk::RealPoint start;
  std::vector<Cubic> curves;
  bool closed = false;
};

class GeometryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Subpaths as the document holds them: anchors with their handles, each point mapped by a matrix
// as it comes (to artwork space), with no -0. A closed subpath whose last curve ends on its start
// shares that anchor. Its room is kept from one path to the next.
class PathSegments {
 public:
  // Empty, mapping what comes next by `m`.
  void start(const sdk::RealMatrix& m);
  // Begins a subpath.
  void move(sdk::RealPoint start) {
    finish();
    const sdk::RealPoint p = map(start);
    pieces_.push_back({segments_.size(), 1, false});
    segments_.push_back({p, p, p, true});
    finished_ = false;
  }
  void curve(sdk::RealPoint c1, sdk::RealPoint c2, sdk::RealPoint end) {
    // Mapped before anything is stored: a store of a coordinate would make the matrix read again.
    const sdk::RealPoint out = map(c1), in = map(c2), p = map(end);
    segments_.back().out = out;
    segments_.push_back({p, in, p, true});
    ++pieces_.back().count;
  }
  void close() { pieces_.back().closed = true; }
  void add(const Subpath& subpath);
  // Ends the last subpath; before the subpaths are read.
  void finish();

  std::size_t size() const { return pieces_.size(); }  // subpaths
  std::span<const sdk::PathSegment> segments(std::size_t subpath) const {
    return std::span(segments_).subspan(pieces_[subpath].first, pieces_[subpath].count);
  }
  bool closed(std::size_t subpath) const { return pieces_[subpath].closed; }
  std::span<const sdk::PathSegment> all() const { return segments_; }

 private:
  // Inline where the parser adds points: called, the points went through memory in halves.
  [[gnu::always_inline]] sdk::RealPoint map(sdk::RealPoint p) const {
    const sdk::RealPoint q = doc::transformPoint(m_, p);
    return {q.h + 0.0, q.v + 0.0};
  }
  struct Piece {
    std::size_t first = 0, count = 0;
    bool closed = false;
  };
  sdk::RealMatrix m_;
  std::vector<sdk::PathSegment> segments_;
  std::vector<Piece> pieces_;
  bool finished_ = true;  // the last subpath ended
};

// Parses a "d" attribute. Throws GeometryError naming the character where parsing failed.
std::vector<Subpath> parsePathData(std::string_view data);
// The same after what `out` holds (see PathSegments::start), ended (finish).
void parsePathData(std::string_view data, PathSegments& out);
// Parses numbers separated by blanks or commas (transform arguments, viewBox).
std::vector<double> parseNumberList(std::string_view list);
// Parses the "points" list of a polyline or polygon.
std::vector<sdk::RealPoint> parsePoints(std::string_view points);

Subpath rectangle(double x, double y, double width, double height, double rx, double ry);
Subpath ellipse(double cx, double cy, double rx, double ry);
Subpath polyline(const std::vector<sdk::RealPoint>& points, bool closed);

}  // namespace host::io::svg
