// SVG geometry as cubic curves: the path data grammar (arcs and quadratic curves become cubics)
// and the basic shapes, in the SVG user space.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
// as it comes (to artwork space), with no -0, and each anchor's corner flag. A closed subpath
// whose last curve ends on its start shares that anchor. Its room is kept from one path to the
// next. After a parse that failed, it holds nothing worth reading until the next start.
class PathSegments {
 public:
  // Empty, mapping what comes next by `m`.
  void start(const sdk::RealMatrix& m);
  // Appends a subpath.
  void add(const Subpath& subpath);

  std::size_t size() const { return pieces_.size(); }  // subpaths
  std::span<const sdk::PathSegment> segments(std::size_t subpath) const {
    return all().subspan(pieces_[subpath].first, pieces_[subpath].count);
  }
  bool closed(std::size_t subpath) const { return pieces_[subpath].closed; }
  std::span<const sdk::PathSegment> all() const { return std::span(room_).first(used_); }

 private:
  friend void parsePathData(std::string_view data, PathSegments& out);
  friend class SegmentWriter;  // which fills them
  struct Piece {
    std::size_t first = 0, count = 0;
    bool closed = false;
  };
  sdk::RealMatrix m_;
  // Written through a pointer with its end checked, as a push would be, but with no size to keep
  // in memory: the first used_ hold segments.
  std::vector<sdk::PathSegment> room_;
  std::size_t used_ = 0;
  std::vector<Piece> pieces_;
  std::string text_;  // the path data read, copied to be read with a '\0' after it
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
