// Matrix and Bezier helpers of the document: transforms of points and exact bounds of cubic curves.
#pragma once

#include <algorithm>
#include <bit>
#include <optional>
#include <span>
#include <vector>

#include "platform/sdk/types.h"

namespace host::doc {

struct StrokeStyle;

// Inline: every point read, written or moved goes through it.
inline sdk::RealPoint transformPoint(const sdk::RealMatrix& m, sdk::RealPoint p) {
  return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

// Whether every coordinate of the segments is finite. A number less itself is 0 when finite and
// NaN otherwise, and NaN stays in a sum: one comparison checks them all, without a branch for each.
// A point's two coordinates are taken as one pair of lanes, so that a segment costs three of each
// operation rather than six.
inline bool areFinite(std::span<const sdk::PathSegment> segments) {
  using Pair = double __attribute__((vector_size(16)));
  const auto zero = [](sdk::RealPoint p) {
    const Pair pair = std::bit_cast<Pair>(p);
    return pair - pair;
  };
  Pair sum{};
  for (const sdk::PathSegment& s : segments) sum += (zero(s.p) + zero(s.in)) + zero(s.out);
  return sum[0] + sum[1] == 0;
}

// The matrix that applies `first`, then `then` (the host concatenates each new matrix after the
// earlier ones).
sdk::RealMatrix concatMatrices(const sdk::RealMatrix& first, const sdk::RealMatrix& then);

// Bounds growing point by point and curve by curve. Rectangles follow the artwork convention:
// top >= bottom.
class BoundsBuilder {
 public:
  void addPoint(sdk::RealPoint p) {
    if (!any_) {
      rect_ = {p.h, p.v, p.h, p.v};
      any_ = true;
      return;
    }
    rect_.left = std::min(rect_.left, p.h);
    rect_.right = std::max(rect_.right, p.h);
    rect_.bottom = std::min(rect_.bottom, p.v);
    rect_.top = std::max(rect_.top, p.v);
  }
  // The curve p0 (p1 p2) p3: its end points and the points where it turns, from the roots of the
  // derivative, so the box is tight rather than the hull of the control points.
  void addCubic(sdk::RealPoint p0, sdk::RealPoint p1, sdk::RealPoint p2, sdk::RealPoint p3);
  void addRect(const sdk::RealRect& r);
  bool empty() const { return !any_; }
  std::optional<sdk::RealRect> rect() const { return any_ ? std::optional(rect_) : std::nullopt; }

 private:
  bool any_ = false;
  sdk::RealRect rect_{};
};

// The curves of a path of segments under `m`; a single anchor is a point.
void addPathCurves(BoundsBuilder& builder, const std::vector<sdk::PathSegment>& segments, bool closed,
                   const sdk::RealMatrix& m);

// The path with what its stroke paints, under `m` (the stroke is drawn before the matrix, so it
// scales with it), caps and joins as they paint: the body reaches half the width across the path
// and ends square with the path's ends, so butt caps add nothing past them, projecting caps add
// their corners half a width on and round caps and joins a disc of half the width; miter joins add
// their tips within the miter limit, bevels nothing past the body. A curve that bends tighter than
// the pen is wide counts with its box grown by half the width, which holds all it paints.
void addStrokedPath(BoundsBuilder& builder, const std::vector<sdk::PathSegment>& segments, bool closed,
                    const StrokeStyle& stroke, const sdk::RealMatrix& m);

// How far the stroke paints from its path, in half widths: 1, the corners of projecting caps
// (sqrt 2) and the longest miter tip within the miter limit.
double strokeReach(const std::vector<sdk::PathSegment>& segments, bool closed, const StrokeStyle& stroke);

}  // namespace host::doc
