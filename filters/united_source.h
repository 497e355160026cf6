// The union of a source's overlapping shapes that the neon and border filters copy when their
// overlaps are united: made by the host's pathfinder in a group of its own, which then stands in
// for the source. The copies of it are counted before the unite, which is long work for many
// shapes, against the least the union can come to, so that copies the output cap refuses however
// the shapes unite cost no unite, and copies of a small union of many shapes are not refused.
#pragma once

#include <cstdint>
#include <functional>

#include "filters/pg_life_cycle.h"

namespace kaleidon {

// The copies a generator makes of the united group, found before the unite from `styled`: a copy
// of the source's first path, whose style the union takes, or an empty group when the source
// holds no path. It may restyle `styled` as the generator restyles its source.
using UnitedCopyCount = std::function<int64_t(sdk::ArtHandle styled)>;

// Fills `united`, a new group, with the union of a copy of `source` and the art the unite keeps as
// it is (symbol instances, plug-in art). The copies `count` answers are reserved ahead of the
// unite, on a copy of `budget`, as copies of the least that group can be: itself, the art the
// unite keeps, and an outline for each cluster of shapes whose bounds keep apart from the others'
// that surely covers an area. `budget` itself is charged only with the copy united. The source is
// left as it is.
void UniteCopyInto(sdk::ArtHandle united, sdk::ArtHandle source, OutputBudget& budget, const UnitedCopyCount& count);

}  // namespace kaleidon
