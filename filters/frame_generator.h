// The frame filter's generator: copies of the source laid round a rectangle like the pieces of a
// picture frame, a row along each side and optionally one in each corner, each side's copies turned
// to face outwards unless they keep their angle. The copies' anchors and handles may be jittered
// along the source's own axes, their stacking shuffled and/or reversed. The random numbers come
// from the host's generator seeded with the record's seed, so each regeneration repeats them.
#pragma once

#include <vector>

#include "filters/pg_life_cycle.h"
#include "geometry/path_segment.h"
#include "presets/records/frame.h"

namespace kaleidon {

// The generator the life cycle runs for each source art of a frame live object.
sdk::ErrorCode FrameGenerateArt(const GenerationTarget& target, const FramePGParams& record);

// Where one copy goes: turned by `angle` about the source's centre, then moved by (x, y). A copy
// of the third side is turned by `angle` twice, the first time without the move.
struct FramePlacement {
  Real x = 0, y = 0;
  Real angle = 0;
  bool inTwoTurns = false;
};

// The copies in the order they are made (the first ends on top), for a source `width` wide and
// `height` high: side 1, corner 1, side 2, corner 2, side 3, corner 3, side 4, corner 4, the corners
// only when the record places them and its corner offset is 0.
std::vector<FramePlacement> FrameLayout(const FramePGParams& record, Real width, Real height);
// The number of copies FrameLayout places, known before any is laid out: counts below 0 count as 0.
int64_t FrameCopyCount(const FramePGParams& record);

// The matrix of a placement: turned by `angle` about `centre`, then moved by (x, y).
sdk::RealMatrix FramePlaceMatrix(Real x, Real y, Real angle, RealPoint centre);

// Jitters one segment with its six draws along the source's axes: the anchor with its handles,
// then each handle on its own (which makes the anchor a corner), by the record's flags and amounts
// as fractions of the source's width and height.
void FrameJitterSegment(PathSegment& segment, const Real draws[6], Real width, Real height,
                        const FramePGParams& record);

}  // namespace kaleidon
