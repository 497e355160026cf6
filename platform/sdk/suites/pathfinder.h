// The host's "AI Pathfinder Suite", version 7: shape operations on the filled area of art.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct PathfinderOptions {
  Real precision = 10.0;  // how closely the result follows curves, in points
};

struct PathfinderSuite {
  static constexpr char kName[] = "AI Pathfinder Suite";
  static constexpr int32_t kVersion = 7;

  // Replaces the paths and compound paths inside the input art with one path or compound path
  // covering the union of their areas, painted with the style of the first path, placed above the
  // first input art. Other art (symbol instances, plug-in art) stays where it is, unchanged; groups
  // left empty go.
  ErrorCode (*unite)(const PathfinderOptions* options, ArtHandle* arts, int32_t count);
};

}  // namespace sdk
