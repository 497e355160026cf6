// The union of filled shapes, each under its own fill rule, keeping their curves.
#pragma once

#include <2geom/pathvector.h>

#include <cstddef>
#include <vector>

namespace host {

struct FilledShape {
  Geom::PathVector outlines;  // closed
  bool evenOdd = false;       // fill rule; nonzero otherwise
};

struct UnitedShapes {
  // The outlines of the area the shapes cover together: outer outlines turn one way, holes the
  // other, none crosses itself, so either fill rule shows the union.
  Geom::PathVector outlines;
  // The shapes (their indices) that cover an area, but one too small for the grid their overlapping
  // neighbours are united on: they are left out of `outlines`.
  std::vector<std::size_t> unheld;
};

// Every piece of an outline of the result is a piece of an input curve (or a straight line along
// input lines); shapes that only touch stay apart. Shapes whose bounds overlap no other's are
// united apart from them, each such cluster on a grid of its own.
UnitedShapes uniteShapes(const std::vector<FilledShape>& shapes);

}  // namespace host
