// The cut-out filter's generator: every path of the source becomes a clip group bounded by the
// path, holding strokes that narrow and lighten step by step in darkened versions of its fill,
// each shifted away from the light, under a shifted copy that shows the fill. The shaded inner
// edge then shows on the side facing the light, as if the shape were cut out of the page.
#pragma once

#include "filters/pg_life_cycle.h"
#include "presets/records/cutout.h"

namespace kaleidon {

// The generator the life cycle runs for a cut-out live object. A group of the source becomes a
// group holding its children's results; a path, compound path or legacy text one clip group,
// bottom to top: the unshifted clipping path, the stepCount stroked copies from the widest and
// darkest up, and the shifted copy with its fill and no stroke. Other art makes nothing.
sdk::ErrorCode CutoutGenerateArt(const GenerationTarget& target, const CutoutPGParams& record);

}  // namespace kaleidon
