// The galaxy filter's generator: spiral arms (branches) of copies of the source about a centre
// point to the left of it. Along a branch each copy lies farther out, is smaller down to a tip
// size and is turned further about the centre, with a random bend from copy to copy. Branch 0
// starts on the source itself; the others are spread evenly around the centre, each with its own
// random direction, twist, length, size and start distance. Every branch reseeds the host's random
// generator from the record's seed, so its random values do not depend on the other branches and
// a live object repeats its galaxy at every regeneration.
#pragma once

#include <cstdint>

#include "filters/pg_life_cycle.h"
#include "presets/records/galaxy.h"

namespace kaleidon {

// The generator the life cycle runs for a galaxy live object. Its branchCount x elementCount
// copies are reserved in the regeneration's budget before any is made.
sdk::ErrorCode GalaxyGenerateArt(const GenerationTarget& target, const GalaxyPGParams& record);

// The seed of a branch's start values (seed + 1 + branch) and of its bends (seed - 1 - branch),
// wrapping around in 32 bits.
int32_t GalaxyStartSeed(int32_t seed, int32_t branch);
int32_t GalaxyBendSeed(int32_t seed, int32_t branch);

}  // namespace kaleidon
