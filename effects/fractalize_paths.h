// Fractalize geometry: a path cut into pieces of the detail length, then level after level every
// replaced piece swapped for a copy of the generator; and the two walks that feed it (the live
// effect's art and the filter's selected paths).
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"
#include "presets/records/fractalize.h"

namespace kaleidon {

// One entry of the working array: a path segment and whether the piece that starts at it is
// replaced by the generator (1) or keeps its curve (0).
struct FractalSegment : sdk::PathSegment {
  int32_t replace = 0;
};

// The working array's size; an entry at kFractalEntryLimit or beyond no longer fits, and no path
// becomes more than kFractalPointLimit points.
constexpr int32_t kFractalSegmentSlots = 32000;
constexpr int32_t kFractalEntryLimit = 31998;
constexpr int32_t kFractalPointLimit = 31999;

// The fractal of a path would need more points than a path holds.
constexpr sdk::ErrorCode kTooManyAnchors = sdk::fourCC("SEGM");
constexpr sdk::ErrorCode kNoPathSelected = sdk::fourCC("!sel");

// The detail length in points: 72 / density, at least 0.5; 7200 below a density of 0.01.
double FractalizeDetailLength(const FractalizeParams& params);

// Cuts the path into `work` (kFractalSegmentSlots entries). `count` gets the number of entries,
// or 0 when the path gives no usable subdivision (fewer than two anchors, too many pieces); the
// result is a host error, if any.
sdk::ErrorCode FractalizeSubdivideSegments(const FractalizeParams& params, sdk::ArtHandle path, FractalSegment* work,
                                           int32_t& count);

// Replaces the path by its fractal made with the `pieces` generator segments. 0 also when the
// path is left as it was (no usable subdivision); kTooManyAnchors, the path unchanged, when the
// fractal would pass kFractalPointLimit points.
sdk::ErrorCode FractalizePath(const FractalizeParams& params, const sdk::PathSegment* generator, int32_t pieces,
                              sdk::ArtHandle path);

// The live effect's walk: every path of `art` (a path, or the paths inside a group or compound
// path), and nothing beside it; the first error ends it.
sdk::ErrorCode FractalizeArtTree(const FractalizeParams& params, const sdk::PathSegment* generator, int32_t pieces,
                                 sdk::ArtHandle art);

// The filter: seeds the host's random generator (reusing the current seed once when asked to),
// parses the generator and fractalizes every selected path; kNoPathSelected without one. Values
// that draw on none of them fail: kTooManyAnchors when a path's pieces would not fit, kMapOverflow
// when its points would pass what a number holds.
sdk::ErrorCode FractalizeSelectedPaths(const FractalizeParams& params);

}  // namespace kaleidon
