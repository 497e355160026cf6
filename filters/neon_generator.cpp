/*
 * Builds neon art by duplicating the source into the new group. MeasureStrokes walks the source's
 * paths for the largest copy count and the widest stroke. CopiesToMake turns these into a total:
 * the stack, doubled by the shadow, plus the glow's copies. Generate reserves that total in the
 * budget before BuildGlow and BuildStack make any copy. StyleCopy restyles each copy, mixing
 * colours through NeonTone and NeonMixColor. With uniteOverlaps on, a united copy of the source
 * stands in for it.
 */
#include "filters/neon_generator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/art_access.h"
#include "core/host_call.h"
#include "filters/united_source.h"
#include "geometry/art_utilities.h"
#include "geometry/path_utilities.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

constexpr Real kThinStroke = 3;

Real Clamp01(Real value) { return std::clamp(value, 0.0, 1.0); }

// Half away from zero, as whole copies are counted; widths past 16 bits count as the widest.
int64_t RoundHalfAway(Real value) {
  // Example: 2.5 gives 3, -2.5 gives -3 and 2.4 gives 2.
  return static_cast<int64_t>(value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5));
}
int32_t WholeWidth(Real value) {
  // Clamping before rounding keeps the cast in range: a negative width counts as 0 and 7.5 counts
  // as 8.
  return static_cast<int32_t>(RoundHalfAway(std::clamp(value, 0.0, Real{std::numeric_limits<int16_t>::max()})));
}

void Move(sdk::ArtHandle art, Real dx, Real dy) { sdk::check(TranslateArt(art, dx, dy)); }

// The largest copy count and stroke width over the stroked paths of the source.
struct StrokeMeasure {
  int64_t copies = 0;
  Real widestStroke = 0;
};

void MeasureStrokes(sdk::ArtHandle art, const NeonPGParams& record, StrokeMeasure& measure) {
  const int16_t type = ArtTypeOf(art);
  if (IsContainerType(type)) {
    for (sdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child))
      MeasureStrokes(child, record, measure);
    return;
  }
  if (type != sdk::kArtPath) return;
  // A clipping path shows nothing of its own: it gets no paint and no copies.
  if (IsClippingPath(art)) return;
  // The source's paint is settled before its style is read, so the stroke tested below is the one
  // that will be duplicated.
  sdk::check(EnsureVisiblePaint(art, record.autoLineStyle != 0));
  sdk::PathStyle style;
  sdk::check(sPathStyle->getPathStyle(art, &style));
  const Real width = style.stroke.width;
  // Unstroked paths and non-finite widths leave the measure unchanged, so a source with no such
  // stroke keeps 0 copies.
  if (!style.strokePaint || !std::isfinite(width)) return;
  // Example: medium density, 2 tracks and width 6 give 2 * max(1, 6 / 2) + 1 = 7 copies. The
  // largest count over all paths wins.
  measure.copies = std::max<int64_t>(measure.copies, NeonCopiesForWidth(record.stepStyle, record.trackCount, width));
  measure.widestStroke = std::max(measure.widestStroke, width);
}

// One copy's look: its stroke `widthFactor` times as wide (0: no stroke), mixed to `tone`, darkened
// by `density` when that is >= 0; no fill.
struct CopyStyle {
  Real widthFactor;
  Real tone;
  bool reverse;
  Real density;
};

void StyleCopy(sdk::ArtHandle art, const CopyStyle& look) {
  const int16_t type = ArtTypeOf(art);
  if (IsContainerType(type)) {
    for (sdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child))
      StyleCopy(child, look);
    return;
  }
  if (type != sdk::kArtPath) return;
  sdk::PathStyle style;
  sdk::check(sPathStyle->getPathStyle(art, &style));
  // The clipping path of a clip group in the source keeps clipping its copy.
  if (style.clip) return;
  style.fillPaint = false;
  if (look.widthFactor == 0) {
    style.strokePaint = false;
  } else {
    style.stroke.width *= look.widthFactor;
    // The colour is mixed only when it would change: tone 1 keeps the stroke colour, and a
    // negative density means no darkening.
    if (look.tone < 1 || look.density >= 0) {
      sdk::FillStyle stroke{style.stroke.color, style.stroke.overprint};
      sdk::check(NeonMixColor(stroke, style.fill, look.tone, look.reverse, look.density));
      style.stroke.color = stroke.color;
      style.stroke.overprint = stroke.overprint;
    }
  }
  sdk::check(sPathStyle->setPathStyle(art, &style));
  sdk::check(ApplyPaintStyleOptional(art));
}

sdk::ArtHandle MakeCopy(sdk::ArtHandle source, sdk::ArtHandle target, CopyStyle look) {
  const sdk::ArtHandle copy = DuplicateArt(source, sdk::kPlaceInsideOnTop, target);
  // NeonTone is not clamped, so the tone is pulled into [0, 1] before mixing.
  look.tone = Clamp01(look.tone);
  StyleCopy(copy, look);
  return copy;
}

// The glow's passes: a copy at each pass whose level is below 1, from the widest, most transparent
// one up.
class GlowRamp {
 public:
  GlowRamp(const NeonPGParams& record, int64_t copies) : record_(record) {
    // Example: 7 copies with glowWidth 0.5 give reach 7, which means 7 passes, widths stepping
    // down by 1/7 from factor 2, and a position step of 1/6. A reach that rounds to 3 or less
    // gives 3 passes with step 0.5.
    const Real reach = static_cast<Real>(copies) * record.glowWidth * 2;
    passes_ = RoundHalfAway(reach) > 3 ? RoundHalfAway(reach) : 3;
    widthStep_ = 2 * record.glowWidth / static_cast<Real>(passes_);
    positionStep_ = passes_ > 3 ? 1 / static_cast<Real>(passes_ - 1) : 0.5;
    widthFactor_ = 1 + 2 * record.glowWidth;
  }
  int64_t passes() const { return passes_; }
  bool makesCopy() const { return level_ < 1; }
  Real widthFactor() const { return widthFactor_; }
  Real opacityFactor() const { return Clamp01(1 - Clamp01(level_)); }
  void next() {
    position_ = Clamp01(position_ + positionStep_);
    // Each level adds what the previous level fell short of 1. Example: with curve 0 and contrast
    // 0, NeonTone is 1 everywhere, so the level stays 1 and no glow copy is made.
    level_ = NeonTone(record_.glowToneCurve, record_.glowContrast, position_) + (1 - level_);
    widthFactor_ -= widthStep_;
  }

 private:
  const NeonPGParams& record_;
  int64_t passes_;
  Real widthStep_, positionStep_, widthFactor_;
  // level_ starts at 1, so the first and widest pass never makes a copy.
  Real level_ = 1, position_ = 0;
};

int64_t GlowCopies(const NeonPGParams& record, int64_t copies) {
  GlowRamp ramp(record, copies);
  // Counting the passes is work too: more of them than the cap admits copies are refused as copies.
  if (ramp.passes() - 1 > kMaxRegenerationOutput) throw sdk::HostError(kOutputOverflow);
  int64_t made = 0;
  // This steps the same ramp as BuildGlow, so the reserved count matches the copies BuildGlow
  // makes.
  for (int64_t i = 0; i < ramp.passes(); ++i, ramp.next()) made += ramp.makesCopy() ? 1 : 0;
  return made;
}

void BuildGlow(sdk::ArtHandle target, sdk::ArtHandle source, const NeonPGParams& record, int64_t copies) {
  GlowRamp ramp(record, copies);
  for (int64_t i = 0; i < ramp.passes(); ++i, ramp.next()) {
    if (!ramp.makesCopy()) continue;
    const sdk::ArtHandle copy = MakeCopy(source, target, {ramp.widthFactor(), 1, false, -1});
    const int16_t type = ArtTypeOf(copy);
    // Opacity is scaled only when the blend suite exists and the copy is a group or a path. The
    // factor multiplies the copy's own opacity.
    if (sBlendStyle == nullptr || (!IsContainerType(type) && type != sdk::kArtPath)) continue;
    Real opacity = 1;
    sdk::check(sBlendStyle->getOpacity(copy, &opacity));
    sdk::check(sBlendStyle->setOpacity(copy, opacity * ramp.opacityFactor()));
  }
}

void BuildStack(sdk::ArtHandle target, sdk::ArtHandle source, const NeonPGParams& record, int64_t copies,
                Real widestStroke) {
  const Real n = static_cast<Real>(copies);
  Real r = 0, dx = 0, dy = 0;
  if (record.eccentricity != 0) {
    // The offset is shared out so that copy j > 0 moves j times (dx, dy). Example: eccentricity
    // 0.5, widest stroke 8 and 4 copies move copies 1 to 3 by 1, 2 and 3.
    r = record.eccentricity * widestStroke;
    dx = r * std::cos(record.eccentricDirection);
    dy = r * std::sin(record.eccentricDirection);
    if (copies > 1) dx /= n, dy /= n;
  }
  // Widths fall from 1 to 1 / (2n - 1) and never reach 0, which would drop the stroke. Example: 3
  // copies get factors 1, 0.6 and 0.2.
  const Real widthStep = 2 / (2 * n - 1);
  const int64_t perPass = std::max<int64_t>(1, copies / record.trackCount);
  Real positionStep = copies > 1 ? record.trackCount / (n - 1) : 0;
  const bool shadowOn = record.shadowOn != 0;
  Real sx = 0, sy = 0;
  if (shadowOn && record.shadowOffset != 0) {
    sx = record.shadowOffset * std::cos(record.lightDirection);
    sy = record.shadowOffset * std::sin(record.lightDirection);
  }
  const bool reverse = record.shadowReverseTone != 0;
  Real widthFactor = 1, tone = 1, position = 0, ox = dx, oy = dy;
  for (int64_t j = 0; j < copies; ++j) {
    const bool moved = j > 0 && r != 0;
    const sdk::ArtHandle copy =
        MakeCopy(source, target, {widthFactor, tone, reverse, shadowOn ? record.shadowDensity : -1});
    // With the shadow on this is the shadow copy, moved away from the light.
    if (sx != 0 || sy != 0) Move(copy, -sx, -sy);
    if (moved) Move(copy, ox, oy);
    // With the shadow on, each step makes the shadow copy first and the plain copy over it, both
    // with the same eccentric shift.
    if (shadowOn) {
      const sdk::ArtHandle plain = MakeCopy(source, target, {widthFactor, tone, reverse, -1});
      if (moved) Move(plain, ox, oy);
    }
    if (moved) ox += dx, oy += dy;
    widthFactor -= widthStep;
    // The ramp turns back every perPass copies. Example: 2 tracks and 7 copies give perPass 3 and
    // step 1/3, so copies 0 to 6 sit at positions 0, 1/3, 2/3, 1, 2/3, 1/3, 0.
    if (j > 0 && j % perPass == 0) positionStep = -positionStep;
    position = Clamp01(position + positionStep);
    tone = NeonTone(record.toneCurve, record.contrast, position);
  }
}

// The copies of the stack and the glow; none when there is nothing to make.
int64_t CopiesToMake(sdk::ArtHandle source, const NeonPGParams& record, StrokeMeasure& measure) {
  MeasureStrokes(source, record, measure);
  if (record.stepStyle == kNeonGivenSteps) {
    // Given steps take the count from the record, whatever the strokes: 2 tracks of 4 steps give
    // 7. The count is multiplied in 64 bits.
    measure.copies = int64_t{record.trackCount} * (record.stepCount - 1) + 1;
  } else if (measure.copies == 0 || measure.widestStroke == 0) {
    return 0;
  }
  const int64_t stack = measure.copies * (record.shadowOn != 0 ? 2 : 1);
  return record.glowOn != 0 ? stack + GlowCopies(record, measure.copies) : stack;
}

void Generate(sdk::ArtHandle target, sdk::ArtHandle source, const NeonPGParams& record, OutputBudget& budget) {
  StrokeMeasure measure;
  const int64_t copies = CopiesToMake(source, record, measure);
  if (copies == 0) return;
  // Both parts are reserved before either is made, so that the cap leaves no half-built neon.
  budget.ReserveCopies(copies, source);
  // Each copy goes on top inside the target, so the glow, made first, lies under the stack.
  if (record.glowOn != 0) BuildGlow(target, source, record, measure.copies);
  BuildStack(target, source, record, measure.copies, measure.widestStroke);
}

// The process colour's darkest ink at `density`: gray and black ink d, red, green and blue 1 - d.
void SetDensity(sdk::Color& color, Real density) {
  switch (color.kind) {
    case sdk::kColorGray:
      color.c[0] = density;
      break;
    case sdk::kColorFour:
      color.c[3] = density;
      break;
    case sdk::kColorThree:
      color.c[0] = color.c[1] = color.c[2] = 1 - density;
      break;
    default:
      break;
  }
}

void MixProcess(sdk::Color& stroke, sdk::Color& fill, Real tone, bool reverse, Real density) {
  // Darkening comes before the mix, so it sets the stroke's end of the blend, or with reverse the
  // fill's end.
  if (density >= 0) SetDensity(reverse ? fill : stroke, density);
  int channels = 0;
  switch (stroke.kind) {
    case sdk::kColorGray:
      channels = 1;
      break;
    case sdk::kColorFour:
      channels = 4;
      break;
    case sdk::kColorThree:
      channels = 3;
      break;
    default:
      return;
  }
  for (int k = 0; k < channels; ++k) stroke.c[k] = tone * stroke.c[k] + (1 - tone) * fill.c[k];
  if (stroke.kind == sdk::kColorFour) stroke.c[3] = std::min(1.0, stroke.c[3]);
}

}  // namespace

int32_t NeonCopiesForWidth(int32_t stepStyle, int32_t trackCount, Real width) {
  // A track count below 1 counts as 1. Example: high density, 3 tracks and width 10 give 3 *
  // max(1, 20 / 3) + 1 = 19, while a thin stroke gives 16.
  const int32_t t = std::max(1, trackCount);
  const bool thin = width < kThinStroke;
  switch (stepStyle) {
    case kNeonHighDensity:
      return thin ? 5 * t + 1 : t * std::max(1, 2 * WholeWidth(width) / t) + 1;
    case kNeonMediumDensity:
      return thin ? t + 1 : t * std::max(1, WholeWidth(width) / t) + 1;
    case kNeonLowDensity:
      return thin ? t + 1 : t * std::max(1, WholeWidth(width / 2) / t) + 1;
    default:
      return 0;
  }
}

Real NeonTone(Real curve, Real contrast, Real position) {
  const Real p = position;
  const Real linear = 1 - p * contrast;
  // Every curve runs from tone 1 at position 0 to 1 - contrast at position 1; the curve only bends
  // the way between them. Example: contrast 1 at position 0.5 gives 0.5 for curve 0, about 0.87
  // for curve -1 and about 0.13 for curve 1.
  if (curve < 0) return (curve + 1) * linear - (std::sqrt(1 - p * p) * contrast + 1 - contrast) * curve;
  if (curve > 0) return (1 - std::sqrt(1 - (p - 1) * (p - 1)) * contrast) * curve + (1 - curve) * linear;
  return linear;
}

sdk::ErrorCode NeonMixColor(sdk::FillStyle& stroke, sdk::FillStyle& fill, Real tone, bool reverse, Real density) {
  if (stroke.color.kind != fill.color.kind) return sdk::kNoError;
  stroke.overprint = false;
  if (stroke.color.kind == sdk::kColorCustom) {
    sdk::Color strokeProcess, fillProcess;
    if (const sdk::ErrorCode error =
            sCustomColor->customColorToProcess(stroke.color.object, stroke.color.tint, &strokeProcess))
      return error;
    if (const sdk::ErrorCode error =
            sCustomColor->customColorToProcess(fill.color.object, fill.color.tint, &fillProcess))
      return error;
    stroke.color = strokeProcess;
    fill.color = fillProcess;
    // The converted colours stay in place even when their kinds then differ and no mix follows.
    if (strokeProcess.kind != fillProcess.kind) return sdk::kNoError;
  }
  MixProcess(stroke.color, fill.color, tone, reverse, density);
  return sdk::kNoError;
}

sdk::ErrorCode NeonGenerateArt(const GenerationTarget& target, const NeonPGParams& record) {
  return FirstHostError([&] {
    if (record.uniteOverlaps == 0) {
      Generate(target.newGroup, target.source, record, target.budget);
      return;
    }
    // The union, in a group of its own, stands in for the source and goes at the end.
    const sdk::ArtHandle united = NewArt(sdk::kArtGroup, sdk::kPlaceInsideOnTop, target.newGroup);
    // The union is only a source for copies, and it is disposed of when this block ends, after
    // Generate has copied it.
    const DisposeOnExit disposal(united);
    // The union is counted with the same CopiesToMake that the generation uses.
    UniteCopyInto(united, target.source, target.budget, [&](sdk::ArtHandle styled) {
      StrokeMeasure measure;
      return CopiesToMake(styled, record, measure);
    });
    Generate(target.newGroup, united, record, target.budget);
  });
}

}  // namespace kaleidon
