/*
 * Finds the topmost path under a point in the current document. hitTestPoint walks visible,
 * unlocked layers in the order d.layers() gives, opens groups and compound paths, and skips hidden
 * or locked art. The first path that HitPath accepts ends the search. HitPath prefers anchors
 * within kHitTolerance, and only when none is that close does it test each Bézier curve through
 * NearestOnCurve, which samples the curve and then refines the parameter.
 */
#include "platform/host/suites/hit_test.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

using sdk::PathSegment;
using sdk::RealPoint;

RealPoint CurvePoint(const std::array<RealPoint, 4>& c, double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, e = 3 * u * t * t, f = t * t * t;
  return {a * c[0].h + b * c[1].h + e * c[2].h + f * c[3].h, a * c[0].v + b * c[1].v + e * c[2].v + f * c[3].v};
}

double Distance(RealPoint a, RealPoint b) { return std::hypot(a.h - b.h, a.v - b.v); }

// The curve's parameter nearest to `point`: the best of even samples, then narrowed around it.
// A curve lies inside the hull of its control points, so one whose hull is beyond the tolerance
// is passed over.
bool NearestOnCurve(const std::array<RealPoint, 4>& c, RealPoint point, double& bestT, double& bestDistance) {
  double left = c[0].h, right = c[0].h, bottom = c[0].v, top = c[0].v;
  for (const RealPoint& p : c) {
    left = std::min(left, p.h), right = std::max(right, p.h);
    bottom = std::min(bottom, p.v), top = std::max(top, p.v);
  }
  // Written as a negated test so that a NaN bound also passes the curve over.
  if (!(point.h >= left - sdk::kHitTolerance && point.h <= right + sdk::kHitTolerance &&
        point.v >= bottom - sdk::kHitTolerance && point.v <= top + sdk::kHitTolerance))
    return false;
  // 65 samples, at t = 0, 1/64, …, 1; the strict < below keeps the earliest sample on ties.
  constexpr int kSamples = 64;
  double t = 0, distance = INFINITY;
  for (int i = 0; i <= kSamples; ++i) {
    const double s = static_cast<double>(i) / kSamples;
    const double d = Distance(CurvePoint(c, s), point);
    if (d < distance) distance = d, t = s;
  }
  // The ternary search expects a single minimum within one sample step on either side of the best
  // sample, with the window clamped to [0,1].
  double lo = std::max(0.0, t - 1.0 / kSamples), hi = std::min(1.0, t + 1.0 / kSamples);
  // Each round keeps two thirds of the window, so 60 rounds shrink the 2/64 window to under 1e-12.
  for (int i = 0; i < 60; ++i) {
    const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (Distance(CurvePoint(c, m1), point) < Distance(CurvePoint(c, m2), point))
      hi = m2;
    else
      lo = m1;
  }
  const double refined = (lo + hi) / 2;
  const double d = Distance(CurvePoint(c, refined), point);
  // The refined t replaces the sample only if it is closer, so refining never makes the answer
  // worse.
  if (d < distance) distance = d, t = refined;
  // If no sample gave a finite distance, for example because of NaN coordinates, the curve is not
  // a hit.
  if (!std::isfinite(distance)) return false;
  bestT = t;
  bestDistance = distance;
  return true;
}

// The path's anchor or curve under the point, if any.
bool HitPath(const std::vector<PathSegment>& segments, bool closed, RealPoint point, sdk::HitResult& result) {
  const auto n = static_cast<int32_t>(segments.size());
  // best starts at the tolerance, so only anchors within it count; because the test is <=, a later
  // anchor at equal distance wins.
  double best = sdk::kHitTolerance;
  bool found = false;
  for (int32_t i = 0; i < n; ++i) {
    const double d = Distance(segments[i].p, point);
    if (d <= best) best = d, found = true, result.part = sdk::kHitAnchor, result.segmentIndex = i, result.t = 0,
                   result.point = segments[i].p;
  }
  // Any anchor hit beats every curve, even a curve nearer to the point.
  if (found) return true;
  // An open path of n anchors has n-1 curves. A closed one with more than one anchor has n, the
  // last joining anchor n-1 to anchor 0 through k % n: with n=3 closed, the curves are 0-1, 1-2
  // and 2-0. With n=0 the loop does not run.
  const int32_t curves = closed && n > 1 ? n : n - 1;
  for (int32_t k = 1; k <= curves; ++k) {
    const PathSegment& a = segments[k - 1];
    const PathSegment& b = segments[k % n];
    const std::array<RealPoint, 4> c{a.p, a.out, b.in, b.p};
    double t = 0, d = 0;
    if (!NearestOnCurve(c, point, t, d) || d > best) continue;
    best = d, found = true;
    // segmentIndex names a curve by its end anchor, so the closing curve of a closed path reports
    // 0.
    result.part = sdk::kHitSegment, result.segmentIndex = k % n, result.t = t, result.point = CurvePoint(c, t);
  }
  return found;
}

// Locked art is skipped as well as hidden art.
bool Hidden(const doc::Document& d, sdk::ArtHandle art) {
  return (d.attributes(art) & (doc::kArtHidden | doc::kArtLocked)) != 0;
}

sdk::ErrorCode hitTestPoint(const RealPoint* point, int32_t request, sdk::HitResult* result) {
  // Only the anchor-or-segment request is supported; any other request, or a non-finite point,
  // gives kBadParameter.
  if (point == nullptr || result == nullptr || request != sdk::kHitAnchorOrSegment || !std::isfinite(point->h) ||
      !std::isfinite(point->v))
    return sdk::kBadParameter;
  *result = {};
  return withDocument([&](doc::Document& d) {
    for (const sdk::ArtHandle layer : d.layers()) {
      const doc::LayerInfo info = d.layerInfo(layer);
      if (!info.visible || info.locked) continue;
      // Paint order from the top: a container's children are pushed so the topmost comes off first.
      std::vector<sdk::ArtHandle> stack;
      const std::vector<sdk::ArtHandle> top = d.children(layer);
      stack.assign(top.rbegin(), top.rend());
      while (!stack.empty()) {
        const sdk::ArtHandle art = stack.back();
        stack.pop_back();
        if (Hidden(d, art)) continue;
        const doc::ArtType type = d.type(art);
        if (type == doc::ArtType::kGroup || type == doc::ArtType::kCompoundPath) {
          const std::vector<sdk::ArtHandle> children = d.children(art);
          stack.insert(stack.end(), children.rbegin(), children.rend());
        } else if (type == doc::ArtType::kPath && HitPath(d.segments(art), d.closed(art), *point, *result)) {
          result->hit = 1;
          result->object = art;
          result->objectType = static_cast<int16_t>(type);
          // Returning from the lambda ends the whole search at the first hit, across all layers.
          return;
        }
      }
    }
  });
}

constexpr sdk::HitTestSuite kHitTestSuite{hitTestPoint};

}  // namespace

const sdk::HitTestSuite& hitTestSuiteTable() { return kHitTestSuite; }

}  // namespace host
