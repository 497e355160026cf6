// The tiling filter's generator: a grid of transformed copies of each source art, one line group
// per row (or per column in the vertical direction), topped by the tiling rectangle, which can clip
// the grid. The layout itself is a pure function of the record, the source's bounds and a random
// source, so that it can be checked without art.
#pragma once

#include <cstdint>
#include <functional>

#include "filters/pg_life_cycle.h"
#include "platform/sdk/types.h"
#include "presets/records/tiling.h"

namespace kaleidon {

// One copy of the grid: the line it belongs to and its transformation about the source's centre.
struct TilingCell {
  int32_t line;
  double tx, ty;      // translation
  double angle;       // progressive rotation, radians
  double extraAngle;  // jitter rotation, radians
  double sx, sy;
};

struct TilingRect {
  double left, top, right, bottom;
};

struct TilingLayoutCallbacks {
  std::function<double()> random;          // the next number in [0, 1)
  std::function<void(int32_t line)> line;  // a new line group, in line order
  std::function<void(const TilingCell&)> cell;
};

// The number of copies the layout makes (the checkerboard leaves out every other cell).
int64_t TilingCopyCount(const TilingPGParams& record);

// Lays out one source art of bounds `bounds` (option 2) by the record's direction: the lines in
// order, each followed by its copies, and the tiling rectangle. `random` must be seeded by the
// caller with the record's seed.
TilingRect TilingLayout(const TilingPGParams& record, const sdk::RealRect& bounds, const TilingLayoutCallbacks& calls);

// The life cycle's generator: one source art laid out into the tiling group (`target.newGroup`).
sdk::ErrorCode TilingGenerateArt(const GenerationTarget& target, const TilingPGParams& record);

// Writes the panel's record onto a tiling live object; while the record's seedFixed is 0 the object
// gets a new seed of its own (the panel keeps its seed).
sdk::ErrorCode TilingStoreParamsInLiveArt(sdk::ArtHandle art);

}  // namespace kaleidon
