/*
 * Steps one path of a repeated copy. MapSegments maps every segment point through the copy's
 * matrix; the symbol path first displaces each segment by a smoothed random distortion. The path's
 * opacity is then scaled, and gradient and pattern paint are transformed to follow the path. A
 * colour stage dispatches each painted side on its colour kind to a gray, four-colour or RGB
 * kernel, or steps a gradient stop by stop into a new gradient through StepGradient. Symbol path
 * kernels add per-instance offsets and converge toward a fade colour; trail kernels move from a
 * start density toward a goal colour at a target density.
 */
#include "filters/stepped_paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "suites/host_suites.h"

namespace kaleidon {
namespace {

// Selects which half of a PathStyle a kernel works on; ColorOf and PaintOf return references into
// the style, so writes through them change the caller's style in place.
enum class Side { kFill, kStroke };

sdk::Color& ColorOf(sdk::PathStyle& style, Side side) {
  return side == Side::kFill ? style.fill.color : style.stroke.color;
}
bool& PaintOf(sdk::PathStyle& style, Side side) { return side == Side::kFill ? style.fillPaint : style.strokePaint; }

// Channels the kernels loop over for a kind; any other kind gives 0, so a kernel's channel loop
// leaves such a colour untouched.
int ComponentCount(int16_t kind) {
  switch (kind) {
    case sdk::kColorGray: return 1;
    case sdk::kColorFour: return 4;
    case sdk::kColorThree: return 3;
    default: return 0;
  }
}

// Builds a colour of `kind` from up to four channels, the unused ones 0; e.g. Process(kColorFour,
// 0, 0, 0, g) is a gray g as four-colour ink. Only the kind and the channels are set.
sdk::Color Process(int16_t kind, double c0, double c1 = 0, double c2 = 0, double c3 = 0) {
  sdk::Color color;
  color.kind = kind;
  color.c[0] = c0, color.c[1] = c1, color.c[2] = c2, color.c[3] = c3;
  return color;
}

// Turns a stored HostColor into an SDK colour. Its 32-bit kind is clamped into -1..kColorNone, so
// a stored kind above kColorNone reads as kColorNone. The channels are copied as they are.
sdk::Color FromRecord(const HostColor& color) {
  sdk::Color out;
  out.kind = static_cast<int16_t>(std::clamp<int32_t>(color.kind, -1, sdk::kColorNone));
  std::copy(std::begin(color.c), std::end(color.c), out.c);
  return out;
}

// A fraction of a record, or `fallback` where a damaged record holds no number.
double Fraction(double value, double fallback) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : fallback; }

// A channel brought into 0..1; a computation that came to no number keeps the channel as it was.
double Channel(double value, double was) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : was; }

// Absolute tolerance of 1e-4, used to recognise a step matrix that is a half turn of the copy's
// scale.
bool NearlyEqual(double a, double b) { return std::fabs(a - b) <= 1e-4; }

// Maps every segment of the path through `matrix`, after `move` has had each one.
template <class Move>
sdk::ErrorCode MapSegments(sdk::ArtHandle path, const sdk::RealMatrix& matrix, Move&& move) {
  int32_t count = 0;
  if (sdk::ErrorCode error = sPath->getPathSegmentCount(path, &count)) return error;
  // A zero or negative count leaves the path as it is, with nothing written back.
  if (count <= 0) return sdk::kNoError;
  std::vector<sdk::PathSegment> segments(static_cast<std::size_t>(count));
  if (sdk::ErrorCode error = sPath->getPathSegments(path, 0, count, segments.data())) return error;
  // Affine map in the host's (a, b, c, d, tx, ty) order: h' = a·h + c·v + tx, v' = b·h + d·v + ty.
  // The point is copied first because both outputs read both inputs. E.g. a = d = -1, b = c = 0,
  // tx = 10, ty = 0 maps (2, 3) to (8, -3).
  auto map = [&](sdk::RealPoint& p) {
    const sdk::RealPoint q = p;
    p = {matrix.a * q.h + matrix.c * q.v + matrix.tx, matrix.b * q.h + matrix.d * q.v + matrix.ty};
  };
  for (sdk::PathSegment& s : segments) {
    // `move` runs first, so its displacement is in the path's own coordinates and is then scaled
    // and turned together with the anchor and both handles.
    move(s);
    map(s.p);
    map(s.in);
    map(s.out);
  }
  // All segments go back in one call, and only after every one was mapped.
  return sPath->setPathSegments(path, 0, count, segments.data());
}

sdk::ErrorCode ScaleOpacity(sdk::ArtHandle path, double factor) {
  // A factor with no number leaves the opacity as it is. Otherwise the current opacity is
  // multiplied, so the factor compounds with whatever opacity the path already had.
  if (!std::isfinite(factor)) return sdk::kNoError;
  double opacity = 1;
  if (sdk::ErrorCode error = sBlendStyle->getOpacity(path, &opacity)) return error;
  return sBlendStyle->setOpacity(path, opacity * factor);
}

// True when either side paints with a gradient, which decides whether the gradient paint is
// transformed separately.
bool IsGradient(const sdk::PathStyle& style) {
  return style.fill.color.kind == sdk::kColorGradient || style.stroke.color.kind == sdk::kColorGradient;
}
bool IsPattern(const sdk::PathStyle& style) {
  return style.fill.color.kind == sdk::kColorPattern || style.stroke.color.kind == sdk::kColorPattern;
}

// Flag sets for transformArt that carry gradient paint or pattern paint along; the segments
// themselves were already mapped by MapSegments.
constexpr int32_t kGradientPaintOnly = sdk::kTransformChildren | sdk::kTransformGradients;          // 1026
constexpr int32_t kPatternPaintOnly = sdk::kTransformFillPatterns | sdk::kTransformStrokePatterns;  // 12

// Carries a pattern along (a failure is passed over: the pattern then stays where it was) and
// reads the style again. Answers whether there was a pattern.
sdk::ErrorCode CarryPattern(sdk::ArtHandle path, const sdk::RealMatrix& matrix, sdk::PathStyle& style, bool& carried) {
  carried = IsPattern(style);
  if (!carried) return sdk::kNoError;
  sTransformArt->transformArt(path, &matrix, 1.0, kPatternPaintOnly);
  // The style is read back because the colour stage ends by writing this style. Writing the copy
  // read before the transform would put the old pattern placement back.
  return sPathStyle->getPathStyle(path, &style);
}

// Makes a new gradient like `paint`'s, whose every stop colour `stepStop` has stepped, and paints
// with it; the rest of the paint (origin, angle, length, matrix, highlight) stays. On an error the
// new gradient goes again and the paint is left as it was.
template <class StepStop>
sdk::ErrorCode StepGradient(sdk::Color& paint, StepStop&& stepStop) {
  // The source gradient is only read; other paths painting with it keep it unchanged.
  const sdk::GradientHandle source = paint.object;
  int16_t type = 0;
  if (sdk::ErrorCode error = sGradient->getGradientType(source, &type)) return error;
  // Each name buffer holds 512 characters; the source's name only seeds the new gradient's derived
  // name.
  char name[512];
  if (sdk::ErrorCode error = sGradient->getGradientName(source, name, sizeof name)) return error;
  sdk::GradientHandle made = nullptr;
  // From here `made` is a gradient of the document. Any failure in `build` deletes it again before
  // the error is answered.
  if (sdk::ErrorCode error = sGradient->newGradient(&made)) return error;
  auto build = [&]() -> sdk::ErrorCode {
    int16_t initial = 0;
    // A new gradient may already hold stops. The first `initial` of them are overwritten and the
    // rest are inserted after them; e.g. with 2 initial and 3 source stops, stops 0 and 1 are set
    // and stop 2 is inserted.
    if (sdk::ErrorCode error = sGradient->countGradientStops(made, &initial)) return error;
    if (sdk::ErrorCode error = sGradient->setGradientType(made, type)) return error;
    char derived[512];
    if (sdk::ErrorCode error = sGradient->newGradientName(name, derived, sizeof derived)) return error;
    if (sdk::ErrorCode error = sGradient->setGradientName(made, derived)) return error;
    int16_t count = 0;
    if (sdk::ErrorCode error = sGradient->countGradientStops(source, &count)) return error;
    for (int16_t i = 0; i < count; ++i) {
      sdk::GradientStop stop;
      if (sdk::ErrorCode error = sGradient->getNthGradientStop(source, i, &stop)) return error;
      // Only the copied stop's colour is stepped; its other settings come from the source as read.
      if (sdk::ErrorCode error = stepStop(stop.color)) return error;
      const sdk::ErrorCode error =
          i < initial ? sGradient->setNthGradientStop(made, i, &stop) : sGradient->insertGradientStop(made, i, &stop);
      if (error) return error;
    }
    return sdk::kNoError;
  };
  if (sdk::ErrorCode error = build()) {
    sGradient->deleteGradient(made);
    return error;
  }
  // Only the handle in the paint record changes; the caller writes the style back to paint with
  // it.
  paint.object = made;
  return sdk::kNoError;
}

// ---- Symbol path

// The gray, four-colour and RGB kernels: the colour with this side's offsets, converging toward
// the fade colour by 1 - fade ratio when the fade goes to a colour.
sdk::ErrorCode MetaBrushStepColor(sdk::PathStyle& style, const MetaBrushStep& step, Side side, const double* offsets) {
  const MetaBrushPGParams& p = step.params;
  sdk::Color& color = ColorOf(style, side);
  const bool converges = p.fadeMode != 0 && p.fadeToColor != 0;
  // A fade to a colour of another kind leaves this side wholly unchanged, offsets included.
  if (converges && p.fadeColor.kind != color.kind) return sdk::kNoError;
  // An unpainted side is never stepped.
  if (!PaintOf(style, side)) return sdk::kNoError;
  const bool vary = side == Side::kFill ? p.varyFill != 0 : p.varyStroke != 0;
  // A ratio with no number counts as 1, which means no convergence.
  const double ratio = Fraction(step.state.fadeRatio, 1);
  for (int k = 0; k < ComponentCount(color.kind); ++k) {
    // The offset applies only when this side varies; an offset with no number adds nothing.
    double v = color.c[k] + (vary && std::isfinite(offsets[k]) ? offsets[k] : 0);
    // Moves v by (1 - ratio) of the way to the fade colour: ratio 1 keeps v, ratio 0 lands on the
    // fade colour. E.g. v 0.2, fade 1.0 and ratio 0.75 give 0.2 + 0.25·0.8 = 0.4.
    if (converges) v += (1 - ratio) * (p.fadeColor.c[k] - v);
    color.c[k] = Channel(v, color.c[k]);
  }
  return sdk::kNoError;
}

// Declared ahead because the side dispatch and the gradient stepping call each other, once for
// each stop.
sdk::ErrorCode MetaBrushStepGradient(sdk::PathStyle& style, const MetaBrushStep& step, Side side);

// The colour-stage dispatch on one side's colour kind (also each gradient stop's).
sdk::ErrorCode MetaBrushStepSide(sdk::PathStyle& style, const MetaBrushStep& step, Side side, bool gradients) {
  sdk::Color& color = ColorOf(style, side);
  const bool fill = side == Side::kFill;
  auto four = [&] { return fill ? MetaBrushStepFillFourColor(style, step) : MetaBrushStepStrokeFourColor(style, step); };
  auto rgb = [&] { return fill ? MetaBrushStepFillRGB(style, step) : MetaBrushStepStrokeRGB(style, step); };
  switch (color.kind) {
    // A gray paint stays gray against a gray fade colour. Against an RGB fade colour it becomes
    // RGB with every channel 1 - g (g 0.3 gives 0.7, 0.7, 0.7). Otherwise ResolveStepColor makes
    // it four-colour (0, 0, 0, g).
    case sdk::kColorGray:
      if (step.params.fadeColor.kind == kColorGray)
        return fill ? MetaBrushStepFillGray(style, step) : MetaBrushStepStrokeGray(style, step);
      if (step.params.fadeColor.kind == kColorThreeColor) {
        const double g = color.c[0];
        color = Process(sdk::kColorThree, 1 - g, 1 - g, 1 - g);
        return rgb();
      }
      if (sdk::ErrorCode error = ResolveStepColor(color)) return error;
      return four();
    case sdk::kColorFour:
      return four();
    case sdk::kColorCustom:
      // A colour that cannot be converted is left as it is, unreported.
      if (ResolveStepColor(color) != sdk::kNoError) return sdk::kNoError;
      // The resolved process colour goes to the four-colour kernel when it is four-colour,
      // otherwise to the RGB kernel.
      return color.kind == sdk::kColorFour ? four() : rgb();
    case sdk::kColorGradient:
      // `gradients` is false while stepping a gradient's stops, so a stop never starts a nested
      // gradient step.
      return gradients ? MetaBrushStepGradient(style, step, side) : sdk::kNoError;
    case sdk::kColorThree:
      return rgb();
    default:
      return sdk::kNoError;
  }
}

sdk::ErrorCode MetaBrushStepGradient(sdk::PathStyle& style, const MetaBrushStep& step, Side side) {
  return StepGradient(ColorOf(style, side), [&](sdk::Color& stopColor) {
    // Each stop is stepped on a copy of the style whose side colour is the stop, so the kernels'
    // paint and kind checks see the stop. The real style changes only by the new gradient handle.
    sdk::PathStyle work = style;
    ColorOf(work, side) = stopColor;
    if (sdk::ErrorCode error = MetaBrushStepSide(work, step, side, false)) return error;
    stopColor = ColorOf(work, side);
    return sdk::kNoError;
  });
}

sdk::ErrorCode MetaBrushColorStage(sdk::ArtHandle path, sdk::PathStyle& style, const MetaBrushStep& step) {
  const MetaBrushPGParams& p = step.params;
  // No fade, no variation and no stroke scaling: the style is not even written back.
  if (p.fadeMode == 0 && !p.varyFill && !p.varyStroke && !p.scaleStrokes) return sdk::kNoError;
  // Colours step only when fading to a colour or varying a side; a fade that is not to a colour,
  // or stroke scaling alone, skips this block.
  if (p.fadeToColor || p.varyFill || p.varyStroke) {
    if (style.fillPaint && (p.varyFill || p.fadeMode != 0))
      if (sdk::ErrorCode error = MetaBrushStepSide(style, step, Side::kFill, true)) return error;
    // With no stroke paint the style is written at once, which also skips the stroke scaling
    // below.
    if (!style.strokePaint) return sPathStyle->setPathStyle(path, &style);
    if (p.varyStroke || p.fadeMode != 0)
      if (sdk::ErrorCode error = MetaBrushStepSide(style, step, Side::kStroke, true)) return error;
  }
  // The stroke width follows the magnitude of the instance's horizontal scale, e.g. width 2 at
  // scaleH -1.5 becomes 3. A scale with no number leaves the width as it is.
  if (style.strokePaint && p.scaleStrokes && std::isfinite(step.state.scaleH))
    style.stroke.width *= std::fabs(step.state.scaleH);
  return sPathStyle->setPathStyle(path, &style);
}

// The smoothed random displacement factor of one direction; `memory` carries it between segments.
double Distortion(double weight, double& memory) {
  // The number is drawn before the weight checks, so every call advances the random sequence by
  // one whatever the weight.
  const double r = 2 * sRandom->randomReal() - 1;
  // A weight of 0, or one with no number, gives no displacement and leaves the memory as it was.
  if (!(weight > 0)) return 0;
  if (weight >= 1) return r;
  // Exponential smoothing, e.g. weight 0.25, memory 0.4 and r -0.8 give 0.75·0.4 + 0.25·(-0.8) =
  // 0.1.
  memory = (1 - weight) * memory + weight * r;
  return memory;
}

// ---- Trail

// Dilution of a channel to a density: ink is multiplied, light moves toward white.
double Dilute(double x, double density, bool light) { return light ? x + (1 - x) * (1 - density) : x * density; }

// A colour with no paint in it: RGB white (1, 1, 1), otherwise gray 0 or four-colour all 0, which
// is no ink. Any kind but RGB and gray gives four-colour.
sdk::Color WhiteOf(int16_t kind) {
  if (kind == sdk::kColorThree) return Process(sdk::kColorThree, 1, 1, 1);
  return Process(kind == sdk::kColorGray ? sdk::kColorGray : sdk::kColorFour, 0);
}

// The gray, four-colour and RGB kernels: from the colour at start density toward the target by
// the step ratio.
sdk::ErrorCode TrailStepColor(sdk::PathStyle& style, const TrailStep& step, Side side, int16_t kind) {
  const TrailPGParams& p = step.params;
  const bool fill = side == Side::kFill;
  const int32_t mode = fill ? p.fillTargetMode : p.strokeTargetMode;
  sdk::Color& color = ColorOf(style, side);
  // Mode 3 takes this side's paint away and leaves a blank colour of the kernel's kind.
  if (mode == 3) {
    PaintOf(style, side) = false;
    color = WhiteOf(kind);
    return sdk::kNoError;
  }
  // The target comes from the record that TrailColorStage already normalised for this path's paint
  // models.
  sdk::Color target = FromRecord(fill ? p.fillTargetColor : p.strokeTargetColor);
  // The four-colour kernel first resolves gray and custom paint. A custom colour whose process
  // colour is RGB returns here unstepped, and TrailStepSide hands it to the RGB kernel.
  if (kind == sdk::kColorFour) {
    if (sdk::ErrorCode error = ResolveStepColor(color)) return error;
    if (color.kind == sdk::kColorThree) return sdk::kNoError;  // the RGB kernel takes it from here
    // A gray target meets resolved ink as four-colour (0, 0, 0, g).
    if (target.kind == sdk::kColorGray) target = Process(sdk::kColorFour, 0, 0, 0, target.c[0]);
  }
  // Mode 0 aims the fill at its own colour and mode 1 at the stroke's; for the stroke the two
  // swap. Any other mode aims at the target colour.
  const bool own = fill ? mode == 0 : mode == 1;
  const bool other = fill ? mode == 1 : mode == 0;
  sdk::Color goal = target;
  if (own) {
    goal = color;
  } else if (other && !step.specified) {
    // The fill reads the stroke from the live style, which is not yet stepped. The stroke reads
    // the fill from `saved`, the style before the fill was stepped, so it aims at the fill's
    // original colour.
    const sdk::PathStyle& holder = fill || step.saved == nullptr ? style : *step.saved;
    // When the other side paints nothing, this side stops painting too.
    if (!(fill ? holder.strokePaint : holder.fillPaint)) {
      PaintOf(style, side) = false;
      return sdk::kNoError;
    }
    goal = fill ? holder.stroke.color : holder.fill.color;
    // A gray goal stays gray for the gray kernel; any other kernel needs the goal as process
    // colour.
    if (kind != sdk::kColorGray)
      if (sdk::ErrorCode error = ResolveStepColor(goal)) return error;
  }
  // A goal of another kind than the paint, e.g. an RGB goal for four-colour paint, leaves the
  // colour as it is.
  if (goal.kind != color.kind) return sdk::kNoError;
  // RGB channels are light, so dilution moves them toward 1; gray and four-colour channels are ink
  // and are multiplied.
  const bool light = kind == sdk::kColorThree;
  const double density = Fraction(p.densityTarget, 1);
  const double start = Fraction(p.startDensity, 1);
  // A ratio with no number counts as the first copy.
  const double c = std::isfinite(step.state.stepRatio) ? std::clamp(step.state.stepRatio, 0.0, 1.0) : 0;
  for (int k = 0; k < ComponentCount(kind); ++k) {
    // The goal is diluted to the target density; e.g. density 0.5 takes an ink 0.6 to 0.3 and a
    // light 0.6 to 0.8.
    const double to = Dilute(goal.c[k], density, light);
    // The copy's own colour at start density: start 0 is no ink at all (light 1, ink 0), and start
    // 1 is the colour unchanged.
    const double from = start == 0 ? (light ? 1.0 : 0.0) : start == 1 ? color.c[k] : Dilute(color.c[k], start, light);
    // Linear blend, exact at both ends, e.g. from 0.2 to 0.6 at ratio 0.25 gives 0.3.
    const double v = c == 0 ? from : c == 1 ? to : from + (to - from) * c;
    color.c[k] = Channel(v, color.c[k]);
  }
  return sdk::kNoError;
}

sdk::ErrorCode TrailStepGradient(sdk::PathStyle& style, const TrailStep& step, Side side) {
  const int32_t mode = side == Side::kFill ? step.params.fillTargetMode : step.params.strokeTargetMode;
  // Mode 3 takes the side's paint away; the gradient is not read or copied.
  if (mode == 3) {
    PaintOf(style, side) = false;
    ColorOf(style, side) = Process(sdk::kColorFour, 0);
    return sdk::kNoError;
  }
  // The stop kernels run with `specified` true, so an "other paint" mode aims at the target colour
  // instead of at a side of the style.
  const TrailStep stops{step.params, step.state, step.saved, true};
  const bool fill = side == Side::kFill;
  return StepGradient(ColorOf(style, side), [&](sdk::Color& stopColor) {
    sdk::PathStyle work = style;
    PaintOf(work, side) = true;
    ColorOf(work, side) = stopColor;
    sdk::ErrorCode error = sdk::kNoError;
    // Each stop goes to the kernel of its own kind, with the same `stops` step for all of them.
    if (stopColor.kind == sdk::kColorGray)
      error = fill ? TrailStepFillGray(work, stops) : TrailStepStrokeGray(work, stops);
    else if (stopColor.kind == sdk::kColorThree)
      error = fill ? TrailStepFillRGB(work, stops) : TrailStepStrokeRGB(work, stops);
    else  // four-colour; a custom colour whose process colour is RGB comes back converted, unstepped
      error = fill ? TrailStepFillFourColor(work, stops) : TrailStepStrokeFourColor(work, stops);
    if (error) return error;
    stopColor = ColorOf(work, side);
    return sdk::kNoError;
  });
}

// The colour-stage dispatch on one side's colour kind.
sdk::ErrorCode TrailStepSide(sdk::PathStyle& style, const TrailStep& step, Side side, bool& wasGradient) {
  sdk::Color& color = ColorOf(style, side);
  const bool fill = side == Side::kFill;
  const int32_t targetKind = (fill ? step.params.fillTargetColor : step.params.strokeTargetColor).kind;
  auto rgb = [&] { return fill ? TrailStepFillRGB(style, step) : TrailStepStrokeRGB(style, step); };
  auto four = [&] { return fill ? TrailStepFillFourColor(style, step) : TrailStepStrokeFourColor(style, step); };
  switch (color.kind) {
    // Gray paint is handled as in the symbol path dispatch. It stays gray for a gray target,
    // becomes RGB 1 - g for an RGB target, and is otherwise resolved to four-colour.
    case sdk::kColorGray:
      if (targetKind == kColorGray) return fill ? TrailStepFillGray(style, step) : TrailStepStrokeGray(style, step);
      if (targetKind == kColorThreeColor) {
        const double g = color.c[0];
        color = Process(sdk::kColorThree, 1 - g, 1 - g, 1 - g);
        return rgb();
      }
      if (sdk::ErrorCode error = ResolveStepColor(color)) return error;
      return four();
    case sdk::kColorFour:
    case sdk::kColorCustom:
      // Four-colour and custom paint go to the four-colour kernel. A custom colour resolved to RGB
      // came back unstepped, so the RGB kernel steps it.
      if (sdk::ErrorCode error = four()) return error;
      return color.kind == sdk::kColorThree ? rgb() : sdk::kNoError;
    case sdk::kColorGradient:
      // Reported to TrailColorStage, which then steps the stroke with `specified` set.
      wasGradient = true;
      return fill ? TrailStepFillGradient(style, step) : TrailStepStrokeGradient(style, step);
    case sdk::kColorThree:
      return rgb();
    default:
      return sdk::kNoError;
  }
}

// A gray target meets a four-colour or RGB paint in that paint's model.
void NormaliseTarget(HostColor& target, int16_t paintKind) {
  // Only a gray target changes. Against four-colour paint g becomes (0, 0, 0, g); against RGB
  // paint it becomes (1 - g, 1 - g, 1 - g), so g 0.25 gives 0.75. Against any other paint it stays
  // gray.
  if (target.kind != kColorGray) return;
  const double g = target.c[0];
  if (paintKind == sdk::kColorFour) {
    target.kind = kColorFourColor;
    target.c[0] = target.c[1] = target.c[2] = 0, target.c[3] = g;
  } else if (paintKind == sdk::kColorThree) {
    target.kind = kColorThreeColor;
    target.c[0] = target.c[1] = target.c[2] = 1 - g, target.c[3] = 0;
  }
}

sdk::ErrorCode TrailColorStage(sdk::ArtHandle path, sdk::PathStyle& style, const TrailPGParams& params,
                               const TrailStepState& state) {
  // The normalised targets belong to this path only: the next path may paint in another model.
  TrailPGParams local = params;
  NormaliseTarget(local.fillTargetColor, style.fill.color.kind);
  NormaliseTarget(local.strokeTargetColor, style.stroke.color.kind);
  // A damaged start density counts as 1.
  const double start = Fraction(local.startDensity, 1);
  // At the first copy with full start density the colour stage is skipped and nothing is written,
  // whatever the modes.
  if (state.stepRatio == 0 && start == 1) return sdk::kNoError;
  // `saved` keeps the unstepped style for the stroke's goal, so it must be taken before the fill
  // is stepped.
  const sdk::PathStyle saved = style;
  bool fillWasGradient = false;
  // The fill is skipped when it has no paint, or when it aims at its own colour (mode 0) from full
  // start density.
  if ((local.fillTargetMode != 0 || start != 1) && style.fillPaint)
    if (sdk::ErrorCode error = TrailStepSide(style, TrailStep{local, state, &saved, false}, Side::kFill, fillWasGradient))
      return error;
  bool unused = false;
  // Likewise the stroke is skipped without paint, or for its own-colour mode 1 from full start
  // density.
  if ((local.strokeTargetMode != 1 || start != 1) && style.strokePaint)
    if (sdk::ErrorCode error =
            TrailStepSide(style, TrailStep{local, state, &saved, fillWasGradient}, Side::kStroke, unused))
      return error;
  // The style is written even when neither side was stepped.
  return sPathStyle->setPathStyle(path, &style);
}

}  // namespace

sdk::ErrorCode ResolveStepColor(sdk::Color& color) {
  // Gray converts without the host: g becomes four-colour ink (0, 0, 0, g).
  if (color.kind == sdk::kColorGray) {
    color = Process(sdk::kColorFour, 0, 0, 0, color.c[0]);
    return sdk::kNoError;
  }
  if (color.kind != sdk::kColorCustom) return sdk::kNoError;
  sdk::Color process;
  // On a failed conversion the colour is left as it was.
  if (sdk::ErrorCode error = sCustomColor->customColorToProcess(color.object, color.tint, &process)) return error;
  color = process;
  return sdk::kNoError;
}

// ---- Symbol path

sdk::ErrorCode MetaBrushApplyStepToPath(sdk::ArtHandle path, MetaBrushStep& step) {
  // Both directions smooth with the same weight. Their memories live in `step.state`, so they
  // carry from one stepped path to the next.
  const double weight = step.params.randomWeight;
  // A distortion that came to no number (a symbol without width or height) moves nothing.
  const double amountH = std::isfinite(step.distortionH) ? step.distortionH : 0;
  const double amountV = std::isfinite(step.distortionV) ? step.distortionV : 0;
  sdk::ErrorCode error = MapSegments(path, step.matrix, [&](sdk::PathSegment& s) {
    // Both numbers are drawn for every segment even when an amount is 0, so the random sequence
    // does not depend on which amounts are set.
    const double eH = Distortion(weight, step.state.distortionMemoryH);
    const double eV = Distortion(weight, step.state.distortionMemoryV);
    // The anchor and both handles move by the same amount, shifting the segment whole in the
    // symbol's coordinates before the matrix maps it.
    if (amountH != 0)
      for (sdk::RealPoint* p : {&s.p, &s.in, &s.out}) p->h += amountH * eH;
    if (amountV != 0)
      for (sdk::RealPoint* p : {&s.p, &s.in, &s.out}) p->v += amountV * eV;
  });
  if (error) return error;
  if (step.fadeOpacity)
    if ((error = ScaleOpacity(path, std::min(1.0, Fraction(step.state.fadeRatio, 1))))) return error;
  sdk::PathStyle style;
  if ((error = sPathStyle->getPathStyle(path, &style))) return error;
  // Gradient paint is moved by the same matrix and the style is read back, since the colour stage
  // writes this style copy over the path.
  if (IsGradient(style)) {
    if ((error = sTransformArt->transformArt(path, &step.matrix, 1.0, kGradientPaintOnly))) return error;
    if ((error = sPathStyle->getPathStyle(path, &style))) return error;
  }
  bool carried = false;
  if ((error = CarryPattern(path, step.matrix, style, carried))) return error;
  // Only raised here; the caller reads the flag after each path.
  if (carried) step.patternFlag = 1;
  return MetaBrushColorStage(path, style, step);
}

sdk::ErrorCode MetaBrushStepFillGray(sdk::PathStyle& style, const MetaBrushStep& step) {
  return MetaBrushStepColor(style, step, Side::kFill, &step.grayOffset);
}
sdk::ErrorCode MetaBrushStepStrokeGray(sdk::PathStyle& style, const MetaBrushStep& step) {
  return MetaBrushStepColor(style, step, Side::kStroke, &step.grayOffset);
}
sdk::ErrorCode MetaBrushStepFillFourColor(sdk::PathStyle& style, const MetaBrushStep& step) {
  return MetaBrushStepColor(style, step, Side::kFill, step.fourColorOffsets);
}
sdk::ErrorCode MetaBrushStepStrokeFourColor(sdk::PathStyle& style, const MetaBrushStep& step) {
  return MetaBrushStepColor(style, step, Side::kStroke, step.fourColorOffsets);
}
sdk::ErrorCode MetaBrushStepFillRGB(sdk::PathStyle& style, const MetaBrushStep& step) {
  return MetaBrushStepColor(style, step, Side::kFill, step.rgbOffsets);
}
sdk::ErrorCode MetaBrushStepStrokeRGB(sdk::PathStyle& style, const MetaBrushStep& step) {
  return MetaBrushStepColor(style, step, Side::kStroke, step.rgbOffsets);
}
sdk::ErrorCode MetaBrushStepFillGradient(sdk::PathStyle& style, const MetaBrushStep& step) {
  return MetaBrushStepGradient(style, step, Side::kFill);
}
sdk::ErrorCode MetaBrushStepStrokeGradient(sdk::PathStyle& style, const MetaBrushStep& step) {
  return MetaBrushStepGradient(style, step, Side::kStroke);
}

// ---- Trail

sdk::ErrorCode TrailApplyStepToPath(sdk::ArtHandle path, const sdk::RealMatrix& matrix, const TrailPGParams& params,
                                    const TrailStepState& state) {
  // The trail moves no point on its own; the segments are only mapped.
  sdk::ErrorCode error = MapSegments(path, matrix, [](sdk::PathSegment&) {});
  if (error) return error;
  // A target of full opacity, or a damaged one, leaves the opacity untouched.
  const double reach = Fraction(params.opacityTarget, 1);
  if (reach < 1) {
    const double c = std::isfinite(state.stepRatio) ? std::clamp(state.stepRatio, 0.0, 1.0) : 0;
    // The factor runs linearly from the start density to the opacity target, e.g. start 1, target
    // 0.2 and ratio 0.5 give 0.6.
    if ((error = ScaleOpacity(path, (1 - c) * Fraction(params.startDensity, 1) + c * reach))) return error;
  }
  sdk::PathStyle style;
  if ((error = sPathStyle->getPathStyle(path, &style))) return error;
  if (IsGradient(style)) {
    // The step is a half turn when its matrix is diag(-sh, -sv) within 1e-4 with no shear, i.e. a
    // 180-degree turn of the copy's scale.
    const double sh = std::fabs(state.scale.h), sv = std::fabs(state.scale.v);
    const bool halfTurn = NearlyEqual(matrix.a, -sh) && NearlyEqual(matrix.b, 0) && NearlyEqual(matrix.c, 0) &&
                          NearlyEqual(matrix.d, -sv);
    if (halfTurn) {
      // Two quarter turns whose product is the step's half turn with its scale and move.
      const sdk::RealMatrix first{0, -1, 1, 0, 0, 0};
      const sdk::RealMatrix second{0, -sv, sh, 0, matrix.tx, matrix.ty};
      if ((error = sTransformArt->transformArt(path, &first, 1.0, kGradientPaintOnly))) return error;
      if ((error = sTransformArt->transformArt(path, &second, 1.0, kGradientPaintOnly))) return error;
    } else if ((error = sTransformArt->transformArt(path, &matrix, 1.0, kGradientPaintOnly))) {
      return error;
    }
    if ((error = sPathStyle->getPathStyle(path, &style))) return error;
  }
  bool carried = false;
  // A trail copy takes the pattern's new placement but keeps no record of having carried one.
  if ((error = CarryPattern(path, matrix, style, carried))) return error;
  return TrailColorStage(path, style, params, state);
}

sdk::ErrorCode TrailStepFillGray(sdk::PathStyle& style, const TrailStep& step) {
  return TrailStepColor(style, step, Side::kFill, sdk::kColorGray);
}
sdk::ErrorCode TrailStepStrokeGray(sdk::PathStyle& style, const TrailStep& step) {
  return TrailStepColor(style, step, Side::kStroke, sdk::kColorGray);
}
sdk::ErrorCode TrailStepFillFourColor(sdk::PathStyle& style, const TrailStep& step) {
  return TrailStepColor(style, step, Side::kFill, sdk::kColorFour);
}
sdk::ErrorCode TrailStepStrokeFourColor(sdk::PathStyle& style, const TrailStep& step) {
  return TrailStepColor(style, step, Side::kStroke, sdk::kColorFour);
}
sdk::ErrorCode TrailStepFillRGB(sdk::PathStyle& style, const TrailStep& step) {
  return TrailStepColor(style, step, Side::kFill, sdk::kColorThree);
}
sdk::ErrorCode TrailStepStrokeRGB(sdk::PathStyle& style, const TrailStep& step) {
  return TrailStepColor(style, step, Side::kStroke, sdk::kColorThree);
}
sdk::ErrorCode TrailStepFillGradient(sdk::PathStyle& style, const TrailStep& step) {
  return TrailStepGradient(style, step, Side::kFill);
}
sdk::ErrorCode TrailStepStrokeGradient(sdk::PathStyle& style, const TrailStep& step) {
  return TrailStepGradient(style, step, Side::kStroke);
}

// ---- Stepped gradients

void CollectPaintGradients(sdk::ArtHandle art, std::vector<sdk::GradientHandle>& gradients) {
  // Nothing paints with a gradient in a document that has none: a regeneration's old result, however
  // large, is then not read a second time only to find that out.
  int32_t count = 0;
  // A failed count is not taken as "none", and the walk goes ahead.
  if (sGradient->countGradients(&count) == sdk::kNoError && count == 0) return;
  // An explicit stack instead of recursion. A gradient painted by several paths, or by both sides
  // of one path, is pushed again each time.
  std::vector<sdk::ArtHandle> pending{art};
  while (!pending.empty()) {
    const sdk::ArtHandle next = pending.back();
    pending.pop_back();
    int16_t type = 0;
    // Art whose type cannot be read is skipped together with everything under it.
    if (sArt->getArtType(next, &type) != sdk::kNoError) continue;
    if (type == sdk::kArtPath) {
      sdk::PathStyle style;
      if (sPathStyle->getPathStyle(next, &style) != sdk::kNoError) continue;
      for (const sdk::Color* color : {&style.fill.color, &style.stroke.color})
        if (color->kind == sdk::kColorGradient) gradients.push_back(color->object);
      // A path has no children to visit.
      continue;
    }
    sdk::ArtHandle child = nullptr;
    // Children are pushed first to last. Their order is of no account here; only which handles are
    // found matters.
    for (sArt->getArtFirstChild(next, &child); child != nullptr;) {
      pending.push_back(child);
      // A failed sibling read ends this container's children.
      if (sArt->getArtSibling(child, &child) != sdk::kNoError) break;
    }
  }
}

sdk::ErrorCode DeleteUnusedGradients(const std::vector<sdk::GradientHandle>& gradients) {
  // With nothing gathered, the host is not asked.
  if (gradients.empty()) return sdk::kNoError;
  std::vector<sdk::GradientHandle> distinct = gradients;
  std::sort(distinct.begin(), distinct.end());
  // Sorted and made unique, so each handle is passed to the host once.
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  int32_t deleted = 0;
  // Handles are compared as pointer values; the host's count of deletions is not passed on.
  return sGradient->deleteUnusedGradients(distinct.data(), static_cast<int32_t>(distinct.size()), &deleted);
}

}  // namespace kaleidon
