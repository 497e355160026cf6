#include "filters/united_source.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "core/art_access.h"
#include "core/host_call.h"
#include "geometry/art_utilities.h"
#include "geometry/path_utilities.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

// A shape's bounds, from its control points (which hold its curves), and whether it surely covers
// an area the unite keeps.
struct ShapeBox {
  Real left, top, right, bottom;
  bool coversArea;
};

// What the unite will take from its input and what it will keep.
struct UniteInput {
  std::vector<ShapeBox> shapes;
  int64_t kept = 0;                  // the output size of the art it keeps as it is
  bool loopedCurve = false;          // a curve closes on itself: an outline may be that curve alone
  bool finite = true;                // every control point is a number
  sdk::ArtHandle firstPath = nullptr;  // whose style the union takes
};

// The signed area a closed outline of cubics encloses, counted with its winding.
Real EnclosedArea(const std::vector<PathSegment>& segments) {
  Real twice = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const PathSegment& a = segments[i];
    const PathSegment& b = segments[(i + 1) % segments.size()];
    const Real x0 = a.p.h, y0 = a.p.v, x1 = a.out.h, y1 = a.out.v, x2 = b.in.h, y2 = b.in.v, x3 = b.p.h, y3 = b.p.v;
    twice += 3 * ((y3 - y0) * (x1 + x2) - (x3 - x0) * (y1 + y2) + y1 * (x0 - x2) - x1 * (y0 - y2) +
                  y3 * (x2 + x0 / 3) - x3 * (y2 + y0 / 3)) / 10;
  }
  return twice / 2;
}

// A path filled under the nonzero rule covers at least its enclosed area over the most turns any
// point makes inside it, which a ray meeting each cubic at most three times bounds: an area of a
// point or more, past the few units of the unite's grid that it leaves out.
bool SurelyCoversArea(const std::vector<PathSegment>& segments, bool evenOdd) {
  if (evenOdd || segments.size() < 2) return false;
  return std::fabs(EnclosedArea(segments)) >= 3.0 * static_cast<Real>(segments.size());
}

// Adds the path's control points to the box of its shape; a path alone (no compound path's member)
// makes the box say whether it surely covers an area.
void AddPath(sdk::ArtHandle path, bool alone, UniteInput& input, ShapeBox& box) {
  if (input.firstPath == nullptr) input.firstPath = path;
  std::vector<PathSegment> segments;
  sdk::check(ReadPathSegments(path, segments));
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const PathSegment& a = segments[i];
    const PathSegment& b = segments[(i + 1) % segments.size()];
    for (const RealPoint& p : {a.p, a.in, a.out}) {
      input.finite = input.finite && Finite(p);
      box.left = std::min(box.left, p.h);
      box.right = std::max(box.right, p.h);
      box.top = std::min(box.top, p.v);
      box.bottom = std::max(box.bottom, p.v);
    }
    const bool straight = PointsEqual(a.out, a.p) && PointsEqual(b.in, b.p);
    input.loopedCurve = input.loopedCurve || (!straight && PointsEqual(a.p, b.p));
  }
  if (!alone) return;
  sdk::PathStyle style;
  sdk::check(sPathStyle->getPathStyle(path, &style));
  box.coversArea = SurelyCoversArea(segments, style.evenOdd);
}

// The unite's walk: groups are entered, a path or a compound path is a shape, other art is kept.
void Gather(sdk::ArtHandle art, UniteInput& input) {
  const int16_t type = ArtTypeOf(art);
  if (type == sdk::kArtGroup) {
    for (sdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child)) Gather(child, input);
    return;
  }
  if (type != sdk::kArtPath && type != sdk::kArtCompoundPath) {
    input.kept += OutputSize(art);
    return;
  }
  constexpr Real kHuge = std::numeric_limits<Real>::max();
  ShapeBox box{kHuge, kHuge, -kHuge, -kHuge, false};
  if (type == sdk::kArtPath) {
    AddPath(art, true, input, box);
  } else {
    for (sdk::ArtHandle member = FirstChildOf(art); member != nullptr; member = NextSiblingOf(member))
      if (ArtTypeOf(member) == sdk::kArtPath) AddPath(member, false, input, box);
  }
  if (box.left <= box.right) input.shapes.push_back(box);
}

int32_t Root(std::vector<int32_t>& parents, int32_t i) {
  while (parents[i] != i) i = parents[i] = parents[parents[i]];
  return i;
}

bool Meet(const ShapeBox& a, const ShapeBox& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Shapes whose bounds meet are joined, as the unite clusters them, found through the cells of a
// grid as fine as a typical shape: each cell keeps the first few shapes over it to meet the later
// ones, and joins a later one to its first when full, so the clusters counted are never more than
// the unite's. A shape over too many cells gives up the count at one.
int64_t ApartCoveringClusters(const std::vector<ShapeBox>& shapes) {
  if (std::none_of(shapes.begin(), shapes.end(), [](const ShapeBox& s) { return s.coversArea; })) return 0;
  Real left = shapes[0].left, top = shapes[0].top, right = shapes[0].right, bottom = shapes[0].bottom;
  std::vector<Real> extents;
  extents.reserve(shapes.size());
  for (const ShapeBox& s : shapes) {
    left = std::min(left, s.left), top = std::min(top, s.top);
    right = std::max(right, s.right), bottom = std::max(bottom, s.bottom);
    extents.push_back(std::max(s.right - s.left, s.bottom - s.top));
  }
  std::nth_element(extents.begin(), extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2), extents.end());
  constexpr Real kCellsAcross = 65536;
  const Real cell = std::max(extents[extents.size() / 2], std::max(right - left, bottom - top) / kCellsAcross);
  if (!(cell > 0) || !std::isfinite(cell)) return 1;
  constexpr int64_t kMostCellsOfAShape = 64;
  constexpr std::size_t kKeptInACell = 8;
  struct Cell {
    std::array<int32_t, kKeptInACell> shapes;
    std::size_t count = 0;
  };
  std::vector<int32_t> parents(shapes.size());
  std::iota(parents.begin(), parents.end(), 0);
  std::unordered_map<uint64_t, Cell> cells;
  cells.reserve(shapes.size() * 4);
  const auto join = [&](int32_t a, int32_t b) { parents[static_cast<std::size_t>(Root(parents, a))] = Root(parents, b); };
  for (int32_t i = 0; i < static_cast<int32_t>(shapes.size()); ++i) {
    const ShapeBox& s = shapes[static_cast<std::size_t>(i)];
    const auto column = [&](Real x) { return static_cast<int64_t>(std::floor((x - left) / cell)); };
    const auto row = [&](Real y) { return static_cast<int64_t>(std::floor((y - top) / cell)); };
    const int64_t x0 = column(s.left), x1 = column(s.right), y0 = row(s.top), y1 = row(s.bottom);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMostCellsOfAShape) return 1;
    for (int64_t x = x0; x <= x1; ++x)
      for (int64_t y = y0; y <= y1; ++y) {
        Cell& at = cells[static_cast<uint64_t>(x) << 32 | static_cast<uint64_t>(y)];
        for (std::size_t k = 0; k < at.count; ++k)
          if (Meet(s, shapes[static_cast<std::size_t>(at.shapes[k])])) join(i, at.shapes[k]);
        if (at.count < kKeptInACell)
          at.shapes[at.count++] = i;
        else
          join(i, at.shapes[0]);
      }
  }
  std::vector<bool> counted(shapes.size(), false);
  int64_t clusters = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(shapes.size()); ++i) {
    if (!shapes[static_cast<std::size_t>(i)].coversArea) continue;
    const auto root = static_cast<std::size_t>(Root(parents, i));
    if (!counted[root]) counted[root] = true, ++clusters;
  }
  return clusters;
}

int64_t Floor(const UniteInput& input) {
  const int64_t outlines = input.finite ? ApartCoveringClusters(input.shapes) : 0;
  // An outline is a path of two curves at least, or of one that closes on itself.
  const int64_t perOutline = input.loopedCurve ? 2 : 3;
  return 1 + input.kept + outlines * perOutline + (outlines > 1 ? 1 : 0);
}

}  // namespace

void UniteCopyInto(sdk::ArtHandle united, sdk::ArtHandle source, OutputBudget& budget, const UnitedCopyCount& count) {
  budget.ReserveCopies(1, source);
  // The source is only read; the count restyles a copy of its first path, made for it alone.
  UniteInput found;
  Gather(source, found);
  {
    const sdk::ArtHandle styled =
        found.firstPath != nullptr ? DuplicateArt(found.firstPath, sdk::kPlaceInsideOnTop, united) : united;
    const DisposeOnExit disposal(styled != united ? styled : nullptr);
    OutputBudget ahead = budget;
    ahead.ReserveOutput(count(styled), Floor(found));
  }
  const sdk::ArtHandle placeholder = NewArt(sdk::kArtPath, sdk::kPlaceInsideOnTop, united);
  const sdk::ArtHandle input = NewArt(sdk::kArtGroup, sdk::kPlaceInsideOnTop, united);
  DuplicateArt(source, sdk::kPlaceInsideOnTop, input);
  UniteWithPathfinder(input);
  sdk::check(sArt->disposeArt(placeholder));
}

}  // namespace kaleidon
