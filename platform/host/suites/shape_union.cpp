#include "platform/host/suites/shape_union.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <2geom/transforms.h>

#include "platform/host/suites/shape_union_steps.h"

// The union is found on polygons by Clipper, which takes each shape's fill rule and is exact on
// integer points: every curve is flattened onto a fine grid, each shape is made simple under its
// own rule, and the simple shapes are united. The curves are then put back: every edge of the
// result lies on a chord of some input outline, so a run of edges along one outline is that
// outline's curves between the run's ends, and the ends, where the result goes from one outline to
// another, are refined to where the two curves meet.
//
// Shapes whose bounds overlap no other's are united apart, each cluster on a grid of its own
// about its middle, so that a far shape coarsens no other; a large cluster is united tile by
// tile and stitched. A small cluster is united scaled up, so that the flattening and the
// tolerances in points hold as finely for its size as for a larger one. The steps are the files
// shape_union_steps.h lists; this one runs them.
namespace host {
namespace unite {
namespace {

// One cluster of shapes, united on its own grid.
class ClusterUniter {
 public:
  ClusterUniter(const std::vector<FilledShape>& shapes, const Geom::Rect& box) : shapes_(shapes), grid_(gridFor(box, 20)) {}

  void run(const Members& members, UnitedShapes& result) {
    Chords chords;
    CrowdRuns crowds(false);
    std::vector<Flat> flats;
    std::vector<const cl::Path*> paths;
    for (const std::size_t s : members) {
      const FilledShape& shape = shapes_[s];
      flats.clear();
      for (const Geom::Path& path : shape.outlines) {
        Flat flat = flatten(path, grid_);
        if (flat.points.size() < 3) continue;
        chords.add(flat.points);
        flats.push_back(std::move(flat));
      }
      ShapePolygons made;
      // Most shapes are one convex outline, which Clipper would only give back.
      if (const int turn = flats.size() == 1 ? convexTurn(flats[0].points) : 0; turn > 0) {
        const GridBox box = boxOf(flats[0].points);
        made.polygons.push_back({std::move(flats[0].points), box});
      } else if (turn < 0) {
        made.polygons.push_back({cl::Path(flats[0].points.rbegin(), flats[0].points.rend()), boxOf(flats[0].points)});
      } else {
        paths.clear();
        for (const Flat& flat : flats) paths.push_back(&flat.points);
        made.polygons = simpleOf(paths, shape.evenOdd ? cl::pftEvenOdd : cl::pftNonZero);
      }
      if (made.polygons.empty()) {
        if (coversArea(shape)) result.unheld.push_back(s);
        continue;
      }
      made.box = made.polygons[0].box;
      for (const Polygon& polygon : made.polygons) {
        made.box = joined(made.box, polygon.box);
        made.points += polygon.points.size();
      }
      crowds.add(std::move(made));
    }
    std::vector<ShapePolygons> shapes = crowds.take();
    if (shapes.empty()) return;
    Polygons united = uniteAll(shapes);
    shapes = {};
    Geom::PathVector outlines = outlinesOf(std::move(united), shapes_, members, chords, grid_);
    joinCrossing(outlines);
    for (Geom::Path& path : outlines) result.outlines.push_back(std::move(path));
  }

 private:
  const std::vector<FilledShape>& shapes_;
  Grid grid_;
};

// A cluster whose bounds reach less than this from their middle is united moved to the origin and
// scaled up by a power of two to reach at least this far, and the union moved back: below it the
// flattening's kFlatness would be coarser than 1/12,800 of the reach, so that shapes half a point
// across would lose holes and hair-thin parts the same shapes keep at a larger size, and far off
// the origin their digits would go to where they lie.
constexpr double kLeastReach = 64;

// Where a small cluster is moved on one axis, its bounds from `low` to `high` reaching `reach`: by
// a multiple of a power of two past the reach, no nearer zero than the cluster lies, so that every
// coordinate moves exactly (none where the cluster spans zero).
double moveOf(double low, double high, double reach) {
  const double step = std::ldexp(1.0, std::ilogb(reach) + 1);
  if (low <= step && -step <= high) return 0;
  return std::round((low / 2 + high / 2) / step) * step;
}

// The cluster's shapes moved and scaled up exactly, united, and the union moved back.
void uniteNear(const std::vector<FilledShape>& shapes, const Cluster& cluster, double reach, UnitedShapes& result) {
  const Geom::Rect& box = cluster.extent;
  const Geom::Point move(moveOf(box.left(), box.right(), reach), moveOf(box.top(), box.bottom(), reach));
  const int power = std::min(static_cast<int>(std::ceil(std::log2(kLeastReach / reach))), 1000);
  const Geom::Affine there = Geom::Translate(-move) * Geom::Scale(std::ldexp(1.0, power));
  const Geom::Affine back = Geom::Scale(std::ldexp(1.0, -power)) * Geom::Translate(move);
  std::vector<FilledShape> near;
  near.reserve(cluster.members.size());
  for (const std::size_t s : cluster.members) near.push_back({shapes[s].outlines * there, shapes[s].evenOdd});
  Members members(near.size(), near.size());
  for (std::size_t s = 0; s < near.size(); ++s) members.set(s, s);
  UnitedShapes united;
  ClusterUniter(near, box * there).run(members, united);
  for (Geom::Path& path : united.outlines) result.outlines.push_back(path * back);
  for (const std::size_t s : united.unheld) result.unheld.push_back(cluster.members[s]);
}

}  // namespace
}  // namespace unite

UnitedShapes uniteShapes(const std::vector<FilledShape>& shapes) {
  UnitedShapes result;
  for (const unite::Cluster& cluster : unite::clustersOf(shapes)) {
    const Geom::Rect& box = cluster.extent;
    const double reach = std::max(box.width(), box.height()) / 2;
    if (reach > 0 && reach < unite::kLeastReach) {
      unite::uniteNear(shapes, cluster, reach, result);
      continue;
    }
    unite::ClusterUniter(shapes, cluster.extent).run(cluster.members, result);
  }
  std::sort(result.unheld.begin(), result.unheld.end());
  return result;
}

}  // namespace host
