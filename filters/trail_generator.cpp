/*
 * Builds a trail. TrailGenerateArt first copies the source art into an empty result. BuildCopies
 * then measures the source, derives the centre, and asks TrailStepTable for one entry per step.
 * Each entry becomes a matrix through TrailStepMatrix, and StepCopy walks every duplicate, handing
 * each path to the stepped paint with that matrix and the shared step state (scale, rotation,
 * colour ratio). Finite replaces non-finite record numbers with neutral values.
 */
#include "filters/trail_generator.h"

#include <algorithm>
#include <cmath>

#include "core/art_access.h"
#include "core/host_call.h"
#include "filters/stepped_paint.h"
#include "geometry/art_utilities.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

// NaN or infinite record numbers give way to the fallback, which is 0 for offsets and angles and 1
// for size ratios.
Real Finite(Real value, Real fallback) { return std::isfinite(value) ? value : fallback; }


// Steps every path of a copy; groups and compound paths are entered (an empty one is passed
// over), other art stays where the copy put it.
void StepCopy(sdk::ArtHandle copy, const sdk::RealMatrix& matrix, const TrailPGParams& record,
              const TrailStepState& state) {
  // An explicit stack walks the copy's tree depth first. Siblings come off in reverse order, which
  // does not matter because each path is stepped on its own.
  std::vector<sdk::ArtHandle> pending{copy};
  while (!pending.empty()) {
    const sdk::ArtHandle art = pending.back();
    pending.pop_back();
    const int16_t type = ArtTypeOf(art);
    if (type == sdk::kArtPath) {
      sdk::check(TrailApplyStepToPath(art, matrix, record, state));
    } else if (IsContainerType(type)) {
      for (sdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child))
        pending.push_back(child);
    }
  }
}

void BuildCopies(const GenerationTarget& target, const TrailPGParams& record) {
  const int16_t type = ArtTypeOf(target.source);
  // Only paths, groups and compound paths get copies; any other source art yields none here.
  if (type != sdk::kArtPath && type != sdk::kArtGroup && type != sdk::kArtCompoundPath) return;
  sdk::RealRect bounds;
  // Art without extent (an empty group) has no centre and no copies.
  if (sArt->getArtTransformBounds(target.source, nullptr, sdk::kBoundsWithoutStroke, &bounds) != sdk::kNoError)
    return;
  const RealPoint centre{(bounds.left + bounds.right) / 2 + Finite(record.centerVector.h, 0),
                         (bounds.top + bounds.bottom) / 2 + Finite(record.centerVector.v, 0)};
  const std::vector<TrailStepEntry> table = TrailStepTable(record, centre);
  // The table holds steps + 1 entries, with entry 0 the centre itself, so there are exactly n
  // copies.
  const auto copies = static_cast<int64_t>(table.size() - 1);
  // The whole run is reserved against the budget before any duplicate is made.
  target.budget.ReserveCopies(copies, target.source);
  // With stackOrder 0 each new copy goes on top of the ones before; with any other value it goes
  // below them.
  const int16_t order = record.stackOrder == 0 ? sdk::kPlaceInsideOnTop : sdk::kPlaceInsideOnBottom;
  TrailStepState state;
  for (int64_t i = 0; i < copies; ++i) {
    const TrailStepEntry& entry = table[static_cast<std::size_t>(i + 1)];
    state.scale = {entry.scaleH, entry.scaleV};
    state.rotation = entry.rotation;
    sdk::ArtHandle copy = nullptr;
    sdk::check(sArt->duplicateArt(target.source, order, target.newGroup, &copy));
    StepCopy(copy, TrailStepMatrix(entry, centre), record, state);
    // The ratio stored here is the one the next copy is painted with. So copy i uses entry i's
    // colour ratio, and the first copy uses the state's initial one.
    state.stepRatio = i + 1 == copies ? 1 : entry.colorRatio;
  }
  if (record.showCenterPoint != 0) sdk::check(MakeCenterMark(target.newGroup, centre));
}

}  // namespace

std::vector<TrailStepEntry> TrailStepTable(const TrailPGParams& record, RealPoint centre) {
  // n is clamped to 1..kMaxTrailSteps, so a zero or negative steps value still makes one copy.
  const int32_t n = std::clamp(record.steps, 1, kMaxTrailSteps);
  const RealPoint tail{Finite(record.tailVector.h, 0), Finite(record.tailVector.v, 0)};
  const Real rotation = Finite(record.rotation, 0);
  const Real sizeH = Finite(record.sizeRatio.h, 1), sizeV = Finite(record.sizeRatio.v, 1);
  // This is the colour step 1/(n-1); with n = 1, the only copy gets a ratio of 1.
  const Real w = n > 1 ? 1.0 / (n - 1) : 1.0;
  std::vector<TrailStepEntry> table(static_cast<std::size_t>(n) + 1);
  table[0] = {centre, 1, 1, 0, 0};
  for (int32_t k = 1; k <= n; ++k) {
    TrailStepEntry& entry = table[static_cast<std::size_t>(k)];
    // Any spacingEase other than 0 or 2 spaces the steps evenly. For example, with n = 4 and a
    // tail of 100, the centre goes to 25, 50, 75 and 100.
    if (record.spacingEase != 0 && record.spacingEase != 2) {
      // Constant increments, accumulated from the entry before.
      const TrailStepEntry& before = table[static_cast<std::size_t>(k - 1)];
      entry = {{before.position.h + tail.h / n, before.position.v + tail.v / n},
               before.scaleH + (sizeH - 1) / n,
               before.scaleV + (sizeV - 1) / n,
               before.rotation + rotation / n,
               before.colorRatio + w};
      continue;
    }
    const Real u = static_cast<Real>(k) / n, v = k * w;
    // Mode 0 eases in (u²) and mode 2 eases out (1 - (u-1)²); at k = 2 of n = 4, u = 0.5 gives e =
    // 0.25 or 0.75. Position, rotation and scale share e, while the colour ratio uses the same
    // curve on v = k/(n-1).
    const Real e = record.spacingEase == 0 ? u * u : 1 - (u - 1) * (u - 1);
    entry.colorRatio = record.spacingEase == 0 ? v * v : 1 - (v - 1) * (v - 1);
    entry.position = {centre.h + e * tail.h, centre.v + e * tail.v};
    entry.rotation = e * rotation;
    entry.scaleH = 1 + (sizeH - 1) * e;
    entry.scaleV = 1 + (sizeV - 1) * e;
  }
  return table;
}

sdk::RealMatrix TrailStepMatrix(const TrailStepEntry& entry, RealPoint centre) {
  const Real cosine = std::cos(entry.rotation), sine = std::sin(entry.rotation);
  sdk::RealMatrix m{cosine * entry.scaleH, sine * entry.scaleH, -sine * entry.scaleV, cosine * entry.scaleV, 0, 0};
  // The translation makes the centre land on the entry's position. For example, no turn, scale 1,
  // centre (10, 10) and position (35, 10) give tx = 25 and ty = 0.
  m.tx = entry.position.h - (m.a * centre.h + m.c * centre.v);
  m.ty = entry.position.v - (m.b * centre.h + m.d * centre.v);
  return m;
}

sdk::ErrorCode TrailGenerateArt(const GenerationTarget& target, const TrailPGParams& record) {
  return FirstHostError([&] {
    // The first run puts the source art (this and what follows it) into the result, below the copies.
    if (FirstChildOf(target.newGroup) == nullptr) {
      for (sdk::ArtHandle art = target.source; art != nullptr; art = NextSiblingOf(art)) {
        target.budget.ReserveCopies(1, art);
        sdk::ArtHandle copy = nullptr;
        sdk::check(sArt->duplicateArt(art, sdk::kPlaceInsideOnBottom, target.newGroup, &copy));
      }
    }
    BuildCopies(target, record);
  });
}

}  // namespace kaleidon
