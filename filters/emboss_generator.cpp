/*
 * Walks the source art, rebuilding its groups, and gives each path, compound path or legacy text a
 * stack of shaded, shifted step copies plus a plain copy. StepCopies makes the copies and
 * recolours them through ShadeArtPaint, which calls EmbossShadeColor on each path's fill and
 * stroke. The OutputBudget is charged for all of a shape's copies before any is made.
 */
#include "filters/emboss_generator.h"

#include <algorithm>
#include <cmath>

#include "core/art_access.h"
#include "core/host_call.h"
#include "geometry/art_utilities.h"
#include "geometry/path_utilities.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

using sdk::Real;

void ShadeArtPaint(sdk::ArtHandle art, Real factor) {
  const int16_t type = ArtTypeOf(art);
  if (IsContainerType(type)) {
    for (sdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child))
      ShadeArtPaint(child, factor);
    return;
  }
  if (type != sdk::kArtPath) return;
  sdk::PathStyle style;
  sdk::check(sPathStyle->getPathStyle(art, &style));
  // A step copy of a clipping path shows as a shape of its own.
  style.clip = false;
  if (style.fillPaint) sdk::check(EmbossShadeColor(style.fill.color, style.fill.overprint, factor));
  if (style.strokePaint) sdk::check(EmbossShadeColor(style.stroke.color, style.stroke.overprint, factor));
  sdk::check(sPathStyle->setPathStyle(art, &style));
}

void StepCopies(sdk::ArtHandle target, sdk::ArtHandle source, const EmbossPGParams& record, OutputBudget& budget) {
  const int32_t steps = std::max(record.steps, 0);
  const bool light = record.style != kEmbossShadowsOnly;
  const bool dark = record.style != kEmbossHighlightsOnly;
  // Example: three steps in the normal style reserve 3 × 2 + 1 = 7 copies, and a single-sided
  // style reserves 4.
  budget.ReserveCopies(static_cast<int64_t>(steps) * ((light ? 1 : 0) + (dark ? 1 : 0)) + 1, source);
  Real dx = record.offset * std::cos(record.lightAngle);
  Real dy = record.offset * std::sin(record.lightAngle);
  // Reversed, the light and dark copies swap sides, so the art looks pressed in.
  if (record.reverse != 0) {
    dx = -dx;
    dy = -dy;
  }
  if (steps > 0) {
    // Example: contrast 0.6, offset 6 at angle 0 and three steps give step i a shade of 0.2 × i;
    // the light copy moves by (2i, 0) and the dark copy by (−2i, 0).
    const Real shadeStep = steps > 1 ? record.contrast / steps : record.contrast;
    const Real ex = steps > 1 ? dx / steps : dx;
    const Real ey = steps > 1 ? dy / steps : dy;
    Real tx = 0, ty = 0;
    for (int32_t i = 1; i <= steps; ++i) {
      const Real shade = i * shadeStep;
      tx += ex;
      ty += ey;
      if (light) {
        // Each copy goes to the bottom of target, so higher steps sit under lower ones, and each
        // step's dark copy sits under its light one.
        const sdk::ArtHandle copy = DuplicateArt(source, sdk::kPlaceInsideOnBottom, target);
        ShadeArtPaint(copy, -shade);
        sdk::check(TranslateArt(copy, tx, ty));
      }
      if (dark) {
        const sdk::ArtHandle copy = DuplicateArt(source, sdk::kPlaceInsideOnBottom, target);
        ShadeArtPaint(copy, shade);
        sdk::check(TranslateArt(copy, -tx, -ty));
      }
    }
  }
  // The plain copy goes above the target group itself, outside it and over every step copy.
  DuplicateArt(source, sdk::kPlaceAbove, target);
}

void Walk(sdk::ArtHandle target, sdk::ArtHandle source, const EmbossPGParams& record, OutputBudget& budget) {
  switch (ArtTypeOf(source)) {
    case sdk::kArtGroup: {
      sdk::ArtHandle group = nullptr;
      sdk::check(sArt->newArt(sdk::kArtGroup, sdk::kPlaceInsideOnBottom, target, &group));
      for (sdk::ArtHandle child = FirstChildOf(source); child != nullptr; child = NextSiblingOf(child))
        Walk(group, child, record, budget);
      break;
    }
    case sdk::kArtPath:
    case sdk::kArtCompoundPath:
    case sdk::kArtLegacyText:
      StepCopies(target, source, record, budget);
      break;
    default:
      break;
  }
}

}  // namespace

sdk::ErrorCode EmbossShadeColor(sdk::Color& color, bool& overprint, Real factor) {
  sdk::Color shaded = color;
  // A custom colour is converted to process first; if that fails, the caller's colour is left
  // untouched.
  if (shaded.kind == sdk::kColorCustom) {
    if (const sdk::ErrorCode error = sCustomColor->customColorToProcess(color.object, color.tint, &shaded))
      return error;
  }
  switch (shaded.kind) {
    case sdk::kColorGray:
      // Example: a gray of 0.4 becomes 0.6 with factor 0.5 and 0.2 with factor −0.5; results above
      // 1 are capped, and a gray of 0 stays 0.
      shaded.c[0] = std::min(1.0, shaded.c[0] * (1 + factor));
      break;
    case sdk::kColorFour:
      ShadeProcessColor(shaded.c, factor);
      break;
    case sdk::kColorThree:
      ShadeRGBColor(shaded.c, factor);
      break;
    default:
      break;
  }
  // The colour is replaced by the shaded copy, so a custom colour comes back as a process colour.
  color = shaded;
  overprint = false;
  return sdk::kNoError;
}

sdk::ErrorCode EmbossGenerateArt(const GenerationTarget& target, const EmbossPGParams& record) {
  return FirstHostError([&] { Walk(target.newGroup, target.source, record, target.budget); });
}

}  // namespace kaleidon
