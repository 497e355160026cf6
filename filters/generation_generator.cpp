#include "filters/generation_generator.h"

#include <cmath>

#include "core/app_context.h"
#include "core/art_access.h"
#include "core/host_call.h"
#include "filters/explosion_generator.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

// The first of the two turns near a multiple of pi.
constexpr Real kFirstTurn = 0.1;

void Generate(const GenerationTarget& target, const GenerationPGParams& r) {
  if (r.count <= 0) return;
  target.budget.ReserveCopies(r.count, target.source);
  const bool scales = r.rate != 1.0;
  const bool turns = r.directionChange != 0;
  sdk::RealRect bounds;
  sdk::check(GeometricBounds(target.source, bounds));
  const sdk::RealPoint pivot{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  const Real feed = r.feedUnit == kRelativeFeed ? (bounds.right - bounds.left) * r.feed : r.feed;
  const sdk::PaintOrder order = r.stacking == 0 ? sdk::kPlaceInsideOnTop : sdk::kPlaceInsideOnBottom;
  Real scale = 1, turn = 0, x = 0, y = 0;
  for (int32_t k = 0; k < r.count; ++k) {
    // A rate far from 1 runs the scale out of the numbers before the count is reached: the chain
    // ends there.
    if (!std::isfinite(scale) || !std::isfinite(x) || !std::isfinite(y)) return;
    sdk::ArtHandle copy = nullptr;
    sdk::check(sArt->duplicateArt(target.source, order, target.newGroup, &copy));
    sdk::ErrorCode placed = sdk::kNoError;
    if (IsNearMultipleOfPi(turn)) {
      static_cast<void>(GenerationPlaceCopy(copy, 0, 0, kFirstTurn, 1, 1, pivot));
      placed = GenerationPlaceCopy(copy, x, y, turn - kFirstTurn, scale, scale, pivot);
    } else {
      placed = GenerationPlaceCopy(copy, x, y, turn, scale, scale, pivot);
    }
    if (placed != sdk::kNoError) {
      // A copy the host would not place is not left lying on the source.
      sArt->disposeArt(copy);
      throw sdk::HostError(placed);
    }
    if (turns) turn += r.directionChange;
    const Real heading = turn + r.direction;
    Real step = feed;
    if (scales) {
      step = (scale + scale * r.rate) / 2 * feed;
      scale *= r.rate;
    }
    x += sRealMath->realCosine(heading) * step;
    y += sRealMath->realSine(heading) * step;
  }
}

// Whether a selected-art list entry counts for the width of the selection.
bool CountsForWidth(sdk::ArtHandle art) {
  const int16_t type = ArtTypeOf(art);
  return type != sdk::kArtGroup && type != sdk::kArtPlugin;
}

}  // namespace

sdk::ErrorCode GenerationPlaceCopy(sdk::ArtHandle art, Real x, Real y, Real angle, Real sx, Real sy,
                                   sdk::RealPoint pivot) {
  sdk::RealMatrix m = sRealMath->matrixTranslate(-pivot.h, -pivot.v);
  m = sRealMath->matrixConcatRotate(m, angle);
  m = sRealMath->matrixConcatScale(m, sx, sy);
  m = sRealMath->matrixConcatTranslate(m, x, y);
  m = sRealMath->matrixConcatTranslate(m, pivot.h, pivot.v);
  return TransformEachLeaf(art, m);
}

sdk::ErrorCode GenerationGenerateArt(const GenerationTarget& target, const GenerationPGParams& record) {
  return FirstHostError([&] { Generate(target, record); });
}

sdk::ErrorCode ConvertFeedUnit(int16_t newUnit, Real& feed) {
  constexpr sdk::ErrorCode kNotConverted = -1;
  sdk::ErrorCode result = kNotConverted;
  const sdk::ErrorCode error = FirstHostError([&] {
    const AppContext context;
    const SelectedArt selection;
    if (selection.count() < 2) return;
    bool found = false;
    sdk::RealRect united{};
    for (int32_t i = 0; i < selection.count(); ++i) {
      if (!CountsForWidth(selection[i])) continue;
      sdk::RealRect bounds;
      const sdk::ErrorCode measured = GeometricBounds(selection[i], bounds);
      // Art without extent (an empty path) adds nothing to the width.
      if (measured == sdk::kNotFound) continue;
      sdk::check(measured);
      united = found ? sRealMath->rectUnion(united, bounds) : bounds;
      found = true;
    }
    const Real width = united.right - united.left;
    // Without a width the number would turn into no number at all: it is left as it was.
    if (!found || !(width > 0) || !std::isfinite(width)) return;
    const Real converted = newUnit != kRelativeFeed ? feed * width : feed / width;
    if (!std::isfinite(converted)) return;
    feed = converted;
    result = sdk::kNoError;
  });
  return error != sdk::kNoError ? error : result;
}

}  // namespace kaleidon
