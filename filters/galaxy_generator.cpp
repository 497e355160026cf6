/*
 * Builds a galaxy's copies branch by branch: StartOf draws a branch's start values from one seed,
 * then Generate lays out its copies. After each copy, the scale, distance and direction are
 * stepped, with a bend drawn from a second seed. Both seeds are set on the host's shared random
 * generator just before their draws. The order of setRandomSeed and randomReal calls within a
 * branch therefore fixes the result. Host failures throw through sdk::check, and FirstHostError
 * turns the first one into the returned code.
 */
#include "filters/galaxy_generator.h"

#include <numbers>

#include "core/host_call.h"
#include "filters/explosion_generator.h"
#include "geometry/art_utilities.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

// Where a branch starts and how it steps from one element to the next.
struct Branch {
  Real direction = 0;     // alpha
  Real twistStep = 0;     // tau
  Real spreadStep = 0;    // delta
  Real scale = 1;         // s
  Real scaleStep = 0;     // sigma
  Real distance = 0;      // a
};

// Per element of a branch of n; a branch of one element has no steps.
Real PerStep(Real total, int32_t n) { return n > 1 ? total / (n - 1) : 0; }

// Branch 0 takes the record's values unjittered and draws nothing. A later branch of one element
// only gets its even direction, for example pi for branch 2 of 4. Any other branch draws, in
// order, direction, twist, spread, size and radius; reordering the draws changes every galaxy.
Branch StartOf(const GalaxyPGParams& r, int32_t i, Real step) {
  const int32_t n = r.elementCount;
  Branch b;
  if (i == 0) {
    b.twistStep = PerStep(r.twistAngle, n);
    b.spreadStep = PerStep(r.spread, n);
    b.scaleStep = PerStep(1 - r.tipSize, n);
    return b;
  }
  sRandom->setRandomSeed(GalaxyStartSeed(r.seed, i));
  if (n <= 1) {
    b.direction = i * step;
    return b;
  }
  // randomReal minus 0.5 centres each draw on 0 before it is scaled by its jitter.
  const auto draw = [] { return sRandom->randomReal() - 0.5; };
  b.direction = draw() * r.directionJitter + i * step;
  b.twistStep = PerStep(draw() * r.twistJitter + r.twistAngle, n);
  b.spreadStep = PerStep(draw() * r.spreadJitter + r.spread, n);
  b.scale = 1 + draw() * r.sizeJitter;
  // The scale step follows the branch's own scale, so every branch ends at the tip fraction of its
  // start size. For example, scale 1.1 with tipSize 0.2 and n 5 gives a step of 0.22, and the last
  // copy ends at 0.22.
  b.scaleStep = PerStep((1 - r.tipSize) * b.scale, n);
  b.distance = draw() * r.radiusJitter;
  return b;
}

void Generate(const GenerationTarget& target, const GalaxyPGParams& r) {
  sdk::RealRect bounds;
  sdk::check(GeometricBounds(target.source, bounds));
  const RealPoint anchor{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  // The centre lies centerRadius to the left of the source's bounds, level with its middle.
  const RealPoint center{bounds.left - r.centerRadius, anchor.v};
  const int32_t branches = r.branchCount;
  const int32_t n = r.elementCount;
  // Copies get a group per branch only when there are several branches of several copies;
  // otherwise they go straight into newGroup.
  const bool branchGroups = branches > 1 && n > 1;
  if (branches > 0 && n > 0) {
    // The product is taken in 64 bits so that a large branch count times element count does not
    // overflow.
    target.budget.ReserveCopies(int64_t{branches} * n, target.source);
    const Real step = 2 * std::numbers::pi / branches;
    const sdk::PaintOrder order = r.stacking == 0 ? sdk::kPlaceInsideOnTop : sdk::kPlaceInsideOnBottom;
    for (int32_t i = 0; i < branches; ++i) {
      Branch b = StartOf(r, i, step);
      sdk::ArtHandle container = target.newGroup;
      if (branchGroups) sdk::check(sArt->newArt(sdk::kArtGroup, sdk::kPlaceInsideOnTop, target.newGroup, &container));
      sRandom->setRandomSeed(GalaxyBendSeed(r.seed, i));
      for (int32_t j = 0; j < n; ++j) {
        sdk::ArtHandle element = nullptr;
        sdk::check(sArt->duplicateArt(target.source, order, container, &element));
        sdk::check(r.keepAngle != 0
                       ? PlaceRadialCopyKeepAngle(element, b.distance, 0, b.direction, b.scale, b.scale, center, anchor)
                       : PlaceRadialCopyByAngle(element, b.distance, b.direction, b.scale, center, anchor));
        b.scale -= b.scaleStep;
        b.distance += b.spreadStep;
        // A bend is drawn after every copy, the last included, from this branch's bend seed.
        b.direction += (sRandom->randomReal() - 0.5) * r.bendJitter + b.twistStep;
      }
    }
  }
  // The centre mark is added even when no copy was made.
  if (r.showCenter != 0) sdk::check(MakeCenterMark(target.newGroup, center));
}

}  // namespace

// Unsigned arithmetic wraps rather than overflowing: seed INT32_MAX with branch 0 gives INT32_MIN.
int32_t GalaxyStartSeed(int32_t seed, int32_t branch) {
  return static_cast<int32_t>(static_cast<uint32_t>(seed) + 1u + static_cast<uint32_t>(branch));
}

int32_t GalaxyBendSeed(int32_t seed, int32_t branch) {
  return static_cast<int32_t>(static_cast<uint32_t>(seed) - 1u - static_cast<uint32_t>(branch));
}

sdk::ErrorCode GalaxyGenerateArt(const GenerationTarget& target, const GalaxyPGParams& record) {
  return FirstHostError([&] { Generate(target, record); });
}

}  // namespace kaleidon
