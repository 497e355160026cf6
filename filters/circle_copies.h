// What the circle and frame generators share: copies of a source placed by one matrix, their
// anchors and handles jittered with the host's random numbers before they are placed, and their
// stacking shuffled or reversed afterwards. Host errors are thrown as sdk::HostError.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/path_segment.h"
#include "platform/sdk/types.h"

namespace kaleidon {

// The matrix p -> t + L (p - pivot) + pivot, with L the linear part (scale after turn) given by
// (sx, sy) and the angle: a turn by `radians` about `pivot`, a scale by (sx, sy) about it, then a
// move by t.
sdk::RealMatrix TurnScaleMove(Real radians, Real sx, Real sy, RealPoint pivot, RealPoint t);


// Transforms the art by the matrix, a group's or a compound path's leaves each in turn.
void TransformLeaves(sdk::ArtHandle art, const sdk::RealMatrix& matrix);

// Six random numbers a segment of a jittered copy takes, whatever is jittered, so that the
// sequence does not depend on the flags.
struct SegmentDraws {
  Real r[6];
};
using SegmentJitter = void (*)(PathSegment& segment, const SegmentDraws& draws, const void* context);

// Walks the art and its following siblings: every segment of every path, groups and compound
// paths entered, gets its six draws from the host's random numbers and is changed by `jitter`.
void JitterArtList(sdk::ArtHandle first, SegmentJitter jitter, const void* context);

// Restacks the copies inside the target: with `shuffle`, each entry swapped with a random one and
// then stacked in list order (the first on top); with `reverse`, the current order turned upside
// down.
void RestackCopies(sdk::ArtHandle target, std::vector<sdk::ArtHandle>& copies, bool shuffle, bool reverse);

}  // namespace kaleidon
