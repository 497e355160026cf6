// SVG geometry as cubic curves: the path data grammar (arcs and quadratic curves become cubics)
// and the basic shapes, in the SVG user space.
#pragma once

#include <stdexcept>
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

// Parses a "d" attribute. Throws GeometryError naming the character where parsing failed.
std::vector<Subpath> parsePathData(std::string_view data);
// The same into `subpaths`, whose room it reuses.
void parsePathData(std::string_view data, std::vector<Subpath>& subpaths);
// Parses numbers separated by blanks or commas (transform arguments, viewBox).
std::vector<double> parseNumberList(std::string_view list);
// Parses the "points" list of a polyline or polygon.
std::vector<sdk::RealPoint> parsePoints(std::string_view points);

Subpath rectangle(double x, double y, double width, double height, double rx, double ry);
Subpath ellipse(double cx, double cy, double rx, double ry);
Subpath polyline(const std::vector<sdk::RealPoint>& points, bool closed);

}  // namespace host::io::svg
