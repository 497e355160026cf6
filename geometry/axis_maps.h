#pragma once
// The warp and wave maps move a point by what its place along one axis gives. A vertical map is
// its horizontal twin with x and y exchanged (the drag vector too), so each shape is written once,
// as Shape::Map(along, across, w, dragAcross, extra) over a number type: a double for one point, a
// Pack for several (see fast_trig.h).

#include <cstdint>

#include "geometry/fast_trig.h"
#include "suites/host_suites.h"

namespace kaleidon {

// One point through a map.
template <class Shape, bool kVertical, typename Extra>
sdk::ErrorCode MapOneAlongAxis(RealPoint& p, Real w, RealPoint drag, Extra extra) {
  if constexpr (kVertical) Shape::Map(p.v, p.h, w, drag.h, extra);
  else Shape::Map(p.h, p.v, w, drag.v, extra);
  return sdk::kNoError;
}

// Many points, a pack at a time; everything the map calls is inlined, so that the packs stay in
// registers.
template <class Shape, bool kVertical, typename Extra>
[[gnu::flatten]] void MapManyAlongAxis(RealPoint* points, int32_t count, Real w, RealPoint drag, Extra extra) {
  const auto along = [](RealPoint& p) -> Real& { return kVertical ? p.v : p.h; };
  const auto across = [](RealPoint& p) -> Real& { return kVertical ? p.h : p.v; };
  int32_t i = 0;
  for (; i + kPackLanes <= count; i += kPackLanes) {
    RealPoint* p = points + i;
    Pack x, y;
    for (int l = 0; l < kPackLanes; ++l) {
      SetLane(x, l, along(p[l]));
      SetLane(y, l, across(p[l]));
    }
    Shape::Map(x, y, w, kVertical ? drag.h : drag.v, extra);
    for (int l = 0; l < kPackLanes; ++l) {
      along(p[l]) = Lane(x, l);
      across(p[l]) = Lane(y, l);
    }
  }
  for (; i < count; ++i) MapOneAlongAxis<Shape, kVertical>(points[i], w, drag, extra);
}

}  // namespace kaleidon
