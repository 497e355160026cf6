#include "filters/border_generator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/art_access.h"
#include "core/host_call.h"
#include "filters/united_source.h"
#include "geometry/art_utilities.h"
#include "suites/host_suites.h"
#include "geometry/path_utilities.h"

namespace kaleidon {
namespace {

// Step counts are 16-bit; a stroke wider than that asks for the most steps there can be.
int32_t TruncateToSteps(Real value) {
  return static_cast<int32_t>(std::clamp(value, 0.0, static_cast<Real>(std::numeric_limits<int16_t>::max())));
}

constexpr Real kThinStroke = 3;

void Move(sdk::ArtHandle art, Real dx, Real dy) { sdk::check(TranslateArt(art, dx, dy)); }

struct Vector {
  Real x = 0, y = 0;
  bool operator==(const Vector&) const = default;
};
Vector Polar(Real length, Real radians) { return {length * std::cos(radians), length * std::sin(radians)}; }

// The position of each step on the gradation: from 0 up by 1/t, or reversed from 1 - 1/t down.
class Gradation {
 public:
  Gradation(const BorderPGParams& record, int32_t steps)
      : curve_(record.gradationCurve),
        step_(record.reverseGradation != 0 ? -1.0 / steps : 1.0 / steps),
        position_(record.reverseGradation != 0 ? 1 - 1.0 / steps : 0) {}
  // The mix of the next step.
  Real next() {
    const Real mix = BorderGradationMix(curve_, position_);
    position_ = std::clamp(position_ + step_, 0.0, 1.0);
    return mix;
  }

 private:
  Real curve_;
  Real step_;
  Real position_;
};

// What both styles measure before they copy: the number of steps t and the widest stroke W, or
// nothing to generate (an automatic step mode that found no stroke). A given count below 1, which
// only a stored record or an action holds, makes no steps.
struct StepPlan {
  int32_t steps = 0;
  Real widestStroke = 0;
};
bool PlanSteps(sdk::ArtHandle source, const BorderPGParams& record, StepPlan& plan) {
  BorderStrokeMeasure measure;
  sdk::check(BorderMeasureStrokes(source, record.stepMode, record.autoStrokeStyle != 0, measure));
  plan.widestStroke = measure.widestStroke;
  if (record.stepMode == 3) {
    plan.steps = std::max(record.stepCount, 0);
  } else {
    if (measure.steps == 0 || measure.widestStroke == 0) return false;
    plan.steps = measure.steps;
  }
  return true;
}

Real ShadowLevel(const BorderPGParams& record) { return record.shadowOn != 0 ? record.shadowDensity : -1; }

// The shadow's displacement along the light direction; none without a shadow offset.
Vector ShadowVector(const BorderPGParams& record) {
  return record.shadowOffset != 0 ? Polar(record.shadowOffset, record.lightAngle) : Vector{};
}

// Copies of the source each step makes: its copy, and a plain one over it with the shadow.
int64_t CopiesPerStep(const BorderPGParams& record) { return record.shadowOn != 0 ? 2 : 1; }

// The t > 0 steps of the outside style, each a copy and, with the shadow, a plain copy over it.
void OutsideSteps(sdk::ArtHandle target, sdk::ArtHandle source, const BorderPGParams& record, const StepPlan& plan) {
  const int32_t t = plan.steps;
  const Real offsetDistance = record.offsetAmount * plan.widestStroke;
  Vector offset, decrement;
  if (record.offsetAmount != 0) {
    offset = Polar(offsetDistance, record.offsetAngle);
    decrement = {offset.x / t, offset.y / t};
  }
  const Vector shadow = ShadowVector(record);
  const bool shadowOn = record.shadowOn != 0;
  Gradation gradation(record, t);
  Real width = 1;
  for (int32_t i = 0; i < t; ++i) {
    const Real mix = gradation.next();
    const sdk::ArtHandle copy = DuplicateArt(source, sdk::kPlaceInsideOnTop, target);
    sdk::check(BorderApplyStepStyle(copy, width, mix, BorderFillMode::kStrokeColor, false, ShadowLevel(record)));
    if (shadowOn && record.shadowOffset != 0) Move(copy, -shadow.x, -shadow.y);
    if (offsetDistance != 0) {
      Move(copy, offset.x, offset.y);
      offset.x -= decrement.x;
      offset.y -= decrement.y;
    }
    if (shadowOn) {
      // The plain copy of the step, over its shadow, takes the next step's offset.
      const sdk::ArtHandle plain = DuplicateArt(source, sdk::kPlaceInsideOnTop, target);
      sdk::check(BorderApplyStepStyle(plain, width, mix, BorderFillMode::kStrokeColor, false, -1));
      if (offsetDistance != 0) Move(plain, offset.x, offset.y);
    }
    width -= 1.0 / t;
  }
}

void BuildOutside(sdk::ArtHandle target, sdk::ArtHandle source, const BorderPGParams& record, OutputBudget& budget) {
  StepPlan plan;
  if (!PlanSteps(source, record, plan)) return;
  const int32_t t = plan.steps;
  budget.ReserveCopies(CopiesPerStep(record) * t + 1, source);
  if (t > 0) OutsideSteps(target, source, record, plan);
  // The closing copy shows the source's own fill over the stack.
  const sdk::ArtHandle fill = DuplicateArt(source, sdk::kPlaceInsideOnTop, target);
  sdk::check(BorderApplyStepStyle(fill, 0, 0, BorderFillMode::kOwn, false, -1));
}

void BuildInside(sdk::ArtHandle target, sdk::ArtHandle source, const BorderPGParams& record, OutputBudget& budget) {
  if (record.uniteOverlaps != 0) {
    // The union, in a group of its own, stands in for the source and goes at the end.
    const sdk::ArtHandle united = NewArt(sdk::kArtGroup, sdk::kPlaceInsideOnTop, target);
    const DisposeOnExit disposal(united);
    UniteCopyInto(united, source, budget, [&](sdk::ArtHandle styled) -> int64_t {
      StepPlan plan;
      return PlanSteps(styled, record, plan) ? CopiesPerStep(record) * plan.steps : 0;
    });
    BorderPGParams plain = record;
    plain.uniteOverlaps = 0;
    BuildInside(target, united, plain, budget);
    return;
  }
  StepPlan plan;
  if (!PlanSteps(source, record, plan) || plan.steps == 0) return;
  const int32_t t = plan.steps;
  budget.ReserveCopies(CopiesPerStep(record) * t, source);
  const Real offsetDistance = record.offsetAmount * plan.widestStroke;
  Vector offset, increment;
  if (record.offsetAmount != 0) {
    offset = Polar(offsetDistance, record.offsetAngle);
    if (t > 1) offset = {offset.x / t, offset.y / t};
    increment = offset;
  }
  const Vector shadow = ShadowVector(record);
  const bool shadowOn = record.shadowOn != 0;
  Gradation gradation(record, t);
  Real width = 1.0 / t;
  for (int32_t i = 0; i < t; ++i) {
    // Only the widest copy, at the bottom, keeps the source's fill.
    const BorderFillMode fillMode = i == t - 1 ? BorderFillMode::kOwn : BorderFillMode::kNone;
    const Real mix = gradation.next();
    if (shadowOn) {
      const sdk::ArtHandle plain = DuplicateArt(source, sdk::kPlaceInsideOnBottom, target);
      sdk::check(BorderApplyStepStyle(plain, width, mix, fillMode, false, -1));
      if (offsetDistance != 0) Move(plain, offset.x, offset.y);
    }
    const sdk::ArtHandle copy = DuplicateArt(source, sdk::kPlaceInsideOnBottom, target);
    sdk::check(BorderApplyStepStyle(copy, width, mix, fillMode, false, ShadowLevel(record)));
    if (shadowOn && record.shadowOffset != 0) Move(copy, shadow.x, shadow.y);
    if (offsetDistance != 0) {
      Move(copy, offset.x, offset.y);
      offset.x += increment.x;
      offset.y += increment.y;
    }
    width += 1.0 / t;
  }
}

void MakeClipPath(sdk::ArtHandle clipGroup, sdk::ArtHandle source) {
  sdk::ArtHandle clip = nullptr;
  switch (ArtTypeOf(source)) {
    case sdk::kArtGroup:
      // A group clips as one shape: the union of its paths, held in a compound path.
      clip = DuplicateArt(source, sdk::kPlaceInsideOnBottom,
                       NewArt(sdk::kArtCompoundPath, sdk::kPlaceInsideOnTop, clipGroup));
      break;
    case sdk::kArtPath:
    case sdk::kArtCompoundPath:
    case sdk::kArtLegacyText:
      clip = DuplicateArt(source, sdk::kPlaceInsideOnBottom, clipGroup);
      break;
    default:
      return;
  }
  sdk::check(BorderApplyStepStyle(clip, 0, 0, BorderFillMode::kNone, true, -1));
}

// Blends one channel: from the fill's value (mix 0) to the stroke's or the shadow's (mix 1).
Real Blend(Real fill, Real stroke, Real mix) { return (1 - mix) * fill + mix * stroke; }

void BlendProcess(sdk::Color& stroke, const sdk::Color& fill, Real mix, Real shadowLevel) {
  const bool shadow = shadowLevel >= 0;
  switch (stroke.kind) {
    case sdk::kColorGray:
      stroke.c[0] = Blend(fill.c[0], shadow ? shadowLevel : stroke.c[0], mix);
      break;
    case sdk::kColorFour:
      for (int k = 0; k < 3; ++k) stroke.c[k] = Blend(fill.c[k], stroke.c[k], mix);
      stroke.c[3] = std::min(1.0, Blend(fill.c[3], shadow ? shadowLevel : stroke.c[3], mix));
      break;
    case sdk::kColorThree:
      for (int k = 0; k < 3; ++k) stroke.c[k] = Blend(fill.c[k], shadow ? 1 - shadowLevel : stroke.c[k], mix);
      break;
    default:
      break;
  }
}

void ApplyStepStyle(sdk::ArtHandle art, Real widthFactor, Real mix, BorderFillMode fillMode, bool clip,
                    Real shadowLevel) {
  const int16_t type = ArtTypeOf(art);
  if (IsContainerType(type)) {
    for (sdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child))
      ApplyStepStyle(child, widthFactor, mix, fillMode, clip, shadowLevel);
    return;
  }
  if (type != sdk::kArtPath) return;
  sdk::PathStyle style;
  sdk::check(sPathStyle->getPathStyle(art, &style));
  // The clipping path of a clip group in the source keeps clipping its copy.
  if (style.clip && !clip) return;
  style.fillPaint = style.fillPaint && fillMode != BorderFillMode::kNone;
  style.clip = clip;
  if (widthFactor != 0) {
    if (widthFactor < 1) style.stroke.width *= widthFactor;
    if (mix < 1 || shadowLevel >= 0) {
      sdk::FillStyle stroke{style.stroke.color, style.stroke.overprint};
      sdk::check(BorderBlendColor(stroke, style.fill, mix, shadowLevel));
      style.stroke.color = stroke.color;
      style.stroke.overprint = stroke.overprint;
    }
  } else {
    style.strokePaint = false;
  }
  if (style.fillPaint && fillMode == BorderFillMode::kStrokeColor) {
    style.fill.color = style.stroke.color;
    style.fill.overprint = style.stroke.overprint;
  }
  sdk::check(sPathStyle->setPathStyle(art, &style));
  sdk::check(ApplyPaintStyleOptional(art));
}

void MeasureStrokes(sdk::ArtHandle art, int32_t stepMode, bool autoStrokeStyle, BorderStrokeMeasure& measure) {
  const int16_t type = ArtTypeOf(art);
  if (IsContainerType(type)) {
    for (sdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child))
      MeasureStrokes(child, stepMode, autoStrokeStyle, measure);
    return;
  }
  if (type != sdk::kArtPath) return;
  sdk::PathStyle style;
  sdk::check(sPathStyle->getPathStyle(art, &style));
  // A clipping path shows nothing of its own: it gets no paint and no steps.
  if (style.clip) return;
  sdk::check(EnsureVisiblePaint(art, autoStrokeStyle));
  sdk::check(sPathStyle->getPathStyle(art, &style));
  if (!style.strokePaint) return;
  measure.widestStroke = std::max(measure.widestStroke, style.stroke.width);
  measure.steps = std::max(measure.steps, BorderStepsForWidth(stepMode, style.stroke.width));
}

}  // namespace

int32_t BorderStepsForWidth(int32_t stepMode, Real width) {
  switch (stepMode) {
    case 0:
      return width < kThinStroke ? 6 : 2 * TruncateToSteps(width);
    case 1:
      return width < kThinStroke ? 3 : TruncateToSteps(width);
    case 2:
      return width < kThinStroke ? 2 : TruncateToSteps(width / 2 + 0.5);
    default:
      return 0;
  }
}

Real BorderGradationMix(Real curve, Real position) {
  const Real d = position;
  if (curve < 0) return (1 + curve) * (1 - d) - curve * std::sqrt(1 - d * d);
  if (curve > 0) return curve * (1 - std::sqrt(1 - (d - 1) * (d - 1))) + (1 - curve) * (1 - d);
  return 1 - d;
}

sdk::ErrorCode BorderMeasureStrokes(sdk::ArtHandle art, int32_t stepMode, bool autoStrokeStyle,
                                    BorderStrokeMeasure& measure) {
  return FirstHostError([&] { MeasureStrokes(art, stepMode, autoStrokeStyle, measure); });
}

sdk::ErrorCode BorderApplyStepStyle(sdk::ArtHandle art, Real widthFactor, Real mix, BorderFillMode fillMode,
                                    bool clip, Real shadowLevel) {
  return FirstHostError([&] { ApplyStepStyle(art, widthFactor, mix, fillMode, clip, shadowLevel); });
}

sdk::ErrorCode BorderBlendColor(sdk::FillStyle& stroke, const sdk::FillStyle& fill, Real mix, Real shadowLevel) {
  if (stroke.color.kind != fill.color.kind) return sdk::kNoError;
  stroke.overprint = false;
  if (stroke.color.kind != sdk::kColorCustom) {
    BlendProcess(stroke.color, fill.color, mix, shadowLevel);
    return sdk::kNoError;
  }
  sdk::Color strokeProcess, fillProcess;
  if (const sdk::ErrorCode error =
          sCustomColor->customColorToProcess(stroke.color.object, stroke.color.tint, &strokeProcess))
    return error;
  if (const sdk::ErrorCode error = sCustomColor->customColorToProcess(fill.color.object, fill.color.tint, &fillProcess))
    return error;
  stroke.color = strokeProcess;
  if (strokeProcess.kind == fillProcess.kind) BlendProcess(stroke.color, fillProcess, mix, shadowLevel);
  return sdk::kNoError;
}

sdk::ErrorCode BorderBuildOutside(sdk::ArtHandle target, sdk::ArtHandle source, const BorderPGParams& record,
                                  OutputBudget& budget) {
  return FirstHostError([&] { BuildOutside(target, source, record, budget); });
}

sdk::ErrorCode BorderBuildInside(sdk::ArtHandle target, sdk::ArtHandle source, const BorderPGParams& record,
                                 OutputBudget& budget) {
  return FirstHostError([&] { BuildInside(target, source, record, budget); });
}

sdk::ErrorCode BorderMakeClipPath(sdk::ArtHandle clipGroup, sdk::ArtHandle source) {
  return FirstHostError([&] { MakeClipPath(clipGroup, source); });
}

sdk::ErrorCode BorderGenerateArt(const GenerationTarget& target, const BorderPGParams& record) {
  if (record.style == 0) return BorderBuildOutside(target.newGroup, target.source, record, target.budget);
  return FirstHostError([&] {
    // The clipping path's copy is reserved first, so that a stack is never left without its clip.
    target.budget.ReserveCopies(1, target.source);
    sdk::check(BorderBuildInside(target.newGroup, target.source, record, target.budget));
    const sdk::ArtHandle clipGroup = NewArt(sdk::kArtGroup, sdk::kPlaceInsideOnTop, target.resultGroup);
    MakeClipPath(clipGroup, target.source);
    sdk::check(sArt->reorderArt(target.newGroup, sdk::kPlaceInsideOnBottom, clipGroup));
    sdk::check(sGroup->setGroupClipped(clipGroup, true));
  });
}

}  // namespace kaleidon
