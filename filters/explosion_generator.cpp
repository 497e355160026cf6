#include "filters/explosion_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/art_access.h"
#include "core/host_call.h"
#include "geometry/art_utilities.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

// Only the geometry moves: stroke widths stay as they are.
constexpr int32_t kTransformLeaves = 0x40F;
// The first of the two turns near a multiple of pi.
constexpr Real kFirstTurn = 0.1;

// Scales about `anchor`, then `turnBack` (the keep-angle turn, 0 for none), pushes out by (d, e)
// from the centre and turns by `angle` about it.
sdk::RealMatrix RadialMatrix(Real d, Real e, Real angle, Real sx, Real sy, RealPoint center, RealPoint anchor,
                             bool keepAngle) {
  sdk::RealMatrix m = sRealMath->matrixTranslate(-anchor.h, -anchor.v);
  m = sRealMath->matrixConcatScale(m, sx, sy);
  if (keepAngle) m = sRealMath->matrixConcatRotate(m, -angle);
  m = sRealMath->matrixConcatTranslate(m, anchor.h - center.h, anchor.v - center.v);
  m = sRealMath->matrixConcatTranslate(m, d, e);
  m = sRealMath->matrixConcatRotate(m, angle);
  m = sRealMath->matrixConcatTranslate(m, center.h, center.v);
  return m;
}

void Place(sdk::ArtHandle art, Real d, Real angle, Real s, RealPoint center, RealPoint anchor, bool keepAngle) {
  sdk::check(keepAngle ? PlaceRadialCopyKeepAngle(art, d, 0, angle, s, s, center, anchor)
                       : PlaceRadialCopyByAngle(art, d, angle, s, center, anchor));
}

void Generate(const GenerationTarget& target, const ExplosionPGParams& r) {
  sdk::RealRect bounds;
  sdk::check(GeometricBounds(target.source, bounds));
  const Real middle = (bounds.top + bounds.bottom) / 2;
  const RealPoint center{bounds.left - r.centerRadius, middle};
  const RealPoint anchor{bounds.left, middle};
  // A count below 1, which only a stored record or an action brings, still makes the copy in place.
  const int32_t count = std::max(r.count, 1);
  target.budget.ReserveCopies(count, target.source);
  const Real step = 2 * std::numbers::pi / count;
  const bool fades = r.opacity < 1;
  const Real faded = 1 - r.opacity;

  sRandom->setRandomSeed(r.seed);
  const sdk::ArtHandle inPlace = DuplicateArt(target.source, sdk::kPlaceInsideOnBottom, target.newGroup);
  if (fades) {
    const Real t = r.fadeMode == kFadeInward ? faded : r.fadeMode == kFadeOutward ? 0 : sRandom->randomReal() * faded;
    sdk::check(SetCopyOpacity(inPlace, t));
  }
  Place(inPlace, 0, 0, 1, center, anchor, false);

  for (int32_t i = 1; i < count; ++i) {
    // Each copy goes beneath the earlier ones: the copy in place stays on top.
    const sdk::ArtHandle copy = DuplicateArt(target.source, sdk::kPlaceInsideOnBottom, target.newGroup);
    const Real angle = (sRandom->randomReal() - 0.5) * r.angleJitter + i * step;
    const Real v = ExplosionPushFraction(r.spacing, sRandom->randomReal());
    const Real distance = v * r.spread;
    const Real scale = 1 + (r.tipSize - 1) * v;
    if (fades) {
      const Real t = r.fadeMode == kFadeInward    ? (1 - v) * faded
                     : r.fadeMode == kFadeOutward ? v * faded
                                                  : sRandom->randomReal() * faded;
      sdk::check(SetCopyOpacity(copy, t));
    }
    Place(copy, distance, angle, scale, center, anchor, r.keepAngle != 0);
  }
  if (r.showCenter != 0) sdk::check(MakeCenterMark(target.newGroup, center));
}

}  // namespace

Real ExplosionPushFraction(int32_t spacing, Real r) {
  switch (spacing) {
    case kAccelerating: return r * r;
    case kDecelerating: return 1 - (r - 1) * (r - 1);
    default: return r;
  }
}

bool IsNearMultipleOfPi(Real angle) {
  if (!std::isfinite(angle)) return false;
  // |angle| reduced by pi until it is negative, in one step.
  const Real reduced = std::fmod(std::fabs(angle), std::numbers::pi) - std::numbers::pi;
  return reduced > -0.001 || reduced + std::numbers::pi < 0.001;
}

sdk::ErrorCode TransformEachLeaf(sdk::ArtHandle art, const sdk::RealMatrix& matrix) {
  return FirstHostError([&] {
    const int16_t type = ArtTypeOf(art);
    if (type != sdk::kArtGroup && type != sdk::kArtCompoundPath) {
      sdk::check(sTransformArt->transformArt(art, &matrix, 1.0, kTransformLeaves));
      return;
    }
    for (sdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child))
      sdk::check(TransformEachLeaf(child, matrix));
  });
}

sdk::ErrorCode PlaceRadialCopy(sdk::ArtHandle art, Real d, Real e, Real angle, Real sx, Real sy, RealPoint center,
                               RealPoint anchor) {
  return TransformEachLeaf(art, RadialMatrix(d, e, angle, sx, sy, center, anchor, false));
}

sdk::ErrorCode PlaceRadialCopyKeepAngle(sdk::ArtHandle art, Real d, Real e, Real angle, Real sx, Real sy,
                                        RealPoint center, RealPoint anchor) {
  return TransformEachLeaf(art, RadialMatrix(d, e, angle, sx, sy, center, anchor, true));
}

sdk::ErrorCode PlaceRadialCopyByAngle(sdk::ArtHandle art, Real d, Real angle, Real s, RealPoint center,
                                      RealPoint anchor) {
  if (!IsNearMultipleOfPi(angle)) return PlaceRadialCopy(art, d, 0, angle, s, s, center, anchor);
  // The result of the first turn is not looked at: the second one places the copy either way.
  static_cast<void>(PlaceRadialCopy(art, d, 0, kFirstTurn, s, s, center, anchor));
  return PlaceRadialCopy(art, 0, 0, angle - kFirstTurn, 1, 1, center, anchor);
}

sdk::ErrorCode SetCopyOpacity(sdk::ArtHandle art, Real transparency) {
  const Real t = std::clamp(transparency, 0.0, 1.0);
  return FirstHostError([&] {
    const int16_t type = ArtTypeOf(art);
    if (type != sdk::kArtGroup && type != sdk::kArtPath && type != sdk::kArtCompoundPath) return;
    sdk::check(sBlendStyle->setOpacity(art, std::clamp(1 - t, 0.0, 1.0)));
  });
}

sdk::ErrorCode GeometricBounds(sdk::ArtHandle art, sdk::RealRect& bounds) {
  return sArt->getArtTransformBounds(art, nullptr, sdk::kBoundsWithoutStroke, &bounds);
}

sdk::ErrorCode ExplosionGenerateArt(const GenerationTarget& target, const ExplosionPGParams& record) {
  return FirstHostError([&] { Generate(target, record); });
}

}  // namespace kaleidon
