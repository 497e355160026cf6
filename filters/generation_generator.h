// The generation filter's generator: a chain of copies of the source. The first copy lies on the
// source; every next one is moved on by a feed step, scaled by a rate relative to the one before
// and turned by a direction change about its own centre, and the heading of the chain turns with
// it. No random numbers.
#pragma once

#include <cstdint>

#include "filters/pg_life_cycle.h"
#include "presets/records/generation.h"

namespace kaleidon {

using sdk::Real;

// The generator the life cycle runs for a generation live object.
sdk::ErrorCode GenerationGenerateArt(const GenerationTarget& target, const GenerationPGParams& record);

// Turns the art by `angle` and scales it by (sx, sy) about `pivot`, then moves it by (x, y); groups
// and compound paths are placed leaf by leaf.
sdk::ErrorCode GenerationPlaceCopy(sdk::ArtHandle art, Real x, Real y, Real angle, Real sx, Real sy,
                                   sdk::RealPoint pivot);

// Converts a feed into `newUnit` by the width of the selection's art (every entry of the
// selected-art list but groups and live objects, united): to absolute it is multiplied by the
// width, to relative divided by it. -1, with the feed unchanged, when the list has fewer than two
// entries or the art has no width; a host error likewise. Inside a pushed application context.
sdk::ErrorCode ConvertFeedUnit(int16_t newUnit, Real& feed);

}  // namespace kaleidon
