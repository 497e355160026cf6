/*
 * Small path and paint helpers built on the host suites. A curve can be split at a parameter to
 * insert an anchor, or sampled to find a parameter whose point lies in a rectangle. Colours are
 * shaded by a signed factor with a rule per colour kind, custom colours first becoming process
 * colours. Paint helpers read a path's style, make its fill and stroke usable or default, write
 * the style back and refresh the paint through a suite that may have to be acquired for the call.
 * Art moves by translating every leaf under its containers.
 */
#include "geometry/path_utilities.h"

#include <algorithm>
#include <cmath>

#include "geometry/art_utilities.h"
#include "suites/host_suites.h"

namespace kaleidon {

// Inserts an anchor on the curve that ends at segment i and starts at i-1, or at n-1 for a closed
// path's closing curve when i is 0. The array must have room for n+1 segments. A straight curve,
// with both handles at their anchors, gets the hit point with retracted handles. Otherwise a de
// Casteljau split at t applies: anchors (0,0) and (10,0), out (0,10), in (10,10), t 0.5 give q1
// (0,5), e (5,10), r2 (10,5), in (2.5,7.5), out (7.5,7.5) and anchor (5,7.5).
sdk::ErrorCode InsertAnchorInSegments(PathSegment* segments, int32_t n, bool closed, int32_t i,
                                      RealPoint hit, Real t) {
  const bool closingCurve = closed && i == 0;
  // Rejects fewer than two segments, i past the end, and i 0 on an open path, which has no curve
  // ending there.
  if (n < 2 || i >= n || (i < 1 && !closingCurve)) return sdk::kBadParameter;
  const int32_t startIndex = closingCurve ? n - 1 : i - 1, endIndex = i;
  PathSegment a = segments[startIndex], b = segments[endIndex];
  PathSegment inserted{hit, hit, hit, false};
  if (!sRealMath->pointsEqual(a.out, a.p) || !sRealMath->pointsEqual(b.in, b.p)) {
    const Real u = 1 - t;
    auto mix = [&](RealPoint p, RealPoint q) { return RealPoint{u * p.h + t * q.h, u * p.v + t * q.v}; };
    const RealPoint q1 = mix(a.p, a.out), e = mix(a.out, b.in), r2 = mix(b.in, b.p);
    inserted.in = mix(q1, e);
    inserted.out = mix(e, r2);
    inserted.p = mix(inserted.in, inserted.out);
    a.out = q1;
    b.in = r2;
  }
  // The closing curve's new anchor goes after the last segment, so nothing has to shift.
  if (closingCurve) {
    segments[n - 1] = a;
    segments[n] = inserted;
    segments[0] = b;
  } else {
    // Segments i..n-1 move up one slot to open slot i.
    std::copy_backward(segments + i + 1, segments + n, segments + n + 1);
    segments[i - 1] = a;
    segments[i] = inserted;
    segments[i + 1] = b;
  }
  return sdk::kNoError;
}

namespace {

// No point of a Bezier curve lies outside its control points' box; the margin covers rounding in
// the evaluation.
bool ControlBoxMisses(const sdk::RealBezier& c, const sdk::RealRect& r) {
  // The vertical axis runs upward here: top is the largest v, so a rectangle counts as missed when
  // the box lies wholly above top or below bottom.
  const Real left = std::min({c.p0.h, c.p1.h, c.p2.h, c.p3.h});
  const Real right = std::max({c.p0.h, c.p1.h, c.p2.h, c.p3.h});
  const Real bottom = std::min({c.p0.v, c.p1.v, c.p2.v, c.p3.v});
  const Real top = std::max({c.p0.v, c.p1.v, c.p2.v, c.p3.v});
  const Real margin = 1e-9 * std::max({std::fabs(left), std::fabs(right), std::fabs(bottom),
                                       std::fabs(top), 1.0});
  return right + margin < r.left || left - margin > r.right || top + margin < r.bottom ||
         bottom - margin > r.top;
}

}  // namespace

// Answers 1 with a parameter in t, or 0. The step is one over the curve's length, clamped to
// 0.001..1: a length of 250 gives 0.004 and 251 samples. The forward scan finds the first
// parameter inside and the backward scan the last. t is their midpoint, or whichever one was
// found.
int FindCurveParameterInRect(const sdk::RealBezier& curve, const sdk::RealRect& rect, Real* t) {
  if (ControlBoxMisses(curve, rect)) return 0;
  const sdk::RealBezierSuite& bezier = *sRealBezier;
  // A step beyond the whole curve (a length below 1) scans the two ends only.
  const Real step = std::min(1.0, std::max(0.001, 1 / bezier.bezierLength(curve, 0.1)));
  auto inside = [&](Real s) { return sRealMath->pointInRect(bezier.bezierPointAt(curve, s), rect); };
  Real first = -1, last = -1;
  for (int k = 0; k * step <= 1; ++k)
    if (inside(k * step)) {
      first = k * step;
      break;
    }
  for (int k = 0; 1 - k * step >= 0; ++k)
    if (inside(1 - k * step)) {
      last = 1 - k * step;
      break;
    }
  if (first < 0 && last < 0) return 0;
  *t = first < 0 ? last : last < 0 ? first : (first + last) * 0.5;
  return 1;
}

// A positive f darkens and adds f: value 0.4 with f 0.25 gives 0.5 + 0.25 = 0.75. A negative f
// only scales: 0.4 with f -0.25 gives 0.3. Results are capped at 1.
Real ShadeBlackInk(Real value, Real f) {
  return std::min(1.0, value * (1 + f) + (f > 0 ? f : 0));
}

// Cyan, magenta and yellow are scaled by 1+f; black follows the black-ink rule.
void ShadeProcessColor(double cmyk[4], Real f) {
  for (int k = 0; k < 3; ++k) cmyk[k] = std::min(1.0, cmyk[k] * (1 + f));
  cmyk[3] = ShadeBlackInk(cmyk[3], f);
}

void ShadeRGBColor(double rgb[3], Real f) {
  // This runs the other way from ink. A positive f scales toward 0, and a negative f scales up and
  // adds -f: 0.5 with f -0.2 gives 0.6 + 0.2 = 0.8, capped at 1.
  for (int k = 0; k < 3; ++k) rgb[k] = std::min(1.0, rgb[k] * (1 - f) + (f < 0 ? -f : 0));
}

sdk::ErrorCode TranslateArt(sdk::ArtHandle art, Real dx, Real dy) {
  int16_t type = 0;
  if (const sdk::ErrorCode error = sArt->getArtType(art, &type)) return error;
  // Containers are walked child by child and only leaves are transformed, each by the same
  // translation.
  if (IsContainerType(type)) {
    sdk::ArtHandle child = nullptr;
    sdk::ErrorCode error = sArt->getArtFirstChild(art, &child);
    while (error == sdk::kNoError && child != nullptr) {
      error = TranslateArt(child, dx, dy);
      if (error == sdk::kNoError) error = sArt->getArtSibling(child, &child);
    }
    return error;
  }
  const sdk::RealMatrix move = sRealMath->matrixTranslate(dx, dy);
  return sTransformArt->transformArt(art, &move, 1.0, sdk::kTransformObjects);
}

namespace {

bool IsSimpleKind(int16_t kind) {
  return kind == sdk::kColorGray || kind == sdk::kColorFour || kind == sdk::kColorCustom || kind == sdk::kColorThree;
}

// A painted fill or stroke of a pattern, a gradient or no colour shows nothing usable.
bool IsUsablePaint(bool painted, const sdk::Color& color) {
  return painted && color.kind != sdk::kColorPattern && color.kind != sdk::kColorGradient &&
         color.kind != sdk::kColorNone;
}

// The white (or black) of a colour's kind; for a kind that is not simple only the kind is kept.
sdk::Color Extreme(const sdk::Color& of, bool black) {
  sdk::Color color;
  color.kind = of.kind;
  switch (of.kind) {
    case sdk::kColorGray:
      color.c[0] = black ? 1 : 0;
      break;
    case sdk::kColorFour:
      color.c[3] = black ? 1 : 0;
      break;
    case sdk::kColorThree:
      color.c[0] = color.c[1] = color.c[2] = black ? 0 : 1;
      break;
    case sdk::kColorCustom:
      color.object = of.object;
      color.tint = black ? 0 : 1;
      break;
    default:
      break;
  }
  return color;
}

// The document's colour model as a colour kind: gray, three-colour, or four-colour for any other
// model and when the host cannot tell.
sdk::Color DocumentKind() {
  int16_t model = sdk::kDocumentFour;
  if (sDocument->getDocumentColorModel(&model) != sdk::kNoError) model = sdk::kDocumentFour;
  sdk::Color color;
  color.kind = model == sdk::kDocumentGray ? sdk::kColorGray
               : model == sdk::kDocumentThree ? sdk::kColorThree
                                              : sdk::kColorFour;
  return color;
}

constexpr Real kDefaultStrokeWidth = 10;

}  // namespace

// Both fill and stroke usable and simple: nothing changes. A simple fill alone: the stroke takes
// the fill colour and the fill turns white. Another usable fill alone: a black stroke 10 wide. A
// stroke alone: a white fill of its kind. Every other case, including a usable non-simple colour
// beside another usable paint, gets a white fill and a black 10-wide stroke of the document's
// kind.
sdk::ErrorCode EnsureVisiblePaint(sdk::ArtHandle path, bool round) {
  sdk::PathStyle style;
  if (const sdk::ErrorCode error = sPathStyle->getPathStyle(path, &style)) return error;
  const bool fill = IsUsablePaint(style.fillPaint, style.fill.color);
  const bool stroke = IsUsablePaint(style.strokePaint, style.stroke.color);
  const bool simpleFill = fill && IsSimpleKind(style.fill.color.kind);
  const bool simpleStroke = stroke && IsSimpleKind(style.stroke.color.kind);
  bool changed = true;
  if (simpleFill && simpleStroke) {
    changed = false;
  } else if (fill && !stroke) {
    style.strokePaint = true;
    if (simpleFill) {
      style.stroke.color = style.fill.color;
      style.fill.color = Extreme(style.fill.color, false);
    } else {
      style.stroke.color = Extreme(style.fill.color, true);
      style.stroke.width = kDefaultStrokeWidth;
    }
  } else if (!fill && stroke) {
    style.fillPaint = true;
    style.fill.color = Extreme(style.stroke.color, false);
  } else {
    const sdk::Color model = DocumentKind();
    style.fillPaint = style.strokePaint = true;
    style.fill.color = Extreme(model, false);
    style.stroke.color = Extreme(model, true);
    style.stroke.width = kDefaultStrokeWidth;
  }
  if (round) {
    style.stroke.cap = sdk::kCapRound;
    style.stroke.join = sdk::kJoinRound;
  }
  // round always writes, since caps and joins change even when the colours do not.
  if (!changed && !round) return sdk::kNoError;
  if (const sdk::ErrorCode error = sPathStyle->setPathStyle(path, &style)) return error;
  return style.strokePaint ? ApplyPaintStyleOptional(path) : sdk::kNoError;
}

sdk::ErrorCode ApplyPaintStyleOptional(sdk::ArtHandle art) {
  // Without a cached suite, the suite is acquired for this one call and released afterwards.
  if (sPaintStyle != nullptr) return sPaintStyle->refreshArtPaint(art, 0);
  const void* table = nullptr;
  using Suite = sdk::PaintStyleSuite;
  if (const sdk::ErrorCode error = sBasic->acquireSuite(Suite::kName, Suite::kVersion, &table)) return error;
  const sdk::ErrorCode result = static_cast<const Suite*>(table)->refreshArtPaint(art, 0);
  sBasic->releaseSuite(Suite::kName, Suite::kVersion);
  return result;
}

sdk::ErrorCode UniteWithPathfinder(sdk::ArtHandle group) {
  // Answers 0 whether or not the suite is present; the group is united in place with precision 10.
  if (sPathfinder == nullptr) return sdk::kNoError;
  sdk::PathfinderOptions options;
  options.precision = 10.0;
  sdk::ArtHandle input[] = {group};
  sPathfinder->unite(&options, input, 1);
  return sdk::kNoError;
}

sdk::ErrorCode ShadeColor(sdk::Color& color, bool& overprint, Real f) {
  // A custom colour is replaced by its process equivalent, so it is shaded as process ink and
  // stays process.
  if (color.kind == sdk::kColorCustom) {
    sdk::Color process;
    if (const sdk::ErrorCode error = sCustomColor->customColorToProcess(color.object, color.tint, &process))
      return error;
    color = process;
  }
  switch (color.kind) {
    case sdk::kColorGray:
      color.c[0] = ShadeBlackInk(color.c[0], f);
      break;
    case sdk::kColorFour:
      ShadeProcessColor(color.c, f);
      break;
    case sdk::kColorThree:
      ShadeRGBColor(color.c, f);
      break;
    default:
      break;
  }
  // Overprint is cleared for every kind, shaded or not.
  overprint = false;
  return sdk::kNoError;
}

sdk::ErrorCode ApplyDefaultPaint(sdk::ArtHandle path) {
  sdk::PathStyle style;
  if (const sdk::ErrorCode error = sPathStyle->getPathStyle(path, &style)) return error;
  // The stroke is always turned off; a painted fill keeps its colour, an unpainted one gets the
  // document kind's white.
  style.strokePaint = false;
  if (!style.fillPaint) {
    style.fillPaint = true;
    style.fill.color = Extreme(DocumentKind(), false);
  }
  return sPathStyle->setPathStyle(path, &style);
}

}  // namespace kaleidon
