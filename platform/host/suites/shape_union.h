// The union of filled shapes, each under its own fill rule, keeping their curves.
#pragma once

#include <2geom/pathvector.h>

#include <vector>

namespace host {

struct FilledShape {
  Geom::PathVector outlines;  // closed
  bool evenOdd = false;       // fill rule; nonzero otherwise
};

// The outlines of the area the shapes cover together: outer outlines turn one way, holes the other,
// so either fill rule shows the union. Every piece of an outline is a piece of an input curve (or
// a straight line along input lines); shapes that only touch stay apart.
Geom::PathVector uniteShapes(const std::vector<FilledShape>& shapes);

}  // namespace host
