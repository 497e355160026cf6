// The trail filter's generator: each source object is followed by `steps` copies running from it
// toward the tail end, each moved a further eased step along the way, turned and scaled about the
// centre of transformation, and painted a step further from the start density toward the target
// colours (the trail's stepped paint kernels). A centre mark may show the centre.
#pragma once

#include <vector>

#include "filters/pg_life_cycle.h"
#include "geometry/path_segment.h"
#include "presets/records/trail.h"

namespace kaleidon {

// The most copies a trail makes of one source object.
constexpr int32_t kMaxTrailSteps = 32767;

// The generator the life cycle runs for each source art of a trail live object. The first run of
// a regeneration also puts copies of all the source art into the result (at the bottom).
sdk::ErrorCode TrailGenerateArt(const GenerationTarget& target, const TrailPGParams& record);

// One entry of the step table: where the centre is carried, the scale, the rotation (radians) and
// the colour ratio.
struct TrailStepEntry {
  RealPoint position;
  Real scaleH = 1, scaleV = 1, rotation = 0, colorRatio = 0;
};

// The table of steps + 1 entries for the centre `centre`: entry 0 is the centre itself, entry k
// describes copy k - 1. Numbers a damaged record lacks count as no move, no turn and scale 1.
std::vector<TrailStepEntry> TrailStepTable(const TrailPGParams& record, RealPoint centre);

// The matrix of a copy: the centre moved to the origin, scaled, turned, moved to the entry's position.
sdk::RealMatrix TrailStepMatrix(const TrailStepEntry& entry, RealPoint centre);

}  // namespace kaleidon
