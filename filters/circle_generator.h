// The circle filter's generator: `count` copies of the source stand on a ring about a centre taken
// from the source's bounds (one of nine base points, moved by the offsets); copy i is turned by
// i x 360 / count degrees about it, or only moved round it keeping its angle, and the ring is
// squashed vertically by the height ratio. The copies' anchors and handles may be jittered in polar
// coordinates about the centre, their stacking shuffled and/or reversed, and a centre mark added.
// The random numbers come from the host's generator seeded with the record's seed, so each
// regeneration repeats them.
#pragma once

#include "filters/pg_life_cycle.h"
#include "geometry/path_segment.h"
#include "presets/records/circle.h"

namespace kaleidon {

// The generator the life cycle runs for each source art of a circle live object.
sdk::ErrorCode CircleGenerateArt(const GenerationTarget& target, const CirclePGParams& record);

// The ring's centre: the base point of the bounds (left, top, right, bottom, top above bottom)
// moved by the offsets. A base point outside 0..8 is taken as the record's default, middle left.
RealPoint CircleRingCentre(const sdk::RealRect& bounds, const CirclePGParams& record);

// The matrix of copy at angle theta about the centre q: turned, then scaled by (1, heightRatio)
// about q. With `keepAngle` the copy is not turned: the source's centre c moves where a turned
// copy's would, and the copy is scaled about its own centre.
sdk::RealMatrix CircleCopyMatrix(const CirclePGParams& record, Real theta, RealPoint q, RealPoint c);

// Whether theta lies within 0.001 of a multiple of pi; such a copy is placed in two turns.
bool CircleNearHalfTurn(Real theta);

// Jitters one segment about the centre q in polar coordinates with the six draws: the anchor (its
// handles moving with it), then the in handle, then the out handle, each by the record's flags and
// amounts. A point whose jittered distance is not above 0 stays.
void CircleJitterSegment(PathSegment& segment, const Real draws[6], RealPoint q, const CirclePGParams& record);

}  // namespace kaleidon
