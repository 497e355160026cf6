#include "filters/circle_copies.h"

#include <cmath>
#include <utility>

#include "core/art_access.h"
#include "geometry/art_utilities.h"
#include "suites/host_suites.h"

namespace kaleidon {

sdk::RealMatrix TurnScaleMove(Real radians, Real sx, Real sy, RealPoint pivot, RealPoint t) {
  const Real c = std::cos(radians), s = std::sin(radians);
  sdk::RealMatrix m{sx * c, sy * s, -sx * s, sy * c, 0, 0};
  m.tx = t.h + pivot.h - (m.a * pivot.h + m.c * pivot.v);
  m.ty = t.v + pivot.v - (m.b * pivot.h + m.d * pivot.v);
  return m;
}

void TransformLeaves(sdk::ArtHandle art, const sdk::RealMatrix& matrix) {
  // One call for the whole copy: with these options the host transforms the leaves of groups and
  // compound paths one by one, as turning each child in turn would.
  constexpr int32_t kLeavesWithStrokes = 0x40F;
  sdk::check(sTransformArt->transformArt(art, &matrix, 1.0, kLeavesWithStrokes));
}

namespace {

// The segments go through the host once each way; the draws come segment by segment in order.
void JitterPath(sdk::ArtHandle path, SegmentJitter jitter, const void* context) {
  std::vector<PathSegment> segments;
  sdk::check(ReadPathSegments(path, segments));
  for (PathSegment& segment : segments) {
    SegmentDraws draws;
    for (Real& r : draws.r) r = sRandom->randomReal();
    jitter(segment, draws, context);
  }
  if (!segments.empty())
    sdk::check(sPath->setPathSegments(path, 0, static_cast<int32_t>(segments.size()), segments.data()));
}

}  // namespace

void JitterArtList(sdk::ArtHandle first, SegmentJitter jitter, const void* context) {
  for (sdk::ArtHandle art = first; art != nullptr; art = NextSiblingOf(art)) {
    const int16_t type = ArtTypeOf(art);
    if (type == sdk::kArtPath) {
      JitterPath(art, jitter, context);
    } else if (IsContainerType(type)) {
      JitterArtList(FirstChildOf(art), jitter, context);
    }
  }
}

void RestackCopies(sdk::ArtHandle target, std::vector<sdk::ArtHandle>& copies, bool shuffle, bool reverse) {
  const auto n = static_cast<int64_t>(copies.size());
  if (shuffle && n > 0) {
    for (int64_t j = 0; j < n; ++j) {
      const auto r = static_cast<int64_t>(sRandom->randomReal() * 2147483647.0);
      std::swap(copies[static_cast<size_t>(j)], copies[static_cast<size_t>(r % n)]);
    }
    for (sdk::ArtHandle copy : copies) sdk::check(sArt->reorderArt(copy, sdk::kPlaceInsideOnBottom, target));
  }
  if (reverse)
    for (sdk::ArtHandle copy : copies) sdk::check(sArt->reorderArt(copy, sdk::kPlaceInsideOnTop, target));
}

}  // namespace kaleidon
