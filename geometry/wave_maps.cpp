/*
 * Bends paths along a cosine wave: three maps are each written once as templates over a number
 * type, then wrapped as single-point and many-point function forms, horizontal and vertical. A
 * style table ties each map to a reference line and a drag sign, and SetUpWave turns the drag
 * state into a WaveSetup. The drivers build the set-up, scale the host art first for the curl
 * style, then pass each path's segments to WaveSegments. WaveSegments copies the set-up's
 * parameters into gWaveMapParams before DeformPathWave runs, because every map reads its
 * parameters only from there.
 */
#include "geometry/wave_maps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/art_utilities.h"
#include "geometry/axis_maps.h"
#include "geometry/fast_trig.h"
#include "geometry/segment_deformer.h"
#include "geometry/segment_work_block.h"
#include "suites/host_suites.h"

namespace kaleidon {

// Holds the parameters of the path being mapped at the moment; WaveSegments overwrites it for each
// path, so no map may run before that copy.
WaveMapParams gWaveMapParams;

namespace {

constexpr Real kPi = std::numbers::pi;

// Every map is written once over a number type, a double for one point or a Pack for several (see
// fast_trig.h), as Map(x, y, w, dy, cycles): the phase runs along x and y moves (a vertical map
// passes y and x), dy is the drag component across.

// The unsigned phase of x: |x - X0| pi n / W, multiplied out of a factor a pack works out once.
template <class T>
KALEIDON_PACK_INLINE T Phase(const T& x, Real w, Real cycles) { return Abs(x - gWaveMapParams.origin) * (kPi * cycles / w); }

// Moves y by K·dy·(y − Yr)·(cos φ + 1), a factor from 0 at a trough to 2 at a crest; points on the
// reference line never move. With K = 0.5, dy = 10, y − Yr = 4 and φ = 0, y grows by 0.5·10·4·2 =
// 40.
struct Proportional {
  template <class T>
  KALEIDON_PACK_INLINE static void Map(T& x, T& y, Real w, Real dy, Real cycles) {
    y += gWaveMapParams.amplitude * dy * (y - gWaveMapParams.referenceLine) * (Cosine(Phase(x, w, cycles)) + 1.0);
  }
};

// Every point moves by K·dy·cos φ whatever its y: by K·dy at x = X0, and by −K·dy where |x − X0| =
// W/n, since there φ = π.
struct Uniform {
  template <class T>
  KALEIDON_PACK_INLINE static void Map(T& x, T& y, Real w, Real dy, Real cycles) {
    y += gWaveMapParams.amplitude * dy * Cosine(Phase(x, w, cycles));
  }
};

// Unlike the other two, this map also rewrites x, as the box centre plus W·sin of a signed phase,
// so points left and right of the origin differ. y rises linearly with that signed phase rather
// than with a cosine. The cursor's offset leaves out the cycle count.
struct Curl {
  template <class T>
  KALEIDON_PACK_INLINE static void Map(T& x, T& y, Real w, Real dy, Real cycles) {
    const WaveMapParams& m = gWaveMapParams;
    const T signedPhase = (x - m.origin) * (kPi * cycles / w);
    const Real cursorPhase = (m.cursor - m.origin) / w * kPi;
    x = m.centre + w * Sine(signedPhase - cursorPhase);
    y += m.amplitude * dy * signedPhase;
  }
};

}  // namespace

// Each exported map instantiates MapOneAlongAxis with its functor; the bool picks the vertical
// form, which exchanges x and y.
sdk::ErrorCode WaveMapProportional(RealPoint& p, Real w, RealPoint d, Real n) { return MapOneAlongAxis<Proportional, false>(p, w, d, n); }
sdk::ErrorCode WaveMapUniform(RealPoint& p, Real w, RealPoint d, Real n) { return MapOneAlongAxis<Uniform, false>(p, w, d, n); }
sdk::ErrorCode WaveMapCurl(RealPoint& p, Real w, RealPoint d, Real n) { return MapOneAlongAxis<Curl, false>(p, w, d, n); }
sdk::ErrorCode WaveMapProportionalV(RealPoint& p, Real w, RealPoint d, Real n) { return MapOneAlongAxis<Proportional, true>(p, w, d, n); }
sdk::ErrorCode WaveMapUniformV(RealPoint& p, Real w, RealPoint d, Real n) { return MapOneAlongAxis<Uniform, true>(p, w, d, n); }
sdk::ErrorCode WaveMapCurlV(RealPoint& p, Real w, RealPoint d, Real n) { return MapOneAlongAxis<Curl, true>(p, w, d, n); }

namespace {

// Which across-coordinate of the box becomes referenceLine: its middle, its low edge or its high
// edge.
enum class Line { kMid, kLow, kHigh };

struct WaveStyle {
  WavePointMapFn horizontal;
  ManyAlongAxis<WaveManyMapFn> horizontalMany;
  WavePointMapFn vertical;
  ManyAlongAxis<WaveManyMapFn> verticalMany;
  Line line;
  int sign;  // of the drag component passed to the map
};

// Builds the three many-point forms (plain, wide, full) of one map for one orientation; SetUpWave
// picks one through inUse(). The initialiser order must follow WaveStyle's fields.
#define KALEIDON_WAVE_MANY(name, vertical) \
  {MapManyAlongAxis<name, vertical>, MapManyAlongAxisWide<name, vertical>, MapManyAlongAxisFull<name, vertical>}
#define KALEIDON_WAVE_MAP(name) \
  WaveMap##name, KALEIDON_WAVE_MANY(name, false), WaveMap##name##V, KALEIDON_WAVE_MANY(name, true)
// Indexed by style number. SetUpWave picks the amplitude by case numbers and tests kWaveCurlStyle,
// so the rows must stay in this order.
constexpr WaveStyle kWaveStyles[kWaveStyleCount] = {
    {KALEIDON_WAVE_MAP(Proportional), Line::kMid, 1},
    {KALEIDON_WAVE_MAP(Proportional), Line::kLow, 1},
    {KALEIDON_WAVE_MAP(Proportional), Line::kHigh, -1},
    {KALEIDON_WAVE_MAP(Uniform), Line::kMid, 1},
    {KALEIDON_WAVE_MAP(Curl), Line::kMid, 1},
};
#undef KALEIDON_WAVE_MAP
#undef KALEIDON_WAVE_MANY

constexpr Real kCurlAmplitude = 0.3185;

}  // namespace

// Every failed check returns the default set-up, whose leaveAlone is true.
WaveSetup SetUpWave(const ToolDragState& drag, int16_t style, Real cycles, bool vertical) {
  WaveSetup setup;
  if (style < 0 || style >= kWaveStyleCount) return setup;
  // No cycles (a damaged record, or the effect's neutral copy) would make the curl's scale and
  // amplitude infinite: the path stays as it is.
  if (!(cycles > 0) || !std::isfinite(cycles)) return setup;
  AxisDrag axis;
  if (!ReadAxisDrag(drag, vertical, axis)) return setup;
  const WaveStyle& row = kWaveStyles[style];

  const auto [alongLow, alongHigh, low, high, cursor, d] = axis;
  const Real k = axis.boxFactor();
  const Real mid = axis.mid(), alongMid = axis.alongMid();
  // Half the box's extent along the wave, taken as a difference of halves; a span from 0 to 200
  // gives W = 100.
  Real w = alongHigh / 2 - alongLow / 2;
  if (!std::isfinite(w)) return setup;

  WaveMapParams& params = setup.params;
  // The curl measures its phase from the box centre; the other maps measure it from the cursor.
  params.origin = style == kWaveCurlStyle ? alongMid : cursor;
  params.referenceLine = row.line == Line::kMid ? mid : row.line == Line::kLow ? low : high;
  params.centre = alongMid;
  params.cursor = cursor;
  // Measured from an edge, |y − Yr| can reach the whole height instead of half of it, so styles 1
  // and 2 halve K to keep the largest move equal to style 0's.
  switch (style) {
    case 0: params.amplitude = k; break;
    case 1: case 2: params.amplitude = k / 2; break;
    case 3: params.amplitude = 1; break;
    default: params.amplitude = kCurlAmplitude / cycles; break;
  }
  // Compresses the curl's paths along the wave by 1/(nπ) and shrinks W by the same factor. With n
  // = 2 the factor is about 0.159, so W = 100 becomes about 15.9.
  if (style == kWaveCurlStyle) {
    const Real factor = 1 / (cycles * kPi);
    setup.preScale = true;
    setup.scale = vertical ? RealPoint{1, factor} : RealPoint{factor, 1};
    const sdk::RealRect& box = drag.selectionBounds;
    // The scale centre comes from selectionBounds, not from the axis box.
    setup.scaleCentre = {box.left / 2 + box.right / 2, box.top / 2 + box.bottom / 2};
    w *= factor;
  }
  // The drag acts across the wave: (0, ±d) for the horizontal form, (±d, 0) for the vertical one.
  const Real component = row.sign * d;
  setup.dragVector = vertical ? RealPoint{component, 0} : RealPoint{0, component};
  setup.amount = w;
  setup.cycles = cycles;
  setup.map = vertical ? row.vertical : row.horizontal;
  setup.mapMany = vertical ? row.verticalMany.inUse() : row.horizontalMany.inUse();
  setup.leaveAlone = false;
  return setup;
}

// Scales each anchor and both handles about scaleCentre in memory; WavePath instead scales the
// host art through ScaleArtAbout.
void PreScaleWaveSegments(const WaveSetup& setup, PathSegment* segments, int32_t n) {
  if (!setup.preScale) return;
  const RealPoint c = setup.scaleCentre, s = setup.scale;
  const auto scale = [&](RealPoint& p) { p = {c.h + (p.h - c.h) * s.h, c.v + (p.v - c.v) * s.v}; };
  for (int32_t i = 0; i < n; ++i) {
    scale(segments[i].p);
    scale(segments[i].in);
    scale(segments[i].out);
  }
}

sdk::ErrorCode WaveSegments(const WaveSetup& setup, int16_t style, const PathSegment* segments, int32_t n,
                            bool closed, PathSegment* buffer, int32_t& count) {
  // Reset first, so that every early return reports the path unchanged.
  count = 0;
  if (setup.leaveAlone || n < 2) return sdk::kNoError;
  gWaveMapParams = setup.params;
  const sdk::ErrorCode result = DeformPathWave(style, setup.map, setup.mapMany, setup.amount, setup.dragVector,
                                                setup.cycles, segments, n, closed, buffer, count);
  // An amplitude so large that a point leaves the range of reals leaves the path as it was.
  if (result == kMapOverflow) {
    // An overflow is turned into success with no segments, so the caller keeps the original path
    // rather than failing.
    count = 0;
    return sdk::kNoError;
  }
  return result;
}

// Walks containers depth first and stops at the first host error. The matrix maps p to c + s·(p −
// c): with sx = 0.5 and centre.h = 100, x = 200 becomes 0.5·200 + (100 − 50) = 150.
sdk::ErrorCode ScaleArtAbout(sdk::ArtHandle art, Real sx, Real sy, RealPoint centre) {
  int16_t type = 0;
  if (const sdk::ErrorCode error = sArt->getArtType(art, &type)) return error;
  if (IsContainerType(type)) {
    sdk::ArtHandle child = nullptr;
    if (const sdk::ErrorCode error = sArt->getArtFirstChild(art, &child)) return error;
    while (child != nullptr) {
      if (const sdk::ErrorCode error = ScaleArtAbout(child, sx, sy, centre)) return error;
      if (const sdk::ErrorCode error = sArt->getArtSibling(child, &child)) return error;
    }
    return sdk::kNoError;
  }
  // translate(-centre), then scale, then translate(centre), each applied after the one before.
  const sdk::RealMatrix matrix{sx, 0, 0, sy, centre.h - sx * centre.h, centre.v - sy * centre.v};
  constexpr int32_t kScaleOptions = 1039;
  return sTransformArt->transformArt(art, &matrix, 1, kScaleOptions);
}

namespace {

// With no output buffer nothing happens. The curl's scaling is applied to the art before its
// segments are read, so the deformer sees the scaled path.
sdk::ErrorCode WavePath(const ToolDragState& drag, sdk::ArtHandle path, int16_t style, Real cycles, bool vertical) {
  const WaveSetup setup = SetUpWave(drag, style, cycles, vertical);
  if (setup.leaveAlone || drag.segmentBuffer == nullptr) return sdk::kNoError;
  if (setup.preScale)
    if (const sdk::ErrorCode error = ScaleArtAbout(path, setup.scale.h, setup.scale.v, setup.scaleCentre))
      return error;
  SegmentWorkBlock input("buffer 2 for segments");
  return DeformPathSegments(path, input, drag.segmentBuffer, UnchangedPath::kWrite,
                            [&](const PathSegment* in, int32_t n, bool closed, PathSegment* out, int32_t& count) {
                              return WaveSegments(setup, style, in, n, closed, out, count);
                            });
}

}  // namespace

// Both entry points differ only in the orientation passed to WavePath.
sdk::ErrorCode WavePathHorizontal(const ToolDragState& drag, sdk::ArtHandle path, int16_t style, Real cycles) {
  return WavePath(drag, path, style, cycles, false);
}

sdk::ErrorCode WavePathVertical(const ToolDragState& drag, sdk::ArtHandle path, int16_t style, Real cycles) {
  return WavePath(drag, path, style, cycles, true);
}

}  // namespace kaleidon
