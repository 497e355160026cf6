// Path segments, segment buffers and the point-map contract shared by every deformation.
//
// Segment i and segment i+1 of an array describe one cubic: P0 = anchor of i, P1 = out of i,
// P2 = in of i+1, P3 = anchor of i+1. A closed path's last curve runs from the last segment to
// segment 0.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/sdk/suites/real_math.h"
#include "platform/sdk/types.h"

namespace kaleidon {

using sdk::PathSegment;
using sdk::Real;
using sdk::RealPoint;

// The host's point distance and equality, computed here: the deformers and brush kernels run them
// several times for every curve piece of every path a drag step maps, where a suite call per use
// was a tenth of the step.
inline Real PointDistance(RealPoint a, RealPoint b) {
  const Real dx = b.h - a.h, dy = b.v - a.v, squared = dx * dx + dy * dy;
  if (squared < 1e300 && squared > 1e-300) return std::sqrt(squared);
  return std::hypot(dx, dy);
}
inline bool PointsEqual(RealPoint a, RealPoint b) {
  return std::fabs(a.h - b.h) <= sdk::kRealPointTolerance && std::fabs(a.v - b.v) <= sdk::kRealPointTolerance;
}

inline bool Finite(RealPoint p) { return std::isfinite(p.h) && std::isfinite(p.v); }

// Whether a map left a point, or a run of segments, as it was to the bit (-0 and NaN included).
inline bool SameBits(RealPoint a, RealPoint b) {
  return std::bit_cast<uint64_t>(a.h) == std::bit_cast<uint64_t>(b.h) &&
         std::bit_cast<uint64_t>(a.v) == std::bit_cast<uint64_t>(b.v);
}
inline bool SameBits(const PathSegment* a, const PathSegment* b, int32_t n) {
  for (int32_t k = 0; k < n; ++k)
    if (!SameBits(a[k].p, b[k].p) || !SameBits(a[k].in, b[k].in) || !SameBits(a[k].out, b[k].out) ||
        a[k].corner != b[k].corner)
      return false;
  return true;
}

// Work buffers hold this many segments ("transform sgs", "g buffer for segments").
constexpr int32_t kSegmentBufferSlots = 32000;
// Index of a buffer's last slot: a split may make it the last used slot, never more.
constexpr int32_t kLastBufferSlot = kSegmentBufferSlots - 1;  // 31999
// A curve that would start at this slot or later no longer fits: the path is left as it was.
constexpr int32_t kSubdivisionLimit = kSegmentBufferSlots - 2;  // 31998

// Results of the segment deformers.
constexpr sdk::ErrorCode kSegmentAccepted = 0;
constexpr sdk::ErrorCode kSegmentSplitWanted = 3;

// A 2D point map answers this for a point outside its area; the point stays where it was.
// Not an error: the deformers count such points.
constexpr sdk::ErrorCode kPointOutsideArea = sdk::fourCC("ooTa");
// A map step overflowed (or the result was not a finite number); the point cannot be mapped.
constexpr sdk::ErrorCode kMapOverflow = sdk::fourCC("!oVf");

// The point map of a 2D kernel: moves `point` in place and answers 0, kPointOutsideArea or a
// failure code. The values after the point depend on the deformer that calls it (see the
// aliases below); a kernel is written against the alias of its deformer.
template <class... Values>
using PointMapFn = sdk::ErrorCode (*)(RealPoint& point, Values... values);

// craft: amount (area radius), drag vector.
using CraftPointMapFn = PointMapFn<Real, RealPoint>;
// warp: amount, drag vector, option.
using WarpPointMapFn = PointMapFn<Real, RealPoint, int32_t>;
// wave: amount, drag vector, cycle count.
using WavePointMapFn = PointMapFn<Real, RealPoint, Real>;
// lens: lens size (width, height), amount, option (the lens cycle count).
using LensPointMapFn = PointMapFn<RealPoint, Real, int16_t>;

}  // namespace kaleidon
