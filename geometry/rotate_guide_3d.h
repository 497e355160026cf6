// The geometry of the live 3D rotate tool around the 3D engine: where the deformation origin goes
// when the tool drags it, the colour the preview outline takes from the target's layer, and the
// guide cross drawn through the origin while the tool works.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"
#include "presets/records/path3d.h"

namespace kaleidon {

// Puts the deformation origin at `point`: the origin offset becomes the point less the bounds
// centre, and the centre offset ratios follow from it over the width and height (each side at
// least 5 % of the other, as Update3DOriginOffset), each clamped to ±kMaxCentreOffsetRatio.
// Bounds without extent keep the ratios.
void Update3DOffsetFromDrag(_3DTFilterParams& params, sdk::RealPoint point);

// The outline colour for a layer colour: the two strongest channels of the layer at 0xBFFF (the
// strongest alone when the other two are equal, red when all three are).
sdk::RGBColor16 GuideColorForLayer(const sdk::RGBColor16& layer);
// The outline colour for the live object `target`: GuideColorForLayer of its layer's colour, red
// (0xFFFF, 0, 0) when the layer or its colour cannot be read; with no target the colour is left.
void Pick3DGuideColor(sdk::ArtHandle target, sdk::RGBColor16& outline);

// A cross of two black hairlines through `point` across the current view, the horizontal one on
// top, in a new group on top of the target's layer; `guide` gets the group, or null with no target.
// The first failing host call ends it without a report; what was made stays.
void Build3DRotateGuide(sdk::ArtHandle target, sdk::RealPoint point, sdk::ArtHandle& guide);

}  // namespace kaleidon
