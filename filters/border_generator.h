// The border filter's generator: every stroked path of the source becomes a stack of copies whose
// strokes narrow step by step while their colour runs from the stroke colour to the fill colour
// along a gradation curve. Outside style: the stack is drawn over the shape's edge from the widest
// copy upward and closed by a copy showing the source's own fill. Inside style: the copies run
// from the narrowest on top to the widest at the bottom, clipped by the shape.
#pragma once

#include <cstdint>

#include "filters/pg_life_cycle.h"
#include "platform/sdk/suites/path_style.h"
#include "presets/records/border.h"

namespace kaleidon {

using sdk::Real;

// The generator the life cycle runs for a border live object: fills the new group and, for the
// inside style, puts it into a clip group made from the source.
sdk::ErrorCode BorderGenerateArt(const GenerationTarget& target, const BorderPGParams& record);

// The widest stroke width and the largest step count of the stroked paths measured so far.
struct BorderStrokeMeasure {
  Real widestStroke = 0;
  int32_t steps = 0;
};

// Steps wanted for a stroke of `width` in an automatic step mode (0 high, 1 medium, 2 low
// density); 0 for the given-count mode.
int32_t BorderStepsForWidth(int32_t stepMode, Real width);

// The colour mix (1 the stroke colour, 0 the fill colour) at position `position` in [0, 1] of a
// gradation of curve `curve` in [-1, 1].
Real BorderGradationMix(Real curve, Real position);

// Gives every path inside `art` a visible paint (round caps and joins with `autoStrokeStyle`) and
// raises `measure` by its stroke.
sdk::ErrorCode BorderMeasureStrokes(sdk::ArtHandle art, int32_t stepMode, bool autoStrokeStyle,
                                    BorderStrokeMeasure& measure);

// What a copy keeps of the source's fill.
enum class BorderFillMode : int32_t {
  kNone = 0,        // no fill
  kOwn = 1,         // the source's own fill, where it has one
  kStrokeColor = 2, // where it has one, painted in the copy's stroke colour
};

// Paints one step's copy: the stroke width times `widthFactor` (0 turns the stroke off), the stroke
// colour blended towards the fill colour by `mix`, darkened to `shadowLevel` when it is >= 0.
sdk::ErrorCode BorderApplyStepStyle(sdk::ArtHandle art, Real widthFactor, Real mix, BorderFillMode fillMode,
                                    bool clip, Real shadowLevel);

// Blends the stroke colour towards the fill colour; colours of different kinds are left alone, and
// custom colours are blended as their process colours.
sdk::ErrorCode BorderBlendColor(sdk::FillStyle& stroke, const sdk::FillStyle& fill, Real mix, Real shadowLevel);

// Both styles reserve their copies in `budget` before they make any.
sdk::ErrorCode BorderBuildOutside(sdk::ArtHandle target, sdk::ArtHandle source, const BorderPGParams& record,
                                  OutputBudget& budget);
sdk::ErrorCode BorderBuildInside(sdk::ArtHandle target, sdk::ArtHandle source, const BorderPGParams& record,
                                 OutputBudget& budget);
// The unpainted clipping path made from the source, at the bottom of `clipGroup`.
sdk::ErrorCode BorderMakeClipPath(sdk::ArtHandle clipGroup, sdk::ArtHandle source);

}  // namespace kaleidon
