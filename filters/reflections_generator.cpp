#include "filters/reflections_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/art_access.h"
#include "core/host_call.h"
#include "filters/shadow_generator.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;
// A turn close to a half turn is made in two steps, the first of this angle.
constexpr double kFirstStep = 0.1;
constexpr double kHalfTurnTolerance = 0.001;

// The point the axes pass through: the lower left corner of the source's bounds, moved left and
// down by the offsets. False for a source without extent, which has nothing to mirror.
bool MirrorPoint(sdk::ArtHandle source, const ReflectionsPGParams& record, sdk::RealPoint& point) {
  sdk::RealRect bounds;
  const sdk::ErrorCode error = sArt->getArtTransformBounds(source, nullptr, sdk::kBoundsWithoutStroke, &bounds);
  if (error == sdk::kNotFound) return false;
  sdk::check(error);
  point = {bounds.left - record.offsetH, bounds.bottom - record.offsetV};
  return true;
}

// Two quarter turns and a scale by (sx, sy) about the point: (1, -1) mirrors across the vertical
// line through it, (-1, 1) across the horizontal line, (1, 1) is a half turn. The first turn's
// result is not looked at.
sdk::ErrorCode TurnTwiceAndScale(sdk::ArtHandle art, double sx, double sy, sdk::RealPoint point) {
  static_cast<void>(DropShadowTransformArt(art, 0, 0, kQuarterTurn, 1, 1, point));
  return DropShadowTransformArt(art, 0, 0, kQuarterTurn, sx, sy, point);
}

sdk::ErrorCode Turn(sdk::ArtHandle art, double angle, sdk::RealPoint point) {
  return DropShadowTransformArt(art, 0, 0, angle, 1, 1, point);
}

// A copy of `art` at the bottom of `target`, turned by `angle` about the point; near a half turn
// by 0.1 first (that result is not looked at) and then by the rest.
sdk::ErrorCode TurnedCopy(sdk::ArtHandle art, sdk::ArtHandle target, double angle, sdk::RealPoint point) {
  const sdk::ArtHandle copy = DuplicateArt(art, sdk::kPlaceInsideOnBottom, target);
  if (!ReflectionsNearHalfTurn(angle)) return Turn(copy, angle, point);
  static_cast<void>(Turn(copy, kFirstStep, point));
  return Turn(copy, angle - kFirstStep, point);
}

void MirrorArt(sdk::ArtHandle target, sdk::ArtHandle source, const ReflectionsPGParams& record) {
  sdk::RealPoint point;
  if (!MirrorPoint(source, record, point)) return;
  const int32_t type = record.symmetryType;
  if (type == kVerticalAxis || type == kBothAxes) sdk::check(TurnTwiceAndScale(DuplicateArt(source, sdk::kPlaceInsideOnBottom, target), 1, -1, point));
  if (type == kHorizontalAxis || type == kBothAxes)
    sdk::check(TurnTwiceAndScale(DuplicateArt(source, sdk::kPlaceInsideOnBottom, target), -1, 1, point));
  if (type == kBothAxes) sdk::check(TurnTwiceAndScale(DuplicateArt(source, sdk::kPlaceInsideOnBottom, target), 1, 1, point));
}

void RadialArt(sdk::ArtHandle target, sdk::ArtHandle source, const ReflectionsPGParams& record) {
  sdk::RealPoint point;
  if (!MirrorPoint(source, record, point)) return;
  const sdk::ArtHandle mirror = DuplicateArt(source, sdk::kPlaceInsideOnBottom, target);
  sdk::check(TurnTwiceAndScale(mirror, 1, -1, point));
  const int32_t n = record.axisCount;
  if (n < 2) return;
  const double step = 2 * std::numbers::pi / n;
  double angle = step;
  for (int32_t i = 1; i < n; ++i, angle += step) {
    sdk::check(TurnedCopy(source, target, angle, point));
    sdk::check(TurnedCopy(mirror, target, angle, point));
  }
}

// Copies of the source each symmetry makes besides the source's own.
int64_t CopiesOf(const ReflectionsPGParams& record) {
  switch (record.symmetryType) {
    case kHorizontalAxis:
    case kVerticalAxis:
      return 1;
    case kBothAxes:
      return 3;
    case kRadialAxes:
      return 2 * static_cast<int64_t>(std::max(record.axisCount, 1)) - 1;
    default:
      return 0;
  }
}

}  // namespace

bool ReflectionsNearHalfTurn(double angle) {
  const double rest = std::fmod(std::fabs(angle), std::numbers::pi);
  return rest < kHalfTurnTolerance || rest > std::numbers::pi - kHalfTurnTolerance;
}

sdk::ErrorCode ReflectionsGenerateMirrorArt(sdk::ArtHandle target, sdk::ArtHandle source,
                                            const ReflectionsPGParams& record) {
  return FirstHostError([&] { MirrorArt(target, source, record); });
}

sdk::ErrorCode ReflectionsGenerateRadialArt(sdk::ArtHandle target, sdk::ArtHandle source,
                                            const ReflectionsPGParams& record) {
  return FirstHostError([&] { RadialArt(target, source, record); });
}

sdk::ErrorCode ReflectionsGenerateArt(const GenerationTarget& target, const ReflectionsPGParams& record) {
  if (const sdk::ErrorCode error = FirstHostError([&] { target.budget.ReserveCopies(CopiesOf(record), target.source); }))
    return error;
  switch (record.symmetryType) {
    case kHorizontalAxis:
    case kVerticalAxis:
    case kBothAxes:
      return ReflectionsGenerateMirrorArt(target.newGroup, target.source, record);
    case kRadialAxes:
      return ReflectionsGenerateRadialArt(target.newGroup, target.source, record);
    default:
      return sdk::kNoError;
  }
}

}  // namespace kaleidon
