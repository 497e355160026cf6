// The explosion filter's generator: copies of the source scattered about a centre point to the
// left of it. The first copy stays in place; the others are spread evenly around the centre with a
// random jitter of their direction, pushed out by a random distance (decelerating, constant or
// accelerating), scaled towards a tip size with that distance and faded by it. The random numbers
// come from the host's random suite seeded with the record's seed, so a live object repeats its
// layout at every regeneration. The radial placement also serves the galaxy filter.
#pragma once

#include "filters/pg_life_cycle.h"
#include "platform/sdk/types.h"
#include "presets/records/explosion.h"

namespace kaleidon {

using sdk::Real;
using sdk::RealPoint;

// The generator the life cycle runs for an explosion live object.
sdk::ErrorCode ExplosionGenerateArt(const GenerationTarget& target, const ExplosionPGParams& record);

// The fraction v in [0, 1] of the spread that a copy drawn `r` in [0, 1) is pushed out by:
// decelerating 1 - (r - 1)^2, accelerating r^2, otherwise r.
Real ExplosionPushFraction(int32_t spacing, Real r);

// Whether `angle` lies within 0.001 of a multiple of pi, where a copy is placed in two turns.
bool IsNearMultipleOfPi(Real angle);

// Transforms every leaf of the art (the art itself when it is no group or compound path) by the
// matrix, stroke widths kept; the first host error stops it.
sdk::ErrorCode TransformEachLeaf(sdk::ArtHandle art, const sdk::RealMatrix& matrix);

// Scales the art by (sx, sy) about its anchor `anchor`, pushes it out by (d, e) and turns it by
// `angle` about `center`: the anchor lands at center + R(angle)((anchor - center) + (d, e)).
sdk::ErrorCode PlaceRadialCopy(sdk::ArtHandle art, Real d, Real e, Real angle, Real sx, Real sy, RealPoint center,
                               RealPoint anchor);
// The same, the art keeping its orientation.
sdk::ErrorCode PlaceRadialCopyKeepAngle(sdk::ArtHandle art, Real d, Real e, Real angle, Real sx, Real sy,
                                        RealPoint center, RealPoint anchor);
// PlaceRadialCopy with s = sx = sy, in two turns (first by 0.1, pushed and scaled, then by the rest)
// when the angle is near a multiple of pi.
sdk::ErrorCode PlaceRadialCopyByAngle(sdk::ArtHandle art, Real d, Real angle, Real s, RealPoint center,
                                      RealPoint anchor);

// Makes a group, path or compound path transparent by `transparency` (clamped to [0, 1]): its
// opacity becomes 1 - transparency. Other art keeps its opacity.
sdk::ErrorCode SetCopyOpacity(sdk::ArtHandle art, Real transparency);

// The geometric bounds of the art, stroke widths left out.
sdk::ErrorCode GeometricBounds(sdk::ArtHandle art, sdk::RealRect& bounds);

}  // namespace kaleidon
