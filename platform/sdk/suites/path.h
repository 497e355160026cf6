// The host's "AI Path Suite", version 13: the segments, closed flag and guide flag of path art.
// Every function answers kBadParameter for art that is not a path (or a null out-pointer) and
// kBadHandle for art that no longer exists.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

// A path holds at most this many segments.
constexpr int32_t kMaxPathSegmentCount = 32000;

struct PathSuite {
  static constexpr char kName[] = "AI Path Suite";
  static constexpr int32_t kVersion = 13;

  ErrorCode (*getPathSegmentCount)(ArtHandle path, int32_t* count);
  // Shrinks the path, or grows it with copies of its last segment; 0..kMaxPathSegmentCount.
  ErrorCode (*setPathSegmentCount)(ArtHandle path, int32_t count);
  // Segments first .. first + count - 1; kBadParameter for a range outside the path.
  ErrorCode (*getPathSegments)(ArtHandle path, int32_t first, int32_t count, PathSegment* segments);
  // Writes from `first`; writing past the end grows the path, but `first` may not leave a gap.
  ErrorCode (*setPathSegments)(ArtHandle path, int32_t first, int32_t count, const PathSegment* segments);
  ErrorCode (*getPathClosed)(ArtHandle path, bool* closed);
  ErrorCode (*setPathClosed)(ArtHandle path, bool closed);
  // A guide is shown as a guide line; it is never printed.
  ErrorCode (*getPathGuide)(ArtHandle path, bool* guide);
  ErrorCode (*setPathGuide)(ArtHandle path, bool guide);
};

}  // namespace sdk
