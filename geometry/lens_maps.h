// The lens: an ellipse of a width and height laid over the artwork, inside which the points of
// the selected paths move by one of three geometric lens types (fish-eye, magnifier, twirl), or
// whole paths shrink towards the lens centre (the tone lens). The point maps work in a circle of
// radius w / 2 after stretching vertical offsets by w / h. The lens tool and the live lens
// effect both drive these kernels.
#pragma once

#include <cstdint>

#include "geometry/drag_state.h"
#include "geometry/path_segment.h"
#include "geometry/point_box.h"
#include "geometry/segment_deformer.h"

namespace kaleidon {

enum LensType : int16_t {
  kLensFishEye = 0,  // "魚眼レンズ"
  kLensMagnify = 1,  // "拡大レンズ"
  kLensTwirl = 2,    // "旋回レンズ"
  kLensTone = 3,     // "トーンレンズ"
};
constexpr int16_t kLensTypeCount = 4;
extern const char* const kLensTypeLabels[kLensTypeCount];

// The ranges of the lens amounts; values from records are held to them before use.
constexpr Real kMaxMagnification = 200;
constexpr Real kMaxTwirlAngle = 200 * 3.14159265358979323846;
constexpr int16_t kMaxTwirlCycle = 4000;
constexpr Real kMinLensSize = 1;
constexpr Real kMaxLensSize = 16383;

// Point maps (point, lens size (w, h), amount, option = the twirl cycle). The lens centre is the
// drag state's tool centre. They answer 0 when they handled the point and kPointOutsideArea for a
// point on or outside the rim, which stays.
sdk::ErrorCode LensBulgePoint(RealPoint& p, RealPoint size, Real amount, int16_t option);
sdk::ErrorCode LensPinchPoint(RealPoint& p, RealPoint size, Real amount, int16_t option);
sdk::ErrorCode LensMagnifyPoint(RealPoint& p, RealPoint size, Real amount, int16_t option);
sdk::ErrorCode LensTwirlPoint(RealPoint& p, RealPoint size, Real amount, int16_t option);
sdk::ErrorCode LensWaveTwirlPoint(RealPoint& p, RealPoint size, Real amount, int16_t option);
// The same maps over many points at once (see LensManyMapFn).
void LensBulgeMany(RealPoint* points, int32_t count, sdk::ErrorCode* results, RealPoint size, Real amount,
                   int16_t option);
void LensPinchMany(RealPoint* points, int32_t count, sdk::ErrorCode* results, RealPoint size, Real amount,
                   int16_t option);
void LensMagnifyMany(RealPoint* points, int32_t count, sdk::ErrorCode* results, RealPoint size, Real amount,
                     int16_t option);
void LensTwirlMany(RealPoint* points, int32_t count, sdk::ErrorCode* results, RealPoint size, Real amount,
                   int16_t option);
void LensWaveTwirlMany(RealPoint* points, int32_t count, sdk::ErrorCode* results, RealPoint size, Real amount,
                       int16_t option);

// The lens amounts of a record or an effect dictionary.
struct LensAmounts {
  int16_t type = kLensFishEye;
  Real thickness = 0;
  Real magnification = 1;
  Real twirlAngle = 0;
  int16_t cycle = 1;
  RealPoint size{100, 100};
};

// The map (one point and many), amount and option of the lens types 0..2, the amounts held to their
// ranges (a value that is not a number counts as neutral); `map` is null for neutral amounts and
// other types.
struct LensSetup {
  int16_t type = kLensFishEye;
  LensPointMapFn map = nullptr;
  LensManyMapFn mapMany = nullptr;
  Real amount = 0;
  int16_t option = 0;
  RealPoint size{100, 100};
};
LensSetup SetUpLens(const LensAmounts& amounts);
// The lens size held to 1..16383 on each axis.
RealPoint ClampLensSize(RealPoint size);

// What a drag needs to know of a path's points as they were at its start to pass the path by
// unread: their box, and whether a lens clear of them gives the path back bit for bit (no
// coordinate a negative zero, an open path's end handles on its ends, fewer segments than the
// buffer's limit).
struct LensPathExtent {
  PointBox box;
  bool staysWhenClear = false;
};
LensPathExtent LensPathExtentOf(const PathSegment* segments, int32_t n, bool closed);
// Whether LensSegments, with the drag state's lens, gives the path of `extent` back as it was
// without mapping a point of it.
bool LensPassesBy(const ToolDragState& drag, const LensSetup& setup, const LensPathExtent& extent);

// Maps the n >= 2 segments of one path into `buffer` (kSegmentBufferSlots slots) with the drag
// state's tool centre and current point (the lens box's right-bottom corner). A curve whose two
// anchors lie outside the lens box first gets an anchor where it passes through the box.
// `count` receives the number of mapped segments, 0 when the path is to stay as it was (neutral
// amounts, too many segments, or a point that left the range of reals).
sdk::ErrorCode LensSegments(const ToolDragState& drag, const LensSetup& setup, const PathSegment* segments,
                            int32_t n, bool closed, PathSegment* buffer, int32_t& count);

// The tone lens's scale factors for an object centred at `objectCentre`: false when the centre
// lies on or outside the lens (the object stays), or the factors are (1, 1).
bool ToneLensFactors(RealPoint lensCentre, RealPoint size, RealPoint minSize, RealPoint objectCentre,
                     RealPoint& factors);

// Deforms one host path in place for lens types 0..2 with the drag state's tool centre, current
// point and output buffer; 0 also when nothing was done. Host errors are answered.
sdk::ErrorCode LensDeformPath(const ToolDragState& drag, sdk::ArtHandle path, const LensAmounts& amounts);

// The tone lens: scales one host path about `scaleCentre` (none: the path is written back as it
// is) by the factors of ToneLensFactors for the drag state's tool centre.
sdk::ErrorCode LensScaleSegments(const ToolDragState& drag, sdk::ArtHandle path, const RealPoint* scaleCentre,
                                 int16_t type, RealPoint minSize, RealPoint size);

}  // namespace kaleidon
