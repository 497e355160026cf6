// Path and colour helpers shared by several features: anchor insertion, finding where a curve
// crosses a rectangle, colour shading, moving art and giving paths a visible paint.
#pragma once

#include <cstdint>

#include "geometry/path_segment.h"
#include "platform/sdk/suites/path_style.h"
#include "platform/sdk/suites/real_bezier.h"
#include "platform/sdk/types.h"

namespace kaleidon {

// Puts a new anchor on the curve that ends at anchor i of a path's segments, keeping the curve's
// shape: de Casteljau at t, or the hit point with both handles on it for a straight curve. The
// curve of i = 0 is a closed path's closing curve, whose new anchor goes to index n; otherwise the
// new anchor takes index i and the later segments move up by one. `segments` holds n + 1 slots.
// kBadParameter (nothing changed) for an anchor index that ends no curve of the path.
sdk::ErrorCode InsertAnchorInSegments(PathSegment* segments, int32_t n, bool closed, int32_t i,
                                      RealPoint hit, Real t);

// The middle parameter of the part of `curve` inside `rect`: scans forward and backward in steps
// of max(0.001, 1 / length) for the first and the last curve point inside. Returns 1 with `t` set,
// or 0 when no scanned point lies inside.
int FindCurveParameterInRect(const sdk::RealBezier& curve, const sdk::RealRect& rect, Real* t);

// Shading by a factor f: a positive f darkens, a negative f lightens; values are capped at 1 and
// not below. Four-colour values are cyan, magenta, yellow, black; three-colour red, green, blue.
void ShadeProcessColor(double cmyk[4], Real f);
void ShadeRGBColor(double rgb[3], Real f);
// The rule of a black ink (a four-colour black or a gray): v (1 + f), plus f when darkening.
Real ShadeBlackInk(Real value, Real f);

// Moves the art by (dx, dy) points; groups and compound paths move each of their children, and
// the first host error stops the move.
sdk::ErrorCode TranslateArt(sdk::ArtHandle art, Real dx, Real dy);

// Makes sure a path shows with a painted fill and stroke of simple colour kinds (gray, four-colour,
// custom, three-colour): a missing stroke takes the fill's colour (the fill turning white), a
// missing fill becomes the white of the stroke's kind, and where neither is usable the path gets
// a white fill and a black stroke of width 10 in the document's colour model. With `round` the
// stroke also gets round caps and joins.
sdk::ErrorCode EnsureVisiblePaint(sdk::ArtHandle path, bool round);

// Asks the host's paint-style suite to bring the art's appearance up to date after its stroke was
// given; the suite is acquired for the call when the plug-in does not hold it.
sdk::ErrorCode ApplyPaintStyleOptional(sdk::ArtHandle art);

// Unites the areas of the paths inside `group` with the host's pathfinder, the group being its only
// input. Always 0: the caller goes on with whatever the host made of it.
sdk::ErrorCode UniteWithPathfinder(sdk::ArtHandle group);

// Shades the colour of a fill or stroke style by f as its kind asks (a gray by the black-ink rule,
// four-colour and three-colour by ShadeProcessColor and ShadeRGBColor, a custom colour turned into
// its process colour first; other kinds unchanged) and clears its overprint flag. The error of the
// custom-colour conversion is returned with the style unchanged.
sdk::ErrorCode ShadeColor(sdk::Color& color, bool& overprint, Real f);
template <class FillOrStrokeStyle>
sdk::ErrorCode ShadeColor(FillOrStrokeStyle& style, Real f) {
  return ShadeColor(style.color, style.overprint, f);
}

// Leaves a path unstroked and, when it has no painted fill, fills it with the white of the
// document's colour model.
sdk::ErrorCode ApplyDefaultPaint(sdk::ArtHandle path);

}  // namespace kaleidon
