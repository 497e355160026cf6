// The reflections filter's generator: mirrored copies of the source below its own copy, about a
// horizontal axis, a vertical axis, both (two mirrors and a half turn), or about radial axes like a
// kaleidoscope (the source and its mirror image turned around a centre). The axes pass through the
// mirror point, next to the source's lower left corner moved by the two offsets.
#pragma once

#include "filters/pg_life_cycle.h"
#include "platform/sdk/types.h"
#include "presets/records/reflections.h"

namespace kaleidon {

// `symmetryType`.
enum ReflectionsSymmetry : int32_t {
  kHorizontalAxis = 0,
  kVerticalAxis = 1,
  kBothAxes = 2,
  kRadialAxes = 3,
};

// The generator the life cycle runs for a reflections live object, whose source copy stays on top
// of the new group: the mirrored copies go below it, by the record's symmetry.
sdk::ErrorCode ReflectionsGenerateArt(const GenerationTarget& target, const ReflectionsPGParams& record);

// The mirror copies of the axis symmetries, each at the bottom of `target`.
sdk::ErrorCode ReflectionsGenerateMirrorArt(sdk::ArtHandle target, sdk::ArtHandle source,
                                            const ReflectionsPGParams& record);
// The mirror image and both turned by every multiple of a full turn over `axisCount`, each at the
// bottom of `target`.
sdk::ErrorCode ReflectionsGenerateRadialArt(sdk::ArtHandle target, sdk::ArtHandle source,
                                            const ReflectionsPGParams& record);

// Whether a turn by `angle` lies within 0.001 of a multiple of a half turn.
bool ReflectionsNearHalfTurn(double angle);

}  // namespace kaleidon
