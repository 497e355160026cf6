// The host's "AI Hit Test Suite", version 7: what art lies under a point of the current document.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

// What a hit test looks for.
enum HitRequest : int32_t {
  kHitAnchorOrSegment = 6,  // the anchors and the curves of paths
};

// The part of the object that was hit.
enum HitPart : int32_t {
  kHitNothing = 0,
  kHitAnchor = 1,
  kHitSegment = 3,
};

struct HitResult {
  int32_t hit = 0;  // 1 when something lies under the point
  ArtHandle object = nullptr;
  int16_t objectType = 0;  // the art type of `object`
  int32_t part = kHitNothing;
  // The anchor hit, or for a segment the anchor its curve ends at (0 for the curve that closes a
  // closed path, from its last anchor to its first).
  int32_t segmentIndex = 0;
  Real t = 0;       // the curve's parameter at the nearest point (a segment)
  RealPoint point;  // the nearest point on the anchor or curve
};

struct HitTestSuite {
  static constexpr char kName[] = "AI Hit Test Suite";
  static constexpr int32_t kVersion = 7;

  // The topmost visible, unlocked path in paint order with an anchor or a curve within the host's
  // tolerance (kHitTolerance points) of `point`; an anchor wins over the curves beside it. Paths
  // inside groups, compound paths and clip groups are reached; the art of plug-in objects and
  // symbol instances is not. Nothing there answers kNoError with `hit` 0. kBadParameter for
  // another request, a null result or a point that is not finite.
  ErrorCode (*hitTestPoint)(const RealPoint* point, int32_t request, HitResult* result);
};

constexpr Real kHitTolerance = 3;

}  // namespace sdk
