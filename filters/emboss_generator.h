// The emboss filter's generator: behind a plain copy of each path it stacks copies lightened and
// moved towards the light and copies darkened and moved away from it, the shift and the shade
// growing step by step, so that the art seems raised from the page (or pressed into it, reversed).
#pragma once

#include "filters/pg_life_cycle.h"
#include "platform/sdk/suites/path_style.h"
#include "presets/records/emboss.h"

namespace kaleidon {

// `style`.
enum EmbossStyle : int32_t { kEmbossNormal = 0, kEmbossHighlightsOnly = 1, kEmbossShadowsOnly = 2 };

// The generator the life cycle runs for an emboss live object. A group of the source becomes a
// group holding its children's results; a path, compound path or legacy text gets its light and
// dark step copies at the bottom of its target group (step 1 on top) and a plain copy directly
// above that group. Other art makes nothing.
sdk::ErrorCode EmbossGenerateArt(const GenerationTarget& target, const EmbossPGParams& record);

// Moves a colour towards black (factor > 0) or white (factor < 0): unlike ShadeColor a gray only
// scales, nothing is added to it. A custom colour is shaded as its process colour; patterns,
// gradients and no colour stay. The overprint flag is cleared. The error of the custom-colour
// conversion is returned with the colour unchanged.
sdk::ErrorCode EmbossShadeColor(sdk::Color& color, bool& overprint, sdk::Real factor);

}  // namespace kaleidon
