// The shadow filter's generator: under a copy of the source lies its shadow, a copy whose colours
// are shaded towards black by the density and which is moved away from the light by the offset.
// With a transparency, a see-through copy of the shadow, shaded more lightly over the art's own
// colours and clipped to the art's outline, lies over the art.
#pragma once

#include <cstdint>

#include "filters/pg_life_cycle.h"
#include "platform/sdk/suites/path_style.h"
#include "presets/records/shadow.h"

namespace kaleidon {

using sdk::Real;

// The generator the life cycle runs for a shadow live object: the shadow, the art's copy above it
// and, when the density and the transparency are both above 0, the see-through clip group on top.
sdk::ErrorCode DropShadowGenerateArt(const GenerationTarget& target, const ShadowPGParams& record);

// What a copy of the source becomes.
enum class ShadowPaint : int32_t {
  kShadow = 0,      // the shadow under the art
  kSeeThrough = 1,  // the shadow as it shows through the art
  kClip = 2,        // an unpainted clipping path
};

// Copies a group, path or compound path source to the bottom of `target`, shaded as `paint` says,
// and moves the copy away from the light. Other art gets no copy.
sdk::ErrorCode DropShadowMakeShadowCopy(sdk::ArtHandle target, sdk::ArtHandle source, const ShadowPGParams& record,
                                        ShadowPaint paint);
// Puts the source's outline on top of `target` as its clipping path: a group's paths inside a
// compound path of their own, so that they clip as one shape.
sdk::ErrorCode DropShadowMakeClipArt(sdk::ArtHandle target, sdk::ArtHandle source);
// Transforms every leaf of the art: moved by (dx, dy), turned by `angle` and scaled about `origin`,
// in that order.
sdk::ErrorCode DropShadowTransformArt(sdk::ArtHandle art, Real dx, Real dy, Real angle, Real scaleH, Real scaleV,
                                      sdk::RealPoint origin);
// Shades the paint of every path inside the art.
sdk::ErrorCode DropShadowShadeArtPaint(sdk::ArtHandle art, Real shade, Real transparency, ShadowPaint paint);
// Shades one colour by density `shade` and transparency `transparency`; a custom colour becomes its
// process colour first. The overprint flag is cleared.
sdk::ErrorCode DropShadowShadeColor(sdk::FillStyle& color, Real shade, Real transparency, ShadowPaint paint);
// The see-through copy's stroke: blended from the art's fill towards the stroke and darkened, where
// both are of the same colour kind (custom colours as their process colours); else left alone.
sdk::ErrorCode DropShadowBlendStrokeColor(sdk::FillStyle& stroke, const sdk::FillStyle& fill, Real shade,
                                          Real transparency, ShadowPaint paint);

// The kernels of the two colour rules on gray, four- and three-colour colours; other kinds are left
// alone. In ink terms the shadow is the art's ink scaled by the density and darkened by
// (1 - transparency) x density, the see-through copy the ink scaled by 1 + density x transparency.
void DropShadowShadeProcessColor(sdk::Color& color, Real shade, Real transparency, ShadowPaint paint);
void DropShadowBlendProcessColor(sdk::Color& stroke, const sdk::Color& fill, Real shade, Real transparency,
                                 ShadowPaint paint);

}  // namespace kaleidon
