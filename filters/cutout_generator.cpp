/*
 * Walks the source art, rebuilding its groups and turning each path, compound path or legacy text
 * into a clip group of shaded, stroked copies. Walk descends groups and hands each shape to
 * ShadeArt, which makes the copies and calls StrokeStep to restyle every path inside each copy.
 * One OutputBudget is shared by the whole walk and is charged for a shape's copies before any of
 * them is made.
 */
#include "filters/cutout_generator.h"

#include <cmath>

#include "core/art_access.h"
#include "core/host_call.h"
#include "geometry/art_utilities.h"
#include "geometry/path_utilities.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

using sdk::Real;

// Restyles every path inside art, descending containers. Example: width 0 with clip set gives a
// clipping path with neither fill nor stroke, so no shade reaches it.
void StrokeStep(sdk::ArtHandle art, Real width, bool roundJoin, bool clip, Real shade) {
  const int16_t type = ArtTypeOf(art);
  if (IsContainerType(type)) {
    for (sdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child))
      StrokeStep(child, width, roundJoin, clip, shade);
    return;
  }
  if (type != sdk::kArtPath) return;
  sdk::PathStyle style;
  sdk::check(sPathStyle->getPathStyle(art, &style));
  // A clipping path loses its fill; otherwise the fill stays as it was.
  style.fillPaint = style.fillPaint && !clip;
  style.clip = clip;
  style.strokePaint = width != 0;
  if (style.strokePaint) {
    // The stroke widens the fill's colour into the shape's inner edge.
    style.stroke.color = style.fill.color;
    style.stroke.overprint = false;
    style.stroke.dashCount = 0;
    style.stroke.cap = sdk::kCapButt;
    style.stroke.join = roundJoin ? sdk::kJoinRound : sdk::kJoinMiter;
    style.stroke.width = width;
    style.stroke.miterLimit = 4;
  }
  if (style.fillPaint) sdk::check(ShadeColor(style.fill, shade));
  if (style.strokePaint) sdk::check(ShadeColor(style.stroke, shade));
  sdk::check(sPathStyle->setPathStyle(art, &style));
}

void ShadeArt(sdk::ArtHandle target, sdk::ArtHandle source, const CutoutPGParams& record, OutputBudget& budget) {
  const int32_t steps = record.stepCount;
  // The shaded copies, the shifted top and the clipping path.
  budget.ReserveCopies(static_cast<int64_t>(steps > 0 ? steps : 0) + 2, source);
  sdk::check(ApplyDefaultPaint(source));
  // The shift along the light direction; every shaded copy and the top copy move by its negative,
  // away from the light.
  const Real dx = record.offset * std::cos(record.lightAngle);
  const Real dy = record.offset * std::sin(record.lightAngle);
  const sdk::ArtHandle clipGroup = NewArt(sdk::kArtGroup, sdk::kPlaceInsideOnBottom, target);
  if (steps > 0) {
    // Example: offset 4, shade 0.4 and four steps give widths 8, 6, 4, 2 and shades 0.4, 0.3, 0.2,
    // 0.1, each copy placed above the last, so the narrowest and lightest ends on top.
    const Real shadeStep = steps > 1 ? record.shade / steps : record.shade;
    const Real widthStep = 2 * record.offset / steps;
    Real width = 2 * record.offset;
    Real shade = record.shade;
    for (int32_t i = 0; i < steps; ++i) {
      const sdk::ArtHandle copy = DuplicateArt(source, sdk::kPlaceInsideOnTop, clipGroup);
      // Only the first, widest copy keeps miter joins; the later ones are round-joined.
      StrokeStep(copy, width, i > 0, false, shade);
      sdk::check(TranslateArt(copy, -dx, -dy));
      width -= widthStep;
      shade -= shadeStep;
    }
  }
  sdk::check(TranslateArt(DuplicateArt(source, sdk::kPlaceInsideOnTop, clipGroup), -dx, -dy));
  // The unshifted clipping path goes to the bottom, and setGroupClipped then makes it clip the
  // whole stack to the shape.
  StrokeStep(DuplicateArt(source, sdk::kPlaceInsideOnBottom, clipGroup), 0, false, true, -1);
  sdk::check(sGroup->setGroupClipped(clipGroup, true));
}

bool IsClipping(sdk::ArtHandle art) {
  const int16_t type = ArtTypeOf(art);
  return (type == sdk::kArtPath || type == sdk::kArtCompoundPath) && IsClippingPath(art);
}

// A group becomes a new group at the bottom of target, so each later child's result lands below
// the earlier ones'. A clip group's new group is made clipped only after all its children are in.
void Walk(sdk::ArtHandle target, sdk::ArtHandle source, const CutoutPGParams& record, OutputBudget& budget) {
  switch (ArtTypeOf(source)) {
    case sdk::kArtGroup: {
      const sdk::ArtHandle group = NewArt(sdk::kArtGroup, sdk::kPlaceInsideOnBottom, target);
      bool clipped = false;
      sdk::check(sGroup->getGroupClipped(source, &clipped));
      for (sdk::ArtHandle child = FirstChildOf(source); child != nullptr; child = NextSiblingOf(child)) {
        if (clipped && IsClipping(child)) {
          // A clip group's clipping path clips the stacks made of its art, unshaded, as it clipped the art.
          budget.ReserveCopies(1, child);
          DuplicateArt(child, sdk::kPlaceInsideOnBottom, group);
        } else {
          Walk(group, child, record, budget);
        }
      }
      if (clipped) sdk::check(sGroup->setGroupClipped(group, true));
      break;
    }
    case sdk::kArtPath:
    case sdk::kArtCompoundPath:
    case sdk::kArtLegacyText:
      ShadeArt(target, source, record, budget);
      break;
    default:
      break;
  }
}

}  // namespace

sdk::ErrorCode CutoutGenerateArt(const GenerationTarget& target, const CutoutPGParams& record) {
  return FirstHostError([&] { Walk(target.newGroup, target.source, record, target.budget); });
}

}  // namespace kaleidon
