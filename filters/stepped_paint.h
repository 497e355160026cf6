// Stepped paint: the per-path step that the symbol path and trail filters apply to every path of a
// freshly made copy. It moves the segments by the copy's matrix, sets the opacity, carries gradient
// and pattern paint along with the path and hands the fill and stroke colours to one kernel per
// paint kind. The symbol path kernels fade each instance's (fluctuated) colour toward one fade
// colour; the trail kernels take each copy's paint from its start density toward a target colour.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sdk/suites/gradient.h"
#include "platform/sdk/suites/path_style.h"
#include "presets/records/symbol_path.h"
#include "presets/records/trail.h"

namespace kaleidon {

// Gray g becomes four-colour (0, 0, 0, g); a custom colour its process colour at its tint (the
// whole record is replaced); other kinds stay. Answers the conversion's error.
sdk::ErrorCode ResolveStepColor(sdk::Color& color);

// ---- Symbol path

// What the symbol placement keeps up to date while it places the instances along one path.
struct MetaBrushStepState {
  double fadeRatio = 1;        // 1 at the first instance, never below 0
  double scaleH = 1;           // the instance's horizontal scale
  double distortionMemoryH = 0;  // the smoothed horizontal distortion of the previous segment
  double distortionMemoryV = 0;
};

// One instance's step.
struct MetaBrushStep {
  const MetaBrushPGParams& params;
  MetaBrushStepState& state;
  sdk::RealMatrix matrix;
  double distortionH = 0, distortionV = 0;  // in the symbol's own coordinates
  double fourColorOffsets[4] = {};
  double rgbOffsets[3] = {};
  double grayOffset = 0;
  bool fadeOpacity = false;  // multiply the opacity by the fade ratio
  int16_t patternFlag = 0;   // raised to 1 when a pattern was carried along
};

// Steps one path of a placed instance: segments (distorted, then mapped), opacity, gradient and
// pattern paint, colours. Host errors end it and are answered.
sdk::ErrorCode MetaBrushApplyStepToPath(sdk::ArtHandle path, MetaBrushStep& step);

sdk::ErrorCode MetaBrushStepFillGray(sdk::PathStyle& style, const MetaBrushStep& step);
sdk::ErrorCode MetaBrushStepStrokeGray(sdk::PathStyle& style, const MetaBrushStep& step);
sdk::ErrorCode MetaBrushStepFillFourColor(sdk::PathStyle& style, const MetaBrushStep& step);
sdk::ErrorCode MetaBrushStepStrokeFourColor(sdk::PathStyle& style, const MetaBrushStep& step);
sdk::ErrorCode MetaBrushStepFillRGB(sdk::PathStyle& style, const MetaBrushStep& step);
sdk::ErrorCode MetaBrushStepStrokeRGB(sdk::PathStyle& style, const MetaBrushStep& step);
sdk::ErrorCode MetaBrushStepFillGradient(sdk::PathStyle& style, const MetaBrushStep& step);
sdk::ErrorCode MetaBrushStepStrokeGradient(sdk::PathStyle& style, const MetaBrushStep& step);

// ---- Trail

// What the trail generator sets before each copy.
struct TrailStepState {
  double stepRatio = 0;          // colour progress: 0 the first copy, 1 the last
  sdk::RealPoint scale{1, 1};    // the copy's scale
  double rotation = 0;           // the copy's rotation, radians
};

// One path's colour step. `params` holds the target colours normalised for this path (a gray
// target meets a four-colour or RGB paint in that paint's model); the generator's record is left
// as it is.
struct TrailStep {
  const TrailPGParams& params;
  const TrailStepState& state;
  const sdk::PathStyle* saved = nullptr;  // the style before the fill was stepped (stroke kernels)
  bool specified = false;  // "other paint" targets the specified colour (the fill was a gradient; stops)
};

// Steps one path of a trail copy by `matrix` with the colours of `params` and `state`.
sdk::ErrorCode TrailApplyStepToPath(sdk::ArtHandle path, const sdk::RealMatrix& matrix, const TrailPGParams& params,
                                    const TrailStepState& state);

sdk::ErrorCode TrailStepFillGray(sdk::PathStyle& style, const TrailStep& step);
sdk::ErrorCode TrailStepStrokeGray(sdk::PathStyle& style, const TrailStep& step);
sdk::ErrorCode TrailStepFillFourColor(sdk::PathStyle& style, const TrailStep& step);
sdk::ErrorCode TrailStepStrokeFourColor(sdk::PathStyle& style, const TrailStep& step);
sdk::ErrorCode TrailStepFillRGB(sdk::PathStyle& style, const TrailStep& step);
sdk::ErrorCode TrailStepStrokeRGB(sdk::PathStyle& style, const TrailStep& step);
sdk::ErrorCode TrailStepFillGradient(sdk::PathStyle& style, const TrailStep& step);
sdk::ErrorCode TrailStepStrokeGradient(sdk::PathStyle& style, const TrailStep& step);

// ---- Stepped gradients: every stepped gradient paint makes a gradient of the document. A
// regeneration gathers those its old result painted with before it disposes of that result and
// deletes afterwards the ones nothing paints with any more, so rebuilding never piles them up.
void CollectPaintGradients(sdk::ArtHandle art, std::vector<sdk::GradientHandle>& gradients);
sdk::ErrorCode DeleteUnusedGradients(const std::vector<sdk::GradientHandle>& gradients);

}  // namespace kaleidon
