// Helpers that read and write the segments of document paths through the host: the whole segment
// list of a path, anchor insertion at a hit, the locked guide cross that marks a centre, and the
// kinds of art whose children the walks visit.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/path_segment.h"
#include "platform/sdk/suites/art.h"
#include "platform/sdk/types.h"

namespace kaleidon {

// Groups and compound paths: the art whose children are art of their own.
constexpr bool IsContainerType(int16_t type) { return type == sdk::kArtGroup || type == sdk::kArtCompoundPath; }

// The path's segments, all of them.
sdk::ErrorCode ReadPathSegments(sdk::ArtHandle path, std::vector<PathSegment>& segments);
// Makes `segments` the path's segments: written from index 0, then the count set to `count`.
sdk::ErrorCode WritePathSegments(sdk::ArtHandle path, const PathSegment* segments, int32_t count);

// Puts a new anchor at the hit on the curve of `path` that ends at anchor i (a closed path's
// closing curve for i = 0), keeping the curve's shape (InsertAnchorInSegments). kBadParameter,
// with the path unchanged, for an index that ends no curve or a path that is already full.
sdk::ErrorCode InsertAnchorInPath(sdk::ArtHandle path, int32_t i, RealPoint hit, Real t);

// A locked group of two guide paths crossing at `point`, each 16 points long with its middle
// anchor on the point: inside `reference` on top of its children, or above all other art when
// the reference is null. The document's first view is made to show guides first, so the mark is
// seen. What was made stays when a host call fails.
sdk::ErrorCode MakeCenterMark(sdk::ArtHandle reference, RealPoint point);

}  // namespace kaleidon
