/*
 * Lays out a grid of copies of the source art and builds them. TilingLayout walks the lines, which
 * are rows or columns depending on the offset direction, and the copies within each line. It works
 * out each copy's offset, scale and turn, hands them to callbacks, and returns the rectangle the
 * tiling covers. TilingGenerateArt supplies callbacks that open a group for each line and
 * duplicate and transform the source for each cell. It then adds a frame path of that rectangle
 * and clips with it when asked. Random draws come from the host's generator, seeded from the
 * record, so the order of the draws fixes the result; TilingStoreParamsInLiveArt gives a record a
 * seed before storing it when the seed is not fixed.
 */
#include "filters/tiling_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "core/art_access.h"
#include "core/globals.h"
#include "core/host_call.h"
#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "geometry/art_utilities.h"
#include "platform/win/machine.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

// The leaves of containers one by one, with their geometry.
constexpr int32_t kTransformOptions = 0x40F;
// A copy whose turn lies this close to a multiple of a half turn is turned in two steps, the first
// one of this angle.
constexpr double kHalfTurnTolerance = 0.001;
// In radians, like every angle here; the cell matrix then turns by the angle minus this, so the
// total turn is unchanged.
constexpr double kPreRotation = 0.1;

// Stacking 0 puts each new line or copy on top of the ones before it; any other value puts it
// below.
sdk::PaintOrder OrderOf(int32_t stacking) {
  return stacking == 0 ? sdk::kPlaceInsideOnTop : sdk::kPlaceInsideOnBottom;
}

// The working values of one layout, along the line (inner) and across the lines (outer), so that
// both directions share one loop.
struct Axis {
  double size;     // W or H
  double gap;      // gapX or gapY
  // The distance between the starts of neighbours when no scaling shrinks the spacing.
  double pitch;    // size + gap
  // The drop in scale per step, so that the last of count copies reaches scaleEnd: count 5 and
  // scale 0.6 give (1 - 0.6) / 4 = 0.1.
  double scaleStep = 0;
  bool scaleActive = false;
  // The turn added per step, so that the last copy is turned by the whole rotation.
  double rotationStep = 0;
  double scaleEnd;  // the record's scaleH or scaleV
  // The centre of the source's bounds along this axis.
  double centre;
};

// spacingMode 0 reads spacing as a fraction of the size, so 0.2 of a 50-point width gives a
// 10-point gap; any other mode reads it as points. Scaling and rotation act only with more than
// one copy, which also keeps count - 1 from being zero.
Axis MakeAxis(double size, double spacing, int32_t spacingMode, int32_t count, int32_t scaleOn, double scale,
              int32_t rotationOn, double rotation, double centre) {
  Axis a;
  a.size = size;
  a.gap = spacingMode == 0 ? spacing * size : spacing;
  a.pitch = size + a.gap;
  a.scaleActive = scaleOn != 0 && scale != 1 && count > 1;
  if (a.scaleActive) a.scaleStep = (1 - scale) / (count - 1);
  if (rotationOn != 0 && rotation != 0 && count > 1) a.rotationStep = rotation / (count - 1);
  a.scaleEnd = scale;
  a.centre = centre;
  return a;
}

// The advance from copy (or line) k to k + 1 along an axis.
double Advance(const Axis& a, int32_t k, bool resizeSpacing) {
  // Uses the scale halfway between copies k and k + 1: size 100, step 0.1 and k 0 give |1 - 0.05|
  // × 100 + gap = 95 + gap. The abs keeps the advance positive once the scale passes below zero.
  if (a.scaleActive && resizeSpacing) return std::abs(1 - (k + 0.5) * a.scaleStep) * a.size + a.gap;
  return a.pitch;
}

}  // namespace

// Counts the copies the layout emits, with counts below 1 taken as 1. With the checkerboard, only
// cells whose row and column share parity count: 3 by 3 gives 2 × 2 + 1 × 1 = 5, which is the same
// test the layout applies.
int64_t TilingCopyCount(const TilingPGParams& r) {
  const int64_t columns = std::max(r.columns, 1), rows = std::max(r.rows, 1);
  if (r.checkerboard == 0) return columns * rows;
  // Cells whose row and column have the same parity.
  return ((columns + 1) / 2) * ((rows + 1) / 2) + (columns / 2) * (rows / 2);
}

// Calls calls.line once per line before that line's cells and calls.cell for each emitted copy.
// Draws from calls.random come in a fixed order, so a fixed seed repeats the layout.
TilingRect TilingLayout(const TilingPGParams& r, const sdk::RealRect& bounds, const TilingLayoutCallbacks& calls) {
  const bool vertical = r.offsetDirection != 0;
  const int32_t columns = std::max(r.columns, 1), rows = std::max(r.rows, 1);
  const double w = bounds.right - bounds.left, h = bounds.top - bounds.bottom;
  const Axis x = MakeAxis(w, r.spacingH, r.spacingMode, columns, r.scaleHOn, r.scaleH, r.rotationHOn, r.rotationH,
                          (bounds.left + bounds.right) / 2);
  const Axis y = MakeAxis(h, r.spacingV, r.spacingMode, rows, r.scaleVOn, r.scaleV, r.rotationVOn, r.rotationV,
                          (bounds.top + bounds.bottom) / 2);
  // The inner axis runs along a line and the outer axis across lines; a vertical offset direction
  // makes the lines columns.
  const Axis& inner = vertical ? y : x;
  const Axis& outer = vertical ? x : y;
  const int32_t innerCount = vertical ? rows : columns;
  const int32_t outerCount = vertical ? columns : rows;
  const bool rotating = x.rotationStep != 0 || y.rotationStep != 0;
  const bool resize = r.resizeSpacing != 0;
  const double offset = r.offsetOn != 0 ? r.offsetRatio : 0;
  // Ordering the two values means a swapped minimum and maximum still give draws between them.
  const double lo = std::min(r.randomScaleMin, r.randomScaleMax), hi = std::max(r.randomScaleMin, r.randomScaleMax);

  // One stretch factor per position along a line; each stays 1 when random scaling is off.
  std::vector<double> stretch(innerCount, 1.0);
  if (r.randomScaleOn != 0)
    for (double& s : stretch) s = lo + calls.random() * (hi - lo);
  // The distance from the centre to the start edge of the first copy, kept for later lines and for
  // the rectangle.
  const double startEdge = -(inner.size / 2) * stretch[0];

  TilingRect rect{};
  double along = 0, across = 0;  // X and Y of the horizontal direction, Y and X of the vertical one
  double outerScale = 1;
  for (int32_t i = 0; i < outerCount; ++i) {
    // Each line starts at the outer axis's turn for its index, and each copy along the line adds
    // the inner step.
    double angle = rotating ? i * outer.rotationStep : 0;
    calls.line(i);
    double innerScale = 1;
    for (int32_t j = 0; j < innerCount; ++j) {
      // The horizontal direction spends all five draws on every cell; the vertical one only those of
      // the jitters that are on.
      const auto draw = [&](int32_t on) { return vertical && on == 0 ? 0.0 : 2 * calls.random() - 1; };
      // The draws happen before the checkerboard test, so cells that are skipped still advance the
      // random sequence.
      const double u1 = draw(r.jitterOffsetHOn), u2 = draw(r.jitterOffsetVOn), u3 = draw(r.jitterSizeHOn),
                   u4 = draw(r.jitterSizeVOn), u5 = draw(r.jitterAngleOn);
      // The offset is the pitch times the amount times the draw: pitch 60, amount 0.1 and draw 0.5
      // give 3 points.
      const double dx = r.jitterOffsetHOn != 0 ? x.pitch * r.jitterOffsetH * u1 : 0;
      const double dy = r.jitterOffsetVOn != 0 ? y.pitch * r.jitterOffsetV * u2 : 0;
      const double dsx = r.jitterSizeHOn != 0 ? r.jitterSizeH * u3 : 0;
      const double dsy = r.jitterSizeVOn != 0 ? r.jitterSizeV * u4 : 0;
      const double da = r.jitterAngleOn != 0 ? r.jitterAngle * u5 : 0;
      // Row and column are the grid's own indices whichever way the lines run, so the checkerboard
      // test is the same in both directions.
      const int32_t row = vertical ? j : i, column = vertical ? i : j;
      if (r.checkerboard == 0 || row % 2 == column % 2) {
        TilingCell cell{i, 0, 0, angle, da, 0, 0};
        // Along a line the scale is the position's stretch times the running inner scale; across
        // lines it is the line's scale. Size jitter adds to both.
        const double innerStretched = stretch[j] * innerScale;
        if (vertical) {
          cell.tx = across + dx;
          cell.ty = along + dy;
          cell.sx = outerScale + dsx;
          cell.sy = innerStretched + dsy;
        } else {
          cell.tx = along + dx;
          cell.ty = across + dy;
          cell.sx = innerStretched + dsx;
          cell.sy = outerScale + dsy;
        }
        calls.cell(cell);
      }
      // Advancing only between copies leaves along at the last copy's position when the loop ends.
      if (j < innerCount - 1) {
        innerScale -= inner.scaleStep;
        along += Advance(inner, j, resize);
        // Stretched neighbours keep their gap.
        if (r.randomScaleOn != 0) along += ((stretch[j + 1] - 1) + (stretch[j] - 1)) * inner.size / 2;
        if (rotating) angle += inner.rotationStep;
      }
    }
    // The far edge along the lines is the last copy's position plus half its stretched size at the
    // record's end scale, plus one gap.
    const double innerEnd = inner.centre + along + (inner.size * stretch.back() / 2) * inner.scaleEnd + inner.gap;
    const double outerEnd = outer.centre + across + (outer.size / 2) * outer.scaleEnd + outer.gap;
    double& innerEdge = vertical ? rect.top : rect.right;
    double& outerEdge = vertical ? rect.right : rect.top;
    // The inner edge is taken from the first line only and the outer edge from the last line only.
    if (i == 0) innerEdge = innerEnd;
    if (i == outerCount - 1) outerEdge = outerEnd;
    if (i == outerCount - 1) break;
    outerScale -= outer.scaleStep;
    // Without resized spacing, lines sit at whole pitches from the first: the line after i sits at
    // (i + 1) × pitch.
    across = outer.scaleActive && resize ? across + Advance(outer, i, true) : (i + 1) * outer.pitch;
    if (r.randomScaleOn != 0) {
      // Shuffles the stretches between lines by swapping each position with one picked from a draw
      // scaled up to 2147483647 and reduced modulo the count.
      for (int32_t k = 0; k < innerCount; ++k) {
        const auto idx = static_cast<int32_t>(static_cast<int64_t>(calls.random() * 2147483647.0) % innerCount);
        std::swap(stretch[k], stretch[idx]);
      }
      // Makes the next line's first copy begin at the first line's start edge. Size 100, old first
      // stretch 1.2 and new 0.8 give startEdge -60 and along -60 + 40 = -20, whose edge is again
      // centre - 60.
      along = startEdge + (inner.size / 2) * stretch[0];
      if (offset != 0) along += (lo + calls.random() * (hi - lo)) * inner.size * offset;
    } else if (r.cumulativeOffset != 0) {
      // Each line shifts one offset further than the one before: offset 0.5 and pitch 40 put the
      // line after i = 1 at 2 × 40 × 0.5 = 40.
      along = (i + 1) * inner.pitch * offset;
    } else {
      along = i % 2 == 0 ? inner.pitch * offset : 0;
    }
  }
  // The near edges: the start edge on the axis the lines run along, and the source bounds' edge on
  // the other axis.
  if (vertical) {
    rect.left = bounds.left;
    rect.bottom = y.centre + startEdge;
  } else {
    rect.left = x.centre + startEdge;
    rect.bottom = bounds.bottom;
  }
  return rect;
}

namespace {

// Turns about c by moving c to the origin, rotating, and moving it back.
sdk::RealMatrix Rotation(double angle, sdk::RealPoint c) {
  sdk::RealMatrix m = sRealMath->matrixTranslate(-c.h, -c.v);
  m = sRealMath->matrixConcatRotate(m, angle);
  return sRealMath->matrixConcatTranslate(m, c.h, c.v);
}

// The order is: to the origin, the cell's turn, the scale, the jitter turn, the cell's
// translation, then back to c. A cell whose two scales are both zero skips the scaling.
sdk::RealMatrix CellMatrix(const TilingCell& cell, double angle, sdk::RealPoint c) {
  sdk::RealMatrix m = sRealMath->matrixTranslate(-c.h, -c.v);
  if (angle != 0) m = sRealMath->matrixConcatRotate(m, angle);
  if (cell.sx != 0 || cell.sy != 0) m = sRealMath->matrixConcatScale(m, cell.sx, cell.sy);
  if (cell.extraAngle != 0) m = sRealMath->matrixConcatRotate(m, cell.extraAngle);
  m = sRealMath->matrixConcatTranslate(m, cell.tx, cell.ty);
  return sRealMath->matrixConcatTranslate(m, c.h, c.v);
}

// Groups and compound paths are not transformed as a whole: each member gets the matrix.
void TransformLeaves(sdk::ArtHandle art, const sdk::RealMatrix& m) {
  const int16_t type = ArtTypeOf(art);
  if (IsContainerType(type)) {
    for (sdk::ArtHandle child = FirstChildOf(art); child != nullptr; child = NextSiblingOf(child))
      TransformLeaves(child, m);
    return;
  }
  sdk::check(sTransformArt->transformArt(art, &m, 1.0, kTransformOptions));
}

void TilingTransformArt(sdk::ArtHandle art, const TilingCell& cell, sdk::RealPoint c) {
  double angle = cell.angle;
  // A turn near a multiple of a half turn is made in two steps.
  const double halfTurns = std::round(std::abs(angle) / std::numbers::pi);
  if (std::abs(std::abs(angle) - halfTurns * std::numbers::pi) <= kHalfTurnTolerance) {
    TransformLeaves(art, Rotation(kPreRotation, c));
    angle -= kPreRotation;
  }
  TransformLeaves(art, CellMatrix(cell, angle, c));
}

// A closed path through the four corners, each segment built from its corner alone, with a stroke
// width of 0.
void TilingMakeBoundsRect(sdk::ArtHandle tilingGroup, const TilingRect& r, sdk::ArtHandle* path) {
  sdk::check(sArt->newArt(sdk::kArtPath, sdk::kPlaceInsideOnTop, tilingGroup, path));
  const sdk::RealPoint corners[] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}};
  sdk::PathSegment segments[4];
  for (int k = 0; k < 4; ++k) segments[k] = {corners[k], corners[k], corners[k], true};
  sdk::check(sPath->setPathSegments(*path, 0, 4, segments));
  sdk::check(sPath->setPathClosed(*path, true));
  sdk::PathStyle style;
  style.stroke.width = 0;
  style.stroke.miterLimit = 0;
  sdk::check(sPathStyle->setPathStyle(*path, &style));
}

}  // namespace

sdk::ErrorCode TilingGenerateArt(const GenerationTarget& target, const TilingPGParams& record) {
  return FirstHostError([&] {
    sdk::RealRect bounds{};
    // The bounds without stroke give the size of each cell.
    const sdk::ErrorCode boundsError =
        sArt->getArtTransformBounds(target.source, nullptr, sdk::kBoundsWithoutStroke, &bounds);
    // Art without extent has nothing to tile.
    if (boundsError == sdk::kNotFound) return;
    sdk::check(boundsError);
    // The whole copy count goes to the budget before any copy is made.
    target.budget.ReserveCopies(TilingCopyCount(record), target.source);
    // Seeding before the layout makes every rebuild draw the same numbers.
    sRandom->setRandomSeed(record.seed);
    const sdk::RealPoint centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    const bool vertical = record.offsetDirection != 0;
    // lineOrder stacks the line groups and copyOrder stacks the copies within a line; which record
    // field feeds each one swaps with the direction.
    const sdk::PaintOrder lineOrder = OrderOf(vertical ? record.stackingH : record.stackingV);
    const sdk::PaintOrder copyOrder = OrderOf(vertical ? record.stackingV : record.stackingH);
    sdk::ArtHandle line = nullptr;
    const TilingRect rect = TilingLayout(
        record, bounds,
        {[] { return sRandom->randomReal(); },
         [&](int32_t) { sdk::check(sArt->newArt(sdk::kArtGroup, lineOrder, target.newGroup, &line)); },
         [&](const TilingCell& cell) {
           sdk::ArtHandle copy = nullptr;
           // Copies go into the line group that the line callback opened just before this line's
           // cells.
           sdk::check(sArt->duplicateArt(target.source, copyOrder, line, &copy));
           TilingTransformArt(copy, cell, centre);
         }});
    sdk::ArtHandle frame = nullptr;
    TilingMakeBoundsRect(target.newGroup, rect, &frame);
    // With the clip mask, the group is clipped and the frame, already placed inside on top,
    // becomes its clipping path.
    if (record.clipMask != 0) {
      sdk::check(sGroup->setGroupClipped(target.newGroup, true));
      sdk::PathStyle style;
      sdk::check(sPathStyle->getPathStyle(frame, &style));
      style.clip = true;
      sdk::check(sPathStyle->setPathStyle(frame, &style));
    }
  });
}

// Gives the panel's record a new seed when its seed is not fixed, then stores the record on the
// art.
sdk::ErrorCode TilingStoreParamsInLiveArt(sdk::ArtHandle art) {
  return FirstHostError([&] {
    PGRecordCopy copy = PGRecordCopy::OfCurrent(kPGTiling);
    auto& record = RecordOf<TilingPGParams>(copy.header());
    if (record.seedFixed == 0) {
      int32_t& counter = gGlobals->seedAccumulator;
      // The accumulator grows by a random amount on each call, so two stores within one tick still
      // get different seeds.
      counter = static_cast<int32_t>(counter + sRandom->randomReal() * 10000);
      const uint32_t ticks = win::tickCount() & 0x7fffffffu;
      // Masking to 31 bits keeps the seed non-negative.
      record.seed = static_cast<int32_t>((ticks + static_cast<uint32_t>(counter)) & 0x7fffffffu);
      // The stored record is marked fixed, so its seed stays with the object on later stores.
      record.seedFixed = 1;
    }
    sdk::check(StoreParamsInLiveArt(*FindPGFilter(kPGTiling), art, copy.header()));
  });
}

}  // namespace kaleidon
