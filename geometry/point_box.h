// The box around some points, with which a drag step passes by, unread, a path it cannot reach.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/path_segment.h"

namespace kaleidon {

// The box around some points and whether all of them are finite.
struct PointBox {
  Real left = std::numeric_limits<Real>::infinity(), right = -left, bottom = left, top = -left;
  bool finite = true;

  void Add(RealPoint p) {
    finite = finite && std::isfinite(p.h) && std::isfinite(p.v);
    left = std::min(left, p.h);
    right = std::max(right, p.h);
    bottom = std::min(bottom, p.v);
    top = std::max(top, p.v);
  }
  // Whether the points, all finite, lie on one side of `reach` (what a map may touch): then no point
  // of a curve they control, nor any sample a deformer takes of it, is inside it. The margin, far
  // above the rounding of the samples, grows with the largest coordinate met. A reach that is no
  // number is clear of nothing.
  bool ClearOf(const sdk::RealRect& reach) const {
    if (!finite) return false;
    const Real margin = 1e-9 * std::max({1.0, std::fabs(reach.left), std::fabs(reach.right), std::fabs(reach.top),
                                         std::fabs(reach.bottom), std::fabs(left), std::fabs(right), std::fabs(bottom),
                                         std::fabs(top)});
    return right < reach.left - margin || left > reach.right + margin || top < reach.bottom - margin ||
           bottom > reach.top + margin;
  }
};

}  // namespace kaleidon
