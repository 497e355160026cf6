#pragma once
// The warp and wave maps move a point by what its place along one axis gives. A vertical map is
// its horizontal twin with x and y exchanged (the drag vector too), so each shape is written once,
// as Shape::Map(along, across, w, dragAcross, extra) over a number type: a double for one point, a
// Pack for several (see fast_trig.h).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "geometry/drag_state.h"
#include "geometry/fast_trig.h"
#include "geometry/path_segment.h"
#include "suites/host_suites.h"

namespace kaleidon {

// The selection's box and the drag as an axis map sees them. The map's profile or phase runs along
// the axis from `alongLow` to `alongHigh`; the moving coordinate lies across it, between `low` (the
// bottom line; vertical: the left edge) and `high`. `cursor` is the pointer's place along the axis
// and `d` how far it has moved across.
struct AxisDrag {
  Real alongLow, alongHigh, low, high, cursor, d;

  Real mid() const { return low / 2 + high / 2; }
  Real alongMid() const { return alongLow / 2 + alongHigh / 2; }
  // How strongly a map bends across the box: the inverse of its extent, held to [0.001, 10].
  Real boxFactor() const {
    constexpr Real kMinBoxFactor = 0.001, kMaxBoxFactor = 10;
    const Real extent = high - low;
    return extent == 0 ? kMaxBoxFactor : std::clamp(1 / extent, kMinBoxFactor, kMaxBoxFactor);
  }
};

// Reads the drag along the axis; false for one the maps leave alone: an empty box, or a box, pointer
// or move that is no finite number.
inline bool ReadAxisDrag(const ToolDragState& drag, bool vertical, AxisDrag& axis) {
  const sdk::RealRect& box = drag.selectionBounds;
  if (box.top == box.bottom && box.left == box.right) return false;
  if (!std::isfinite(box.left) || !std::isfinite(box.right) || !std::isfinite(box.top) ||
      !std::isfinite(box.bottom) || !Finite(drag.currentPoint) || !Finite(drag.mouseDownPoint))
    return false;
  axis.alongLow = vertical ? box.bottom : box.left;
  axis.alongHigh = vertical ? box.top : box.right;
  axis.low = vertical ? box.left : box.bottom;
  axis.high = vertical ? box.right : box.top;
  axis.cursor = vertical ? drag.currentPoint.v : drag.currentPoint.h;
  axis.d = vertical ? drag.currentPoint.h - drag.mouseDownPoint.h : drag.currentPoint.v - drag.mouseDownPoint.v;
  return std::isfinite(axis.d);
}

// One point through a map.
template <class Shape, bool kVertical, typename Extra>
sdk::ErrorCode MapOneAlongAxis(RealPoint& p, Real w, RealPoint drag, Extra extra) {
  if constexpr (kVertical) Shape::Map(p.v, p.h, w, drag.h, extra);
  else Shape::Map(p.h, p.v, w, drag.v, extra);
  return sdk::kNoError;
}

// A pack's points move between memory and the lanes one whole point at a time, as the callers
// wrote them and read them back: a wider access over points stored one by one would wait for the
// stores to reach the cache rather than take their values on the way.
template <class V>
KALEIDON_PACK_INLINE void LoadPoints(const RealPoint* p, BasicPack<V>& x, BasicPack<V>& y) {
  constexpr int n = BasicPack<V>::kHalfLanes;
  for (int k = 0; k < BasicPack<V>::kHalves; ++k) {
    PackHalf a[n];
    for (int j = 0; j < n; ++j) std::memcpy(&a[j], &p[k * n + j], sizeof(PackHalf));
    if constexpr (n == 2) {
      x.h[k] = __builtin_shufflevector(a[0], a[1], 0, 2);
      y.h[k] = __builtin_shufflevector(a[0], a[1], 1, 3);
    } else if constexpr (n == 8) {
      // Points 0 to 3 in one vector and 4 to 7 in another, then their x and their y apart.
      const WidePackHalf a01 = __builtin_shufflevector(a[0], a[1], 0, 1, 2, 3);
      const WidePackHalf a23 = __builtin_shufflevector(a[2], a[3], 0, 1, 2, 3);
      const WidePackHalf a45 = __builtin_shufflevector(a[4], a[5], 0, 1, 2, 3);
      const WidePackHalf a67 = __builtin_shufflevector(a[6], a[7], 0, 1, 2, 3);
      const V first = __builtin_shufflevector(a01, a23, 0, 1, 2, 3, 4, 5, 6, 7);
      const V last = __builtin_shufflevector(a45, a67, 0, 1, 2, 3, 4, 5, 6, 7);
      x.h[k] = __builtin_shufflevector(first, last, 0, 2, 4, 6, 8, 10, 12, 14);
      y.h[k] = __builtin_shufflevector(first, last, 1, 3, 5, 7, 9, 11, 13, 15);
    } else {
      // Points 0 and 2 side by side, and 1 and 3.
      const V even = __builtin_shufflevector(a[0], a[2], 0, 1, 2, 3);
      const V odd = __builtin_shufflevector(a[1], a[3], 0, 1, 2, 3);
      x.h[k] = __builtin_shufflevector(even, odd, 0, 4, 2, 6);
      y.h[k] = __builtin_shufflevector(even, odd, 1, 5, 3, 7);
    }
  }
}
template <class V>
KALEIDON_PACK_INLINE void StorePoints(RealPoint* p, const BasicPack<V>& x, const BasicPack<V>& y) {
  constexpr int n = BasicPack<V>::kHalfLanes;
  for (int k = 0; k < BasicPack<V>::kHalves; ++k) {
    PackHalf a[n];
    if constexpr (n == 2) {
      a[0] = __builtin_shufflevector(x.h[k], y.h[k], 0, 2);
      a[1] = __builtin_shufflevector(x.h[k], y.h[k], 1, 3);
    } else if constexpr (n == 8) {
      // x and y side by side again, then taken apart point by point.
      const V first = __builtin_shufflevector(x.h[k], y.h[k], 0, 8, 1, 9, 2, 10, 3, 11);
      const V last = __builtin_shufflevector(x.h[k], y.h[k], 4, 12, 5, 13, 6, 14, 7, 15);
      double lanes[2 * n];
      std::memcpy(lanes, &first, sizeof first);
      std::memcpy(lanes + n, &last, sizeof last);
      for (int j = 0; j < n; ++j) std::memcpy(&a[j], lanes + 2 * j, sizeof(PackHalf));
    } else {
      const V even = __builtin_shufflevector(x.h[k], y.h[k], 0, 4, 2, 6);
      const V odd = __builtin_shufflevector(x.h[k], y.h[k], 1, 5, 3, 7);
      a[0] = __builtin_shufflevector(even, even, 0, 1);
      a[1] = __builtin_shufflevector(odd, odd, 0, 1);
      a[2] = __builtin_shufflevector(even, even, 2, 3);
      a[3] = __builtin_shufflevector(odd, odd, 2, 3);
    }
    for (int j = 0; j < n; ++j) std::memcpy(static_cast<void*>(&p[k * n + j]), &a[j], sizeof(PackHalf));
  }
}

// Many points, a pack of type P at a time; everything the map calls is inlined, so that the packs
// stay in registers.
template <class P, class Shape, bool kVertical, typename Extra>
KALEIDON_PACK_INLINE void MapPacksAlongAxis(RealPoint* points, int32_t count, Real w, RealPoint drag, Extra extra) {
  int32_t i = 0;
  for (; i + kPackLanes <= count; i += kPackLanes) {
    RealPoint* p = points + i;
    P x, y;
    LoadPoints(p, kVertical ? y : x, kVertical ? x : y);
    Shape::Map(x, y, w, kVertical ? drag.h : drag.v, extra);
    StorePoints(p, kVertical ? y : x, kVertical ? x : y);
  }
  for (; i < count; ++i) MapOneAlongAxis<Shape, kVertical>(points[i], w, drag, extra);
}

// The many-point form in packs of two-lane halves, which every processor runs...
template <class Shape, bool kVertical, typename Extra>
[[gnu::flatten]] void MapManyAlongAxis(RealPoint* points, int32_t count, Real w, RealPoint drag, Extra extra) {
  MapPacksAlongAxis<Pack, Shape, kVertical>(points, count, w, drag, extra);
}

// ... in wide packs, on processors with AVX2 (a driver takes the widest the processor runs by
// ManyMapForm) ...
// Without FMA: a fused multiply-add rounds once where the one-point map rounds twice, and the lanes
// would no longer give its bits.
template <class Shape, bool kVertical, typename Extra>
[[KALEIDON_WIDE_PACK_CODE]] void MapManyAlongAxisWide(RealPoint* points, int32_t count, Real w,
                                                      RealPoint drag, Extra extra) {
  MapPacksAlongAxis<WidePack, Shape, kVertical>(points, count, w, drag, extra);
}

// ... and in full packs, a pack in one vector, on processors with AVX-512.
template <class Shape, bool kVertical, typename Extra>
[[KALEIDON_FULL_PACK_CODE]] void MapManyAlongAxisFull(
    RealPoint* points, int32_t count, Real w, RealPoint drag, Extra extra) {
  MapPacksAlongAxis<FullPack, Shape, kVertical>(points, count, w, drag, extra);
}

// A shape's forms over many points along one axis, of which a driver takes the widest in use.
template <class Fn>
struct ManyAlongAxis {
  Fn narrow, wide, full;
  Fn inUse() const { return ManyMapForm(narrow, wide, full); }
};

}  // namespace kaleidon
