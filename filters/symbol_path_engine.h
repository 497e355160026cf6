// The symbol path's placement engine: along every path of a live object's guide art it walks the
// path at steps the instances call for and places one copy of a symbol at each step, in two
// passes (pass 1 records each instance's symbol and variation and measures the distance it needs;
// pass 2 places them, the spacing stretched to the path's length when the ends are adjusted).
#pragma once

#include <cstdint>
#include <vector>

#include "filters/pg_life_cycle.h"
#include "platform/sdk/types.h"
#include "presets/records/symbol_path.h"

namespace kaleidon {

constexpr int kMaxPathSymbols = 16;
constexpr int32_t kMaxInstancesPerPath = 32767;

// One instance, as pass 1 records it and pass 2 reads it.
struct SymbolPlacement {
  int16_t symbolIndex = 0;
  double scaleX = 1, scaleY = 1;
  double offsetX = 0, offsetY = 0;  // points, before the rotation
  double angleOffset = 0;           // radians
  double shearH = 0, shearV = 0;    // x' = x + shearH * y, y' = y + shearV * x
  double distortionH = 0, distortionV = 0;
  double fourColorOffsets[4] = {};
  double rgbOffsets[3] = {};
  double grayOffset = 0;
  double strokeWidthSample = -1;
  double tangentAngle = 0;
};

// A cubic Bezier with exact arc length: lengths by Gauss-Legendre quadrature over a fixed table of
// pieces, parameters at a length by Newton steps on that.
class BezierArc {
 public:
  BezierArc(sdk::RealPoint p0, sdk::RealPoint p1, sdk::RealPoint p2, sdk::RealPoint p3);
  double Length() const { return cumulative_[kPieces]; }
  // The length from 0 to t.
  double LengthTo(double t) const;
  // The t at which the length from 0 reaches `length` (clamped to 0..1).
  double TAtLength(double length) const;
  sdk::RealPoint PointAt(double t) const;
  // The direction of the curve at t (radians); a curve with no direction there takes that of its
  // chord, and a curve of one point 0.
  double TangentAngle(double t) const;

 private:
  static constexpr int kPieces = 16;
  double Speed(double t) const;
  double PieceLength(double t0, double t1) const;
  sdk::RealPoint p_[4];
  double cumulative_[kPieces + 1];
};

// The values a build reads from a record, made safe: every amount within the panel's range and
// finite, every count and enumeration within its range.
MetaBrushPGParams SanitizedSymbolPathParams(const MetaBrushPGParams& record);

// Builds the result of one live object: the instances of `symbols` along every path under
// `guideGroup`, each path's in a new group on top inside `resultGroup`. The record's
// `instanceCount` becomes the count of the one path, or -1 for several. Output past the budget
// stops it with kOutputOverflow; a pattern in an expanded symbol shows the pattern warning once
// when `patternWarning` is set, which it then clears.
sdk::ErrorCode MetaBrushBuildResult(sdk::ArtHandle resultGroup, sdk::ArtHandle guideGroup, MetaBrushPGParams& record,
                                    const std::vector<sdk::SymbolHandle>& symbols, OutputBudget& budget,
                                    bool& patternWarning);

// Pass 1 on its own, for a path given as segments (tests and the benchmark): the placements and
// the end-adjustment ratio, with `widths` and `heights` the prepared symbols' sizes.
struct MeasuredPath {
  std::vector<SymbolPlacement> placements;
  std::vector<sdk::RealPoint> points;  // where pass 2 puts each instance (before its offset)
  double ratio = 1;
};
MeasuredPath MeasureAndPlaceForTest(const std::vector<sdk::PathSegment>& segments, bool closed, double strokeWidth,
                                    const MetaBrushPGParams& record, const std::vector<double>& widths,
                                    const std::vector<double>& heights);

}  // namespace kaleidon
