/*
 * Builds the circle filter's copies. The host's random numbers are seeded, the source is measured
 * without its stroke, and its copies are reserved in the budget. Count duplicates are then placed
 * at equal angles around the ring centre, their segments optionally jittered before the matrix
 * moves them. CircleCopyMatrix either turns each copy about the ring centre or keeps its
 * orientation and moves its own centre round the ring, applying the height ratio vertically in
 * both cases. Restacking and an optional centre mark come last. Host errors thrown along the way
 * come back as the ErrorCode CircleGenerateArt returns.
 */
#include "filters/circle_generator.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "core/art_access.h"
#include "core/host_call.h"
#include "filters/circle_copies.h"
#include "geometry/art_utilities.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

// Angles within 0.001 radians of a multiple of pi take the two-step turn.
constexpr Real kHalfTurnTolerance = 0.001;
// The first of the two turns of a copy near a half turn.
constexpr Real kFirstTurn = 0.1;

// Jitter needs the random section on and at least one of the six point flags. Without it, no
// random numbers are drawn for segments at all.
bool JitterOn(const CirclePGParams& r) {
  return r.randomOn != 0 && (r.anchorRadialOn != 0 || r.anchorAngularOn != 0 || r.inRadialOn != 0 ||
                             r.inAngularOn != 0 || r.outRadialOn != 0 || r.outAngularOn != 0);
}

// Moves the point in polar coordinates about q; false when it stays where it was.
bool JitterPoint(RealPoint& point, RealPoint q, bool radialOn, Real radial, Real rRadial, bool angularOn,
                 Real angular, Real rAngular) {
  if (!radialOn && !angularOn) return false;
  Real d = std::hypot(point.h - q.h, point.v - q.v);
  // A point lying on q has no direction and takes angle 0.
  Real a = d == 0 ? 0 : std::atan2(point.v - q.v, point.h - q.h);
  // The draw is centred on 0.5: with radial 0.4, a draw of 0.75 adds 0.25 × 0.4 = 10 % to the
  // distance.
  if (radialOn) d += (rRadial - 0.5) * radial * d;
  if (angularOn) a += (rAngular - 0.5) * angular;
  // If the new distance is zero, negative or NaN, the point stays where it was.
  if (!(d > 0)) return false;
  point = {q.h + d * std::cos(a), q.v + d * std::sin(a)};
  return true;
}

struct JitterContext {
  RealPoint q;
  const CirclePGParams* record;
};

void JitterSegment(PathSegment& segment, const SegmentDraws& draws, const void* context) {
  const auto& c = *static_cast<const JitterContext*>(context);
  CircleJitterSegment(segment, draws.r, c.q, *c.record);
}

void Generate(const GenerationTarget& target, const CirclePGParams& r) {
  // Seeded before any draw, so the same seed reproduces the same jitter and shuffle.
  sRandom->setRandomSeed(r.seed);
  sdk::RealRect bounds;
  sdk::check(sArt->getArtTransformBounds(target.source, nullptr, sdk::kBoundsWithoutStroke, &bounds));
  const RealPoint c{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  const RealPoint q = CircleRingCentre(bounds, r);
  // A negative count makes no copies.
  const int32_t count = r.count > 0 ? r.count : 0;
  target.budget.ReserveCopies(count, target.source);
  std::vector<sdk::ArtHandle> copies;
  copies.reserve(static_cast<size_t>(count));
  const bool jitter = JitterOn(r);
  const JitterContext context{q, &r};
  // Even spacing over a full turn: count 4 gives 0, pi/2, pi and 3pi/2.
  const Real step = count > 0 ? 2 * std::numbers::pi / count : 0;
  Real theta = 0;
  for (int32_t i = 0; i < count; ++i, theta += step) {
    // Each duplicate goes to the bottom of the new group, so the first one made ends up on top.
    const sdk::ArtHandle copy = DuplicateArt(target.source, sdk::kPlaceInsideOnBottom, target.newGroup);
    copies.push_back(copy);
    // Jitter acts on the untransformed copy, measuring distances and angles about q.
    if (jitter) JitterArtList(copy, JitterSegment, &context);
    // CircleNearHalfTurn is also true at theta 0, so the first copy takes this branch too.
    if (r.keepAngle == 0 && CircleNearHalfTurn(theta)) {
      // Turned by a little first, then by the rest: it ends where one turn by theta would put it.
      CirclePGParams first = r;
      // The first turn uses height ratio 1, so the vertical scale is applied only once, in the
      // second matrix.
      first.heightRatio = 1;
      // An error from the first turn is dropped and the second turn still runs.
      static_cast<void>(FirstHostError([&] { TransformLeaves(copy, CircleCopyMatrix(first, kFirstTurn, q, c)); }));
      TransformLeaves(copy, CircleCopyMatrix(r, theta - kFirstTurn, q, c));
    } else {
      TransformLeaves(copy, CircleCopyMatrix(r, theta, q, c));
    }
  }
  // Shuffling needs the random section and its order flag; reversing needs neither.
  RestackCopies(target.newGroup, copies, r.randomOn != 0 && r.randomOrder != 0, r.reverseOrder != 0);
  if (r.showCenter != 0) sdk::check(MakeCenterMark(target.newGroup, q));
}

}  // namespace

RealPoint CircleRingCentre(const sdk::RealRect& bounds, const CirclePGParams& record) {
  // A base point outside the nine-point range falls back to kCircleMiddleLeft.
  const int32_t base = record.basePoint >= kCircleTopLeft && record.basePoint <= kCircleBottomRight
                           ? record.basePoint
                           : kCircleMiddleLeft;
  const Real xs[3] = {bounds.left, (bounds.left + bounds.right) / 2, bounds.right};
  const Real ys[3] = {bounds.top, (bounds.top + bounds.bottom) / 2, bounds.bottom};
  // base % 3 picks the column and base / 3 the row; base 4 gives the middle of the bounds, and the
  // offsets are added after that.
  return {xs[base % 3] + record.offsetH, ys[base / 3] + record.offsetV};
}

sdk::RealMatrix CircleCopyMatrix(const CirclePGParams& record, Real theta, RealPoint q, RealPoint c) {
  const Real sv = record.heightRatio;
  // Turning mode: a turn about q, with the vertical scale applied after the turn.
  if (record.keepAngle == 0) return TurnScaleMove(theta, 1, sv, q, {0, 0});
  // Scaled about its own centre, which goes round q on the ring: q + S R(theta) (c - q).
  const Real cs = std::cos(theta), sn = std::sin(theta);
  // The source centre c is turned about q, and only its vertical part is scaled by sv.
  const RealPoint ring{q.h + (cs * (c.h - q.h) - sn * (c.v - q.v)), q.v + sv * (sn * (c.h - q.h) + cs * (c.v - q.v))};
  // No turn, just the height scale about c and a move of c onto the ring point.
  return TurnScaleMove(0, 1, sv, c, {ring.h - c.h, ring.v - c.v});
}

bool CircleNearHalfTurn(Real theta) {
  // Example: theta = 2pi - 0.0005 gives fmod pi - 0.0005, so f = -0.0005 > -0.001. Theta = pi +
  // 0.0005 gives f + pi = 0.0005, which passes the second test.
  Real f = std::fabs(theta);
  // F = |theta| reduced by pi until it is negative, in [-pi, 0).
  f = std::fmod(f, std::numbers::pi) - std::numbers::pi;
  return f > -kHalfTurnTolerance || f + std::numbers::pi < kHalfTurnTolerance;
}

void CircleJitterSegment(PathSegment& s, const Real draws[6], RealPoint q, const CirclePGParams& r) {
  // The anchor's move is added to both handles first, so the segment keeps its shape before the
  // handles get jitter of their own from draws 2 to 5.
  const RealPoint anchor = s.p;
  if (JitterPoint(s.p, q, r.anchorRadialOn != 0, r.anchorRadial, draws[0], r.anchorAngularOn != 0, r.anchorAngular,
                  draws[1])) {
    const Real dx = s.p.h - anchor.h, dy = s.p.v - anchor.v;
    s.in = {s.in.h + dx, s.in.v + dy};
    s.out = {s.out.h + dx, s.out.v + dy};
  }
  JitterPoint(s.in, q, r.inRadialOn != 0, r.inRadial, draws[2], r.inAngularOn != 0, r.inAngular, draws[3]);
  JitterPoint(s.out, q, r.outRadialOn != 0, r.outRadial, draws[4], r.outAngularOn != 0, r.outAngular, draws[5]);
}

sdk::ErrorCode CircleGenerateArt(const GenerationTarget& target, const CirclePGParams& record) {
  // Host errors thrown inside Generate end the generation and are returned as the first error.
  return FirstHostError([&] { Generate(target, record); });
}

}  // namespace kaleidon
