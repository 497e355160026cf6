// The segment deformers: map one cubic through a point map and either write the mapped curve back
// or ask the caller to split it first; and the two split helpers.
//
// A deformer works on a segment pair: it reads the anchor and out-handle of pair[0] and the
// in-handle and anchor of pair[1]; pair[0].in and pair[1].out pass through untouched. The pair is
// written when the curve is accepted; a deformer that asks for a split may first set the curve's
// inner handles, which the split then takes. Results: kSegmentAccepted, kSegmentSplitWanted (only
// while `subdivide` is set), or the map's failure code with the pair unchanged. A mapped point that
// is not a finite number fails with kMapOverflow, so nothing that is not finite is ever written.
#pragma once

#include <cstdint>

#include "geometry/drag_state.h"
#include "geometry/path_segment.h"
#include "platform/sdk/suites/real_bezier.h"
#include "presets/records/path3d.h"

namespace kaleidon {

// The anchors the last deformer call mapped, which a caller keeps across the calls for one path and
// one set of map values: a curve starts where the piece before it ended, or where the piece it was
// split from started, so its start anchor is then not mapped again. Entries are found by the exact
// bits of the source point, so a reuse gives the very result a new map would.
struct MappedAnchors {
  struct Entry {
    RealPoint source, mapped;
    double z = 0;  // 3D: the mapped depth
    sdk::ErrorCode result = 0;
    bool held = false;
  };
  Entry start, end;
};

// Points left as they are until written, where an array of points would first be cleared.
template <int N>
union UnsetPoints {
  UnsetPoints() {}
  RealPoint at[N];
};

// A 2D path's source curves answered ahead, eight at a time, by the deformer a caller gives this to
// across its calls for one path and one set of map values: a call for the next source curve at its
// first try takes its answer from here, the very answer the curve would get alone.
struct CurvesAnswered {
  CurvesAnswered(const PathSegment* path, int32_t n, bool closed)
      : segments(path), count(n), curves(closed ? n : n - 1) {}
  const PathSegment* segments;
  int32_t count, curves;
  int32_t first = 0, end = 0, next = 0;  // the curves answered, and the next one a call takes
  UnsetPoints<1> lastAnchor;             // the mapped end anchor of the last batch, and its answer
  sdk::ErrorCode lastResult = 0;
  // Per curve: whether it is answered here, whether it wants a split, whether a mapped point is not
  // finite, whether the map answered 0 for every point, and its four points.
  int64_t settled[8], split[8], overflow[8];
  bool answeredAll[8];
  UnsetPoints<8> out[4];
};

// A 2D map over `count` points at once, for a map that answers 0 for every point (the warp's and
// the wave's): the very points `count` calls of its one-point form give, in one call whose points
// do not wait for each other.
template <class... Values>
using ManyPointMapFn = void (*)(RealPoint* points, int32_t count, Values... values);
using WarpManyMapFn = ManyPointMapFn<Real, RealPoint, int32_t>;
using WaveManyMapFn = ManyPointMapFn<Real, RealPoint, Real>;
// The same for a map that may answer kPointOutsideArea: each point's answer goes into `results`.
using CraftManyMapFn = void (*)(RealPoint* points, int32_t count, sdk::ErrorCode* results, Real radius,
                                RealPoint dragVector);
using LensManyMapFn = void (*)(RealPoint* points, int32_t count, sdk::ErrorCode* results, RealPoint size, Real amount,
                               int16_t option);
// 3D: the record's point map over `count` points at once, each entering as (x[i], y[i], 0) and
// leaving as (x[i], y[i], z[i]): three arrays of coordinates, which the map reads and writes eight
// at a time as they lie. A point the one-point map fails on comes out not finite.
using Many3DMapFn = void (*)(_3DTFilterParams& params, double* x, double* y, double* z, int32_t count);

// 3D: maps through the record's point map about its mapping centre, with its perspective.
// `largestDepth` receives the larger mapped z of the two anchors. With `mapMany` (the map's
// many-point form) a curve's points are mapped in one call.
// Each deformer takes the caller's MappedAnchors where it keeps one (null: every point is mapped).
sdk::ErrorCode DeformSegment3D(_3DTFilterParams& params, PathSegment pair[2], double& largestDepth,
                               bool subdivide, MappedAnchors* anchors = nullptr,
                               Many3DMapFn mapMany = nullptr);

// 3D: a whole path of n >= 2 segments into `buffer` by DeformPathInBuffer, each call as
// DeformSegment3D with one MappedAnchors for the path, with the same result; a curve the map fails on
// is left unmapped and the path goes on. `largestDepth` receives the largest depth a call gave
// (-kRealMax where none). With `mapMany` the source curves are answered ahead, several at a time.
void DeformPath3D(_3DTFilterParams& params, Many3DMapFn mapMany, const PathSegment* segments, int32_t n,
                  bool closed, PathSegment* buffer, int32_t& count, double& largestDepth);

// Craft and lens also read the drag state: the craft reference point (current or mouse-down point
// by `incrementalMove`) and the lens box's right-bottom corner (`currentPoint`).
// Craft and lens map a curve's points with one call of `mapMany` where it is given; craft takes
// the answers for a path's source curves from `answered` where it is given too.
sdk::ErrorCode DeformSegmentCraft(const ToolDragState& drag, CraftPointMapFn map,
                                  PathSegment pair[2], bool subdivide, Real amount,
                                  RealPoint dragVector, MappedAnchors* anchors = nullptr,
                                  CraftManyMapFn mapMany = nullptr, CurvesAnswered* answered = nullptr);
sdk::ErrorCode DeformSegmentLens(const ToolDragState& drag, int16_t lensKind, LensPointMapFn map,
                                 PathSegment pair[2], bool subdivide, RealPoint size, Real amount,
                                 int16_t option, MappedAnchors* anchors = nullptr,
                                 LensManyMapFn mapMany = nullptr);
// Warp and wave map a curve's points with one call of `mapMany` where it is given (the map's own
// form over many points), else point by point with `map`.
sdk::ErrorCode DeformSegmentWarp(int16_t style, WarpPointMapFn map, PathSegment pair[2],
                                 bool subdivide, Real amount, RealPoint dragVector, int32_t option,
                                 MappedAnchors* anchors = nullptr, WarpManyMapFn mapMany = nullptr);
sdk::ErrorCode DeformSegmentWave(int16_t style, WavePointMapFn map, PathSegment pair[2],
                                 bool subdivide, Real amount, RealPoint dragVector, Real cycles,
                                 MappedAnchors* anchors = nullptr, WaveManyMapFn mapMany = nullptr);

// A whole path of n >= 2 segments through DeformSegmentWarp (DeformSegmentWave) into `buffer` by
// DeformPathInBuffer, with the same result; with `mapMany` the source curves are answered ahead
// (CurvesAnswered), their points through it eight curves at a time, each anchor once.
sdk::ErrorCode DeformPathWarp(int16_t style, WarpPointMapFn map, WarpManyMapFn mapMany, Real amount,
                              RealPoint dragVector, int32_t option, const PathSegment* segments, int32_t n,
                              bool closed, PathSegment* buffer, int32_t& count);
sdk::ErrorCode DeformPathWave(int16_t style, WavePointMapFn map, WaveManyMapFn mapMany, Real amount,
                              RealPoint dragVector, Real cycles, const PathSegment* segments, int32_t n,
                              bool closed, PathSegment* buffer, int32_t& count);

// De Casteljau at t = 0.5 of the curve from `start` to `end`: gives both the outer handles of
// their halves and answers the new smooth anchor between them.
PathSegment SplitCurveAtMidpoint(PathSegment& start, PathSegment& end);

// Splits the curve between slots i and i+1 at its middle (de Casteljau); slots i+1 .. last-1 move
// up by one and the new smooth anchor goes into slot i+1. `last` is the index of the last used slot
// after the insertion; the buffer must hold it.
void SplitSegmentAtMidpoint(PathSegment* buffer, int32_t i, int32_t last);

// The same at parameter t of `curve` (the curve of slots i and i+1) through the host's divide;
// nothing happens for t outside 0..1.
void SplitSegmentAt(const sdk::RealBezier& curve, PathSegment* buffer, int32_t i, int32_t last,
                    Real t);

// A segment copied member by member. A copy of the whole struct reads the corner flag together with
// its padding as one word, which waits for the flag's one-byte store just before it (a deformer
// marks its corners) to leave the store buffer: a third of the buffer protocol's time.
inline void CopySegment(PathSegment& to, const PathSegment& from) {
  to.p = from.p;
  to.in = from.in;
  to.out = from.out;
  to.corner = from.corner;
}

// The deformers' caller protocol for one curve of a kSegmentBufferSlots-slot buffer: maps the
// curve from slot j to `end` with `deform(pair, subdivide)` (one of the deformers, bound to its
// map and values), halving the first unmapped piece whenever the deformer asks and the buffer has
// room, and accepting without the test once it has none. The ends of the pieces still to map wait
// as a stack at the buffer's far end, nearest on top, so that a split moves nothing; the pieces in
// path order occupy slots 0 .. i, and i never passes kLastBufferSlot. On success slot j is the
// curve's mapped end; a failure of `deform` is returned at once with slot j the last piece mapped.
template <class Deform>
sdk::ErrorCode DeformCurveInBuffer(PathSegment* buffer, int32_t& j, int32_t& i,
                                   const PathSegment& end, Deform deform) {
  PathSegment* const stackBase = buffer + kSegmentBufferSlots;
  int32_t pending = 1;
  CopySegment(stackBase[-1], end);
  i = j + 1;
  bool subdivide = true;
  for (;;) {
    PathSegment& pieceEnd = stackBase[-pending];
    PathSegment pair[2];
    CopySegment(pair[0], buffer[j]);
    CopySegment(pair[1], pieceEnd);
    const sdk::ErrorCode result = deform(pair, subdivide);
    if (result == kSegmentSplitWanted) {
      if (i < kLastBufferSlot) {
        ++i;
        buffer[j].out = pair[0].out;
        pieceEnd.in = pair[1].in;
        const PathSegment middle = SplitCurveAtMidpoint(buffer[j], pieceEnd);
        stackBase[-++pending] = middle;
      } else {
        subdivide = false;
      }
      continue;
    }
    if (result != kSegmentAccepted) return result;
    CopySegment(buffer[j++], pair[0]);
    if (pending == 1) {
      CopySegment(buffer[j], pair[1]);
      return kSegmentAccepted;
    }
    CopySegment(buffer[j], pieceEnd);
    buffer[j].in = pair[1].in;
    --pending;
  }
}

// Maps a whole path of n >= 2 segments into `buffer`, curve by curve with DeformCurveInBuffer;
// each curve starts from its source anchor with the in-handle mapped by the curve before. A closed
// path's closing curve ends at anchor 0 with the out-handle mapped by its first curve, and anchor 0
// then takes the closing curve's in-handle; an open path's end handles are put on their anchors.
// `count` receives the number of mapped segments, or 0 when a curve found no room in the buffer
// (the path is then to be left as it was). A failure of `deform` is returned at once.
template <class Deform>
sdk::ErrorCode DeformPathInBuffer(const PathSegment* segments, int32_t n, bool closed,
                                  PathSegment* buffer, int32_t& count, Deform deform) {
  int32_t j = 0, i = 0;
  count = 0;
  CopySegment(buffer[0], segments[0]);
  auto deformCurve = [&](int32_t start, const PathSegment& end, bool& fits) {
    fits = j < kSubdivisionLimit;
    if (!fits) return sdk::kNoError;
    const RealPoint mappedIn = buffer[j].in;
    CopySegment(buffer[j], segments[start]);
    if (start > 0) buffer[j].in = mappedIn;
    return DeformCurveInBuffer(buffer, j, i, end, deform);
  };
  bool fits = true;
  for (int32_t k = 0; k + 1 < n; ++k) {
    if (const sdk::ErrorCode result = deformCurve(k, segments[k + 1], fits)) return result;
    if (!fits) return sdk::kNoError;
  }
  if (closed) {
    PathSegment first = segments[0];
    first.out = buffer[0].out;
    if (const sdk::ErrorCode result = deformCurve(n - 1, first, fits)) return result;
    if (!fits) return sdk::kNoError;
    CopySegment(buffer[0], buffer[j]);
    count = j;
  } else {
    buffer[0].in = buffer[0].p;
    buffer[j].out = buffer[j].p;
    count = j + 1;
  }
  return sdk::kNoError;
}

}  // namespace kaleidon
