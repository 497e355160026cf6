/*
 * Builds drop shadows out of copies of the source. The generator reserves its copies, puts a
 * shaded and moved copy under a copy of the art and, when a see-through copy is wanted, adds a
 * clipped group holding a lighter shaded copy and the art's outline. The paint is changed path by
 * path through the color kernels, and the transforms are applied leaf by leaf about a shared
 * origin. The internal versions stop on the first failed check, and their public wrappers return
 * that error as a code.
 */
#include "filters/shadow_generator.h"

#include <algorithm>

#include "core/art_access.h"
#include "core/host_call.h"
#include "geometry/art_utilities.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

// The leaves of containers one by one, with their geometry.
constexpr int32_t kTransformOptions = 0x40F;

// The art a shadow is made of: groups, paths, compound paths and legacy text.
bool CastsShadow(int16_t type) { return type >= sdk::kArtGroup && type <= sdk::kArtLegacyText; }

// The lower left corner of the art's bounds; art without extent has none and stays where it is,
// so any corner serves.
sdk::RealPoint LowerLeftOf(sdk::ArtHandle art) {
  sdk::RealRect bounds;
  const sdk::ErrorCode error = sArt->getArtTransformBounds(art, nullptr, sdk::kBoundsWithoutStroke, &bounds);
  if (error == sdk::kNotFound) return {};
  sdk::check(error);
  return {bounds.left, bounds.bottom};
}

void MakeShadowCopy(sdk::ArtHandle target, sdk::ArtHandle source, const ShadowPGParams& record, ShadowPaint paint) {
  if (!CastsShadow(ArtTypeOf(source))) return;
  // Away from the light.
  const Real dx = -sRealMath->realMultiply(record.offset, sRealMath->realCosine(record.lightAngle));
  const Real dy = -sRealMath->realMultiply(record.offset, sRealMath->realSine(record.lightAngle));
  const sdk::ArtHandle copy = DuplicateArt(source, sdk::kPlaceInsideOnBottom, target);
  sdk::check(DropShadowShadeArtPaint(copy, record.shade, record.transparency, paint));
  // Only a move is applied, so the origin has no effect here.
  sdk::check(DropShadowTransformArt(copy, dx, dy, 0, 1, 1, LowerLeftOf(copy)));
}

void MakeClipArt(sdk::ArtHandle target, sdk::ArtHandle source) {
  sdk::ArtHandle clip = nullptr;
  switch (ArtTypeOf(source)) {
    case sdk::kArtGroup:
      // A group's copy goes inside a new compound path so that its paths clip as one shape; art of
      // any other type gets no clip.
      clip = DuplicateArt(source, sdk::kPlaceInsideOnTop, NewArt(sdk::kArtCompoundPath, sdk::kPlaceInsideOnTop, target));
      break;
    case sdk::kArtPath:
    case sdk::kArtCompoundPath:
    case sdk::kArtLegacyText:
      clip = DuplicateArt(source, sdk::kPlaceInsideOnTop, target);
      break;
    default:
      return;
  }
  // The density and transparency are not used by the clip branch of ShadeArtPaint.
  sdk::check(DropShadowShadeArtPaint(clip, 0, -1, ShadowPaint::kClip));
}

void TransformArt(sdk::ArtHandle art, Real dx, Real dy, Real angle, Real scaleH, Real scaleV, sdk::RealPoint origin) {
  // Each leaf is transformed about the same origin, so a container moves, turns and scales as a
  // whole.
  if (IsContainerType(ArtTypeOf(art))) {
    for (sdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child))
      TransformArt(child, dx, dy, angle, scaleH, scaleV, origin);
    return;
  }
  sdk::RealMatrix matrix = sRealMath->matrixTranslate(-origin.h, -origin.v);
  matrix = sRealMath->matrixConcatTranslate(matrix, dx, dy);
  matrix = sRealMath->matrixConcatRotate(matrix, angle);
  matrix = sRealMath->matrixConcatScale(matrix, scaleH, scaleV);
  matrix = sRealMath->matrixConcatTranslate(matrix, origin.h, origin.v);
  sdk::check(sTransformArt->transformArt(art, &matrix, 1.0, kTransformOptions));
}

void ShadeArtPaint(sdk::ArtHandle art, Real shade, Real transparency, ShadowPaint paint) {
  const int16_t type = ArtTypeOf(art);
  if (IsContainerType(type)) {
    for (sdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child))
      ShadeArtPaint(child, shade, transparency, paint);
    return;
  }
  // Only path leaves are painted; other leaves are left as they are.
  if (type != sdk::kArtPath) return;
  sdk::PathStyle style;
  sdk::check(sPathStyle->getPathStyle(art, &style));
  if (paint == ShadowPaint::kClip) {
    // The clip path is unfilled and unstroked.
    style.fillPaint = false;
    style.strokePaint = false;
    style.clip = true;
  } else {
    // The fill is kept as it was before shading, so the stroke blends with the art's own fill and
    // not with the shaded one.
    const sdk::FillStyle fill = style.fill;
    if (style.fillPaint) sdk::check(DropShadowShadeColor(style.fill, shade, transparency, paint));
    if (style.strokePaint) {
      // The stroke color goes through a FillStyle so the same color routines can be used, and it
      // is copied back afterwards.
      sdk::FillStyle stroke{style.stroke.color, style.stroke.overprint};
      sdk::check(paint == ShadowPaint::kShadow ? DropShadowShadeColor(stroke, shade, transparency, paint)
                                                : DropShadowBlendStrokeColor(stroke, fill, shade, transparency, paint));
      style.stroke.color = stroke.color;
      style.stroke.overprint = stroke.overprint;
    }
  }
  sdk::check(sPathStyle->setPathStyle(art, &style));
}

bool IsProcess(int16_t kind) { return kind == sdk::kColorGray || kind == sdk::kColorFour || kind == sdk::kColorThree; }

}  // namespace

void DropShadowShadeProcessColor(sdk::Color& color, Real s, Real t, ShadowPaint paint) {
  const bool seeThrough = paint == ShadowPaint::kSeeThrough;
  // Shadow: s = 0.5, t = 0 gives k = 0.5, m = 0.5, so gray 0.4 becomes 0.5 x 0.4 + 0.5 = 0.7.
  // See-through: s = 0.5, t = 0.4 gives k = 0.3 x 0.4 x 0.5 = 0.06 and m = 1.2, so gray 0.4
  // becomes 0.54.
  Real k = (1 - t) * s;
  Real m = s;
  if (seeThrough) {
    k = k * t * 0.5;
    m = s * t + 1;
  }
  // A negative darkening, from a transparency above 1, is treated as 0.
  const Real darken = k > 0 ? k : 0;
  switch (color.kind) {
    case sdk::kColorGray:
      color.c[0] = std::min(m * color.c[0] + darken, 1.0);
      break;
    case sdk::kColorFour:
      // Only the black channel of a four-color color gets the darkening; the other three are just
      // scaled.
      for (int i = 0; i < 3; ++i) color.c[i] = std::min(m * color.c[i], 1.0);
      color.c[3] = std::min(m * color.c[3] + darken, 1.0);
      break;
    case sdk::kColorThree: {
      // Three-color values move towards 1 by d and then lose the darkening; for example, the
      // shadow at s = 0.5, t = 0 takes 0.4 to 0.4 + 0.6 x 0.5 - 0.5 = 0.2.
      const Real d = seeThrough ? -s * t : 1 - s;
      for (int i = 0; i < 3; ++i) color.c[i] = std::clamp(color.c[i] + (1 - color.c[i]) * d - darken, 0.0, 1.0);
      break;
    }
    default:
      break;
  }
}

void DropShadowBlendProcessColor(sdk::Color& stroke, const sdk::Color& fill, Real s, Real t, ShadowPaint paint) {
  Real a = s;
  Real k = (1 - t) * s;
  if (paint == ShadowPaint::kSeeThrough) {
    a = s * t;
    k = k * t * 0.5;
  }
  const Real darken = k > 0 ? k : 0;
  // The fill is weighted by 1 - a and the stroke by a, with a = s for the shadow and a = s x t for
  // the see-through copy.
  const auto blend = [&](int i) { return (1 - a) * fill.c[i] + a * stroke.c[i]; };
  switch (stroke.kind) {
    case sdk::kColorGray:
      stroke.c[0] = std::min(blend(0) + darken, 1.0);
      break;
    case sdk::kColorFour:
      for (int i = 0; i < 3; ++i) stroke.c[i] = std::min(blend(i), 1.0);
      stroke.c[3] = std::min(blend(3) + darken, 1.0);
      break;
    case sdk::kColorThree:
      for (int i = 0; i < 3; ++i) stroke.c[i] = std::clamp(blend(i) - darken, 0.0, 1.0);
      break;
    default:
      break;
  }
}

sdk::ErrorCode DropShadowShadeColor(sdk::FillStyle& color, Real shade, Real transparency, ShadowPaint paint) {
  if (color.color.kind == sdk::kColorCustom) {
    sdk::Color process;
    // If the conversion fails, its error is returned and the color is left unchanged.
    if (const sdk::ErrorCode error = sCustomColor->customColorToProcess(color.color.object, color.color.tint, &process))
      return error;
    color.color = process;
  }
  DropShadowShadeProcessColor(color.color, shade, transparency, paint);
  color.overprint = false;
  return sdk::kNoError;
}

sdk::ErrorCode DropShadowBlendStrokeColor(sdk::FillStyle& stroke, const sdk::FillStyle& fill, Real shade,
                                          Real transparency, ShadowPaint paint) {
  // If the kinds differ, both the color and its overprint flag are kept.
  if (stroke.color.kind != fill.color.kind) return sdk::kNoError;
  if (stroke.color.kind == sdk::kColorCustom) {
    sdk::FillStyle strokeProcess, fillProcess;
    if (const sdk::ErrorCode error =
            sCustomColor->customColorToProcess(stroke.color.object, stroke.color.tint, &strokeProcess.color))
      return error;
    if (const sdk::ErrorCode error =
            sCustomColor->customColorToProcess(fill.color.object, fill.color.tint, &fillProcess.color))
      return error;
    // Process colours of different kinds do not blend: the stroke keeps its custom colour.
    if (strokeProcess.color.kind != fillProcess.color.kind) return sdk::kNoError;
    stroke.color = strokeProcess.color;
    DropShadowBlendProcessColor(stroke.color, fillProcess.color, shade, transparency, paint);
  } else if (IsProcess(stroke.color.kind)) {
    DropShadowBlendProcessColor(stroke.color, fill.color, shade, transparency, paint);
  }
  // For kinds that are neither custom nor process, only the overprint flag is cleared.
  stroke.overprint = false;
  return sdk::kNoError;
}

sdk::ErrorCode DropShadowMakeShadowCopy(sdk::ArtHandle target, sdk::ArtHandle source, const ShadowPGParams& record,
                                        ShadowPaint paint) {
  return FirstHostError([&] { MakeShadowCopy(target, source, record, paint); });
}

sdk::ErrorCode DropShadowMakeClipArt(sdk::ArtHandle target, sdk::ArtHandle source) {
  return FirstHostError([&] { MakeClipArt(target, source); });
}

sdk::ErrorCode DropShadowTransformArt(sdk::ArtHandle art, Real dx, Real dy, Real angle, Real scaleH, Real scaleV,
                                      sdk::RealPoint origin) {
  return FirstHostError([&] { TransformArt(art, dx, dy, angle, scaleH, scaleV, origin); });
}

sdk::ErrorCode DropShadowShadeArtPaint(sdk::ArtHandle art, Real shade, Real transparency, ShadowPaint paint) {
  return FirstHostError([&] { ShadeArtPaint(art, shade, transparency, paint); });
}

sdk::ErrorCode DropShadowGenerateArt(const GenerationTarget& target, const ShadowPGParams& record) {
  // The see-through copy is made only when both the density and the transparency are above 0.
  const bool seeThrough = record.shade > 0 && record.transparency > 0;
  return FirstHostError([&] {
    // The shadow and the art; the see-through copy and its clipping path.
    target.budget.ReserveCopies(seeThrough ? 4 : 2, target.source);
    MakeShadowCopy(target.newGroup, target.source, record, ShadowPaint::kShadow);
    // The art's copy goes on top of the shadow, which MakeShadowCopy put at the bottom.
    DuplicateArt(target.source, sdk::kPlaceInsideOnTop, target.newGroup);
    if (!seeThrough) return;
    const sdk::ArtHandle seeThroughGroup = NewArt(sdk::kArtGroup, sdk::kPlaceInsideOnTop, target.newGroup);
    MakeShadowCopy(seeThroughGroup, target.source, record, ShadowPaint::kSeeThrough);
    // The outline goes above the see-through copy in the new group, and the group is then set to
    // clip.
    MakeClipArt(seeThroughGroup, target.source);
    sdk::check(sGroup->setGroupClipped(seeThroughGroup, true));
  });
}

}  // namespace kaleidon
