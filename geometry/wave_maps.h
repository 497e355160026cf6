// The multi-wave's point maps and its two path drivers. The wave bends paths by a cosine of a
// number of cycles laid across their joint bounding box: the drag sets the amplitude, the cursor
// the wave's origin. Five styles use three maps (proportional, uniform, curl), each in a
// horizontal form (the phase runs along x, y moves) and a vertical one (x and y exchanged).
// The live multi-wave effect calls the same set-up and segment kernel with a simulated drag.
#pragma once

#include <cstdint>

#include "geometry/drag_state.h"
#include "geometry/path_segment.h"
#include "geometry/segment_deformer.h"

namespace kaleidon {

constexpr int16_t kWaveStyleCount = 5;
constexpr int16_t kWaveCurlStyle = 4;

// The map parameters a driver sets before it maps a path, in the horizontal form's terms (the
// vertical maps read them with x and y exchanged).
struct WaveMapParams {
  Real origin = 0;         // X0: the phase is measured along x from here
  Real referenceLine = 0;  // Yr: the proportional maps move y in proportion to y - Yr
  Real amplitude = 0;      // K
  Real centre = 0;         // the box centre along x (the curl's new x is laid about it)
  Real cursor = 0;         // the current point's x (the curl's phase offset)
};
extern WaveMapParams gWaveMapParams;

// Point maps (point, half-wave length W, drag vector, cycles n); each answers 0.
sdk::ErrorCode WaveMapProportional(RealPoint& p, Real w, RealPoint drag, Real cycles);
sdk::ErrorCode WaveMapUniform(RealPoint& p, Real w, RealPoint drag, Real cycles);
sdk::ErrorCode WaveMapCurl(RealPoint& p, Real w, RealPoint drag, Real cycles);
sdk::ErrorCode WaveMapProportionalV(RealPoint& p, Real w, RealPoint drag, Real cycles);
sdk::ErrorCode WaveMapUniformV(RealPoint& p, Real w, RealPoint drag, Real cycles);
sdk::ErrorCode WaveMapCurlV(RealPoint& p, Real w, RealPoint drag, Real cycles);

// What a driver works out from the drag state for one style: whether paths are left alone, and
// else the map, W, the drag vector, the map parameters and, for the curl, the scale that first
// compresses each path along the wave about the box centre.
struct WaveSetup {
  bool leaveAlone = true;
  WavePointMapFn map = nullptr;
  WaveManyMapFn mapMany = nullptr;
  Real amount = 0;  // W
  RealPoint dragVector;
  Real cycles = 0;
  WaveMapParams params;
  bool preScale = false;  // curl: scale by `scale` about `scaleCentre` before mapping
  RealPoint scale{1, 1};
  RealPoint scaleCentre;
};
// A style outside 0..4, a box of no extent, cycles that are not a positive number or points that
// are not finite leave the paths alone.
WaveSetup SetUpWave(const ToolDragState& drag, int16_t style, Real cycles, bool vertical);

// Applies the set-up's pre-scale to segments (anchors and handles), in place.
void PreScaleWaveSegments(const WaveSetup& setup, PathSegment* segments, int32_t n);

// Maps the n >= 2 (already pre-scaled) segments of one path into `buffer` (kSegmentBufferSlots
// slots); `count` receives the number of mapped segments, 0 when the path is to stay as it was
// (too many segments, or a point that left the range of reals).
sdk::ErrorCode WaveSegments(const WaveSetup& setup, int16_t style, const PathSegment* segments, int32_t n,
                            bool closed, PathSegment* buffer, int32_t& count);

// Scales an art about `centre` by (sx, sy) through the host; groups and compound paths are walked.
sdk::ErrorCode ScaleArtAbout(sdk::ArtHandle art, Real sx, Real sy, RealPoint centre);

// Deform one host path with the drag state's bounds, points and output buffer. The curl style
// first scales the path (also for a zero drag). A path left alone, with fewer than 2 segments, or
// that would pass the buffer or leave the range of reals stays as it was with 0.
sdk::ErrorCode WavePathHorizontal(const ToolDragState& drag, sdk::ArtHandle path, int16_t style, Real cycles);
sdk::ErrorCode WavePathVertical(const ToolDragState& drag, sdk::ArtHandle path, int16_t style, Real cycles);

}  // namespace kaleidon
