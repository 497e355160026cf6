// The neon filter's generator: every stroked path of the source becomes a stack of stroke copies
// that narrow toward the middle while their colour runs from the stroke colour toward the fill
// colour, pass after pass, with wider fading glow copies below and a shadow under every copy.
#pragma once

#include <cstdint>

#include "filters/pg_life_cycle.h"
#include "platform/sdk/suites/path_style.h"
#include "presets/records/neon.h"

namespace kaleidon {

using sdk::Real;

// The generator the life cycle runs for a neon live object: fills the new group.
sdk::ErrorCode NeonGenerateArt(const GenerationTarget& target, const NeonPGParams& record);

// Copies a stroke of `width` asks for in an automatic step style with `trackCount` passes; 0 for
// the given-steps style.
int32_t NeonCopiesForWidth(int32_t stepStyle, int32_t trackCount, Real width);

// The tone (1 the stroke colour, 0 the fill colour) at ramp position `position` in [0, 1], for a
// ramp of curve `curve` in [-1, 1] reaching `contrast` of the way to the fill colour. Not clamped.
Real NeonTone(Real curve, Real contrast, Real position);

// Mixes the stroke colour toward the fill colour: tone 1 keeps the stroke's, 0 gives the fill's.
// A `density` >= 0 darkens the stroke's end of the mix (or, reversed, the fill's, which is then
// changed too). Colours of different kinds are left alone; custom colours become process colours.
sdk::ErrorCode NeonMixColor(sdk::FillStyle& stroke, sdk::FillStyle& fill, Real tone, bool reverse, Real density);

}  // namespace kaleidon
