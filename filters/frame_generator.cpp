/*
 * Builds the frame's copies in two passes. The first pass computes a list of placements: StepsOf
 * turns the spacing into side and corner steps, and CounterClockwise or Clockwise walks the four
 * sides through a Layout. The second pass duplicates the source once per placement, jitters it,
 * moves it into place and restacks the copies. FrameCopyCount gives the size of the work before
 * any placement is built.
 */
#include "filters/frame_generator.h"

#include <algorithm>
#include <numbers>

#include "core/art_access.h"
#include "core/host_call.h"
#include "filters/circle_copies.h"
#include "suites/host_suites.h"

namespace kaleidon {
namespace {

constexpr Real kPi = std::numbers::pi;

// Jitter needs random on and at least one of the six flags set; otherwise JitterArtList is never
// called.
bool JitterOn(const FramePGParams& r) {
  return r.randomOn != 0 && (r.jitterAnchorH != 0 || r.jitterAnchorV != 0 || r.jitterInH != 0 || r.jitterInV != 0 ||
                             r.jitterOutH != 0 || r.jitterOutV != 0);
}

// Corner copies exist only at zero offset; any other offset shifts the next side through oX and oY
// instead.
bool CornersMade(const FramePGParams& r) { return r.placeAtCorners != 0 && r.cornerOffset == 0.0; }

// The steps along x and y and to the corners, and the sides' shift at the corners.
struct Steps {
  // sX and sY are the gaps between copies along x and y sides; cX and cY are the gaps from a
  // side's last copy to the corner and on; oX and oY are the offset times those.
  Real sX, cX, sY, cY, oX, oY;
  bool negative;
};

// Relative spacing example: counter-clockwise, w=100, h=50, sideStep 1.2, cornerStep 0.5. Then
// sX=120 and cX=50. Unless the angle is kept, sY=120 and cY=50, because turned copies span their
// width along y; with the angle kept, sY=60 and cY=25.
Steps StepsOf(const FramePGParams& r, Real w, Real h) {
  const bool absolute = r.spacingUnit == kFrameAbsoluteSpacing;
  const Real a = r.sideStep, b = r.cornerStep;
  Steps s{};
  // Counter-clockwise the first side runs along x; a turned copy's extent along a y side is then
  // its width, and clockwise the other way round.
  if (r.direction == kFrameCounterClockwise) {
    s.sX = absolute ? a : w * a;
    s.cX = absolute ? b : w * b;
    s.sY = absolute ? a : r.keepAngle != 0 ? h * a : s.sX;
    s.cY = absolute ? b : r.keepAngle != 0 ? h * b : s.cX;
  } else {
    s.sY = absolute ? a : h * a;
    s.cY = absolute ? b : h * b;
    s.sX = absolute ? a : r.keepAngle != 0 ? w * a : s.sY;
    s.cX = absolute ? b : r.keepAngle != 0 ? w * b : s.cY;
  }
  s.oX = r.cornerOffset * s.cX;
  s.oY = r.cornerOffset * s.cY;
  s.negative = s.oX < 0;
  return s;
}

class Layout {
 public:
  Layout(const FramePGParams& r, std::vector<FramePlacement>& out)
      : keep_(r.keepAngle != 0), corners_(CornersMade(r)), out_(out) {}
  // A kept angle stores 0, so the copy is only moved.
  void Place(Real x, Real y, Real angle) { out_.push_back({x, y, keep_ ? 0 : angle, false}); }
  // A dropped corner still advances the walk by the corner steps.
  void Corner(Real x, Real y, Real angle) {
    if (corners_) Place(x, y, angle);
  }
  void PlaceInTwoTurns(Real x, Real y, Real angle) { out_.push_back({x, y, keep_ ? 0 : angle, true}); }

 private:
  bool keep_;
  bool corners_;
  std::vector<FramePlacement>& out_;
};

void CounterClockwise(const FramePGParams& r, const Steps& s, Layout& l) {
  // Negative counts act as 0, matching FrameCopyCount and the reserve.
  const int32_t nH = std::max(r.horizontalCopies, 0), nV = std::max(r.verticalCopies, 0);
  Real x = 0, y = 0;
  for (int32_t i = 0; i < nH; ++i) l.Place(i * s.sX, 0, 0);
  // With nH=3, sX=10 and cX=4, the side's copies land at x=0, 10 and 20, and x becomes 30+4-10=24,
  // which is cX past the last copy.
  x = nH * s.sX + s.cX - s.sX;
  l.Corner(x, 0, kPi / 4);
  // A negative offset shifts the next side along y; otherwise it pulls x back.
  if (s.negative) {
    y = s.cY + s.oY;
  } else {
    x -= s.oX;
    y = s.cY;
  }
  for (int32_t i = 0; i < nV; ++i, y += s.sY) l.Place(x, y, kPi / 2);
  y += s.cY - s.sY;
  l.Corner(x, y, 3 * kPi / 4);
  if (s.negative) {
    x -= s.oX + s.cX;
  } else {
    y -= s.oY;
    x -= s.cX;
  }
  // The third side's pi/2 is applied twice in Generate, giving pi in total.
  for (int32_t i = 0; i < nH; ++i, x -= s.sX) l.PlaceInTwoTurns(x, y, kPi / 2);
  x += s.sX - s.cX;
  l.Corner(x, y, 5 * kPi / 4);
  if (s.negative) {
    y -= s.oY + s.cY;
  } else {
    x += s.oX;
    y -= s.cY;
  }
  for (int32_t i = 0; i < nV; ++i, y -= s.sY) l.Place(x, y, 3 * kPi / 2);
  y += s.sY - s.cY;
  l.Corner(x, y, 7 * kPi / 4);
}

// Mirrors CounterClockwise: it starts up the y side, and the angles are negative.
void Clockwise(const FramePGParams& r, const Steps& s, Layout& l) {
  const int32_t nH = std::max(r.horizontalCopies, 0), nV = std::max(r.verticalCopies, 0);
  Real x = 0, y = 0;
  for (int32_t j = 0; j < nV; ++j) l.Place(0, j * s.sY, 0);
  y = nV * s.sY + s.cY - s.sY;
  l.Corner(0, y, -kPi / 4);
  if (s.negative) {
    x = s.cX;
    y += s.oY;
  } else {
    x = s.cX - s.oX;
  }
  for (int32_t i = 0; i < nH; ++i, x += s.sX) l.Place(x, y, -kPi / 2);
  x += s.cX - s.sX;
  l.Corner(x, y, -3 * kPi / 4);
  if (s.negative) {
    x += s.oX;
    y -= s.cY;
  } else {
    y -= s.cY - s.oY;
  }
  for (int32_t j = 0; j < nV; ++j, y -= s.sY) l.PlaceInTwoTurns(x, y, -kPi / 2);
  y += s.sY - s.cY;
  l.Corner(x, y, -5 * kPi / 4);
  if (s.negative) {
    y -= s.oY;
    x -= s.cX;
  } else {
    x -= s.cX - s.oX;
  }
  for (int32_t i = 0; i < nH; ++i, x -= s.sX) l.Place(x, y, -3 * kPi / 2);
  x += s.sX - s.cX;
  l.Corner(x, y, -7 * kPi / 4);
}

// Passed to the callback through a void pointer; it lives on Generate's stack for the whole loop.
struct JitterContext {
  Real width, height;
  const FramePGParams* record;
};

void JitterSegment(PathSegment& segment, const SegmentDraws& draws, const void* context) {
  const auto& c = *static_cast<const JitterContext*>(context);
  FrameJitterSegment(segment, draws.r, c.width, c.height, *c.record);
}

void Generate(const GenerationTarget& target, const FramePGParams& r) {
  // Seeded first, so every draw this generation takes follows from r.seed.
  sRandom->setRandomSeed(r.seed);
  sdk::RealRect bounds;
  sdk::check(sArt->getArtTransformBounds(target.source, nullptr, sdk::kBoundsWithoutStroke, &bounds));
  const Real w = bounds.right - bounds.left, h = bounds.top - bounds.bottom;
  const RealPoint centre{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
  // Counted before the layout, whose placements alone would outgrow memory for a count no panel offers.
  target.budget.ReserveCopies(FrameCopyCount(r), target.source);
  const std::vector<FramePlacement> layout = FrameLayout(r, w, h);
  std::vector<sdk::ArtHandle> copies;
  copies.reserve(layout.size());
  const bool jitter = JitterOn(r);
  const JitterContext context{w, h, &r};
  for (const FramePlacement& place : layout) {
    const sdk::ArtHandle copy = DuplicateArt(target.source, sdk::kPlaceInsideOnBottom, target.newGroup);
    copies.push_back(copy);
    // Jitter happens before placement, so its offsets lie along the source's own axes.
    if (jitter) JitterArtList(copy, JitterSegment, &context);
    if (place.inTwoTurns)
      static_cast<void>(
          FirstHostError([&] { TransformLeaves(copy, FramePlaceMatrix(0, 0, place.angle, centre)); }));
    TransformLeaves(copy, FramePlaceMatrix(place.x, place.y, place.angle, centre));
  }
  RestackCopies(target.newGroup, copies, r.randomOn != 0 && r.randomOrder != 0, r.reverseOrder != 0);
}

}  // namespace

int64_t FrameCopyCount(const FramePGParams& record) {
  // Computed in 64 bits so large counts cannot overflow: 2e9 copies per side gives 8e9, plus 4 for
  // the corners.
  return 2 * int64_t{std::max(record.horizontalCopies, 0)} + 2 * int64_t{std::max(record.verticalCopies, 0)} +
         (CornersMade(record) ? 4 : 0);
}

std::vector<FramePlacement> FrameLayout(const FramePGParams& record, Real width, Real height) {
  std::vector<FramePlacement> layout;
  layout.reserve(static_cast<size_t>(FrameCopyCount(record)));
  const Steps steps = StepsOf(record, width, height);
  Layout place(record, layout);
  if (record.direction == kFrameCounterClockwise)
    CounterClockwise(record, steps, place);
  else
    Clockwise(record, steps, place);
  return layout;
}

sdk::RealMatrix FramePlaceMatrix(Real x, Real y, Real angle, RealPoint centre) {
  return TurnScaleMove(angle, 1, 1, centre, {x, y});
}

void FrameJitterSegment(PathSegment& s, const Real draws[6], Real w, Real h, const FramePGParams& r) {
  Real d[6];
  // Centres each draw. With a draw of 0.8, anchorAmountH 0.2 and w=100, dx = 0.3×0.2×100 = 6; the
  // anchor and both of its handles move by 6, so the curve keeps its shape.
  for (int i = 0; i < 6; ++i) d[i] = draws[i] - 0.5;
  if (r.jitterAnchorH != 0) {
    const Real dx = d[0] * r.anchorAmountH * w;
    s.p.h += dx;
    s.in.h += dx;
    s.out.h += dx;
  }
  if (r.jitterAnchorV != 0) {
    const Real dy = d[1] * r.anchorAmountV * h;
    s.p.v += dy;
    s.in.v += dy;
    s.out.v += dy;
  }
  if (r.jitterInH != 0) {
    s.in.h += d[2] * r.inAmountH * w;
    // A handle moved on its own breaks the smooth join, so the anchor becomes a corner.
    s.corner = true;
  }
  if (r.jitterInV != 0) {
    s.in.v += d[3] * r.inAmountV * h;
    s.corner = true;
  }
  if (r.jitterOutH != 0) {
    s.out.h += d[4] * r.outAmountH * w;
    s.corner = true;
  }
  if (r.jitterOutV != 0) {
    s.out.v += d[5] * r.outAmountV * h;
    s.corner = true;
  }
}

// The first host failure inside Generate becomes the returned code.
sdk::ErrorCode FrameGenerateArt(const GenerationTarget& target, const FramePGParams& record) {
  return FirstHostError([&] { Generate(target, record); });
}

}  // namespace kaleidon
