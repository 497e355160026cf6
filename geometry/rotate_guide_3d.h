// The geometry of the live 3D rotate tool around the 3D engine: where the deformation origin goes
// when the tool drags it, the colour the preview outline takes from the target's layer, the view
// pixels the outline is drawn at, and the guide cross drawn through the origin while the tool works.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <limits>

#include "platform/sdk/types.h"
#include "presets/records/path3d.h"

namespace kaleidon {

// A view position's two coordinates side by side in one vector. Its steps are taken with SSE2 on
// x86-64 and with the compiler's generic vector operations elsewhere, to the same bits.
using ViewPosition = double __attribute__((vector_size(2 * sizeof(double))));

// Puts the deformation origin at `point`: the origin offset becomes the point less the bounds
// centre, and the centre offset ratios follow from it over the width and height (each side at
// least 5 % of the other, as Update3DOriginOffset), each clamped to ±kMaxCentreOffsetRatio.
// Bounds without extent keep the ratios.
void Update3DOffsetFromDrag(_3DTFilterParams& params, sdk::RealPoint point);

// The outline colour for a layer colour: the two strongest channels of the layer at 0xBFFF (the
// strongest alone when the other two are equal, red when all three are).
sdk::RGBColor16 GuideColorForLayer(const sdk::RGBColor16& layer);
// The outline colour for the live object `target`: GuideColorForLayer of its layer's colour, red
// (0xFFFF, 0, 0) when the layer or its colour cannot be read; with no target the colour is left.
void Pick3DGuideColor(sdk::ArtHandle target, sdk::RGBColor16& outline);

// The pixels of a view for artwork points, each as the host's artworkPointToViewPoint gives it, from
// the view's matrix asked once: an outline converts tens of thousands of points a drag step. Where
// the host gives no matrix, each point goes through the per-point call.
class ArtworkToView {
 public:
  explicit ArtworkToView(sdk::ViewHandle view);
  // The pixel of `artwork`, each coordinate rounded half away from zero; false, `pixel` left, for
  // a point the view cannot show (a coordinate that does not round into 32-bit pixels, or NaN).
  bool operator()(const sdk::RealPoint& artwork, sdk::IntPoint& pixel) const {
    ViewPosition at;
    return (*this)(artwork, pixel, at);
  }
  // The same, with the point's view position before rounding in `at` (the pixel itself where the
  // view gives no matrix), for a PixelSpan.
  bool operator()(const sdk::RealPoint& artwork, sdk::IntPoint& pixel, ViewPosition& at) const {
    if (!known_) {
      if (!PerPoint(artwork, pixel)) return false;
#if defined(__SSE2__)
      at = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&pixel)));
#else
      at = ViewPosition{static_cast<double>(pixel.h), static_cast<double>(pixel.v)};
#endif
      return true;
    }
    // Both coordinates at once, each in the steps of a * x + c * y + tx, and the pixel stored
    // whole: an outline reads its points back whole.
#if defined(__SSE2__)
    at = _mm_add_pd(_mm_add_pd(_mm_mul_pd(byH_, _mm_set1_pd(artwork.h)), _mm_mul_pd(byV_, _mm_set1_pd(artwork.v))),
                    shift_);
    const __m128d inRange = _mm_and_pd(_mm_cmpgt_pd(at, _mm_set1_pd(INT32_MIN - 0.5)),
                                       _mm_cmplt_pd(at, _mm_set1_pd(INT32_MAX + 0.5)));
    if (_mm_movemask_pd(inRange) != 3) return false;
#else
    at = byH_ * artwork.h + byV_ * artwork.v + shift_;
    const auto inRange = (at > INT32_MIN - 0.5) & (at < INT32_MAX + 0.5);
    if (!(inRange[0] & inRange[1])) return false;
#endif
    Round(at, pixel);
    return true;
  }

  // A view position in range, each coordinate rounded half away from zero: the whole part (which
  // fits 32 bits in this range), one more where the rest is at least a half, one less where it is
  // at most minus a half.
  static void Round(const ViewPosition& at, sdk::IntPoint& pixel) {
#if defined(__SSE2__)
    const __m128i whole = _mm_cvttpd_epi32(at);
    const __m128d rest = _mm_sub_pd(at, _mm_cvtepi32_pd(whole));
    const __m128i up = _mm_castpd_si128(_mm_cmpge_pd(rest, _mm_set1_pd(0.5)));
    const __m128i down = _mm_castpd_si128(_mm_cmple_pd(rest, _mm_set1_pd(-0.5)));
    // The masks' lanes (all ones where they hold) narrowed to the whole part's two 32-bit lanes.
    const __m128i step = _mm_shuffle_epi32(_mm_sub_epi32(down, up), _MM_SHUFFLE(2, 0, 2, 0));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&pixel), _mm_add_epi32(whole, step));
#else
    const auto rounded = [](double v) {
      const auto whole = static_cast<int32_t>(v);
      const double rest = v - whole;
      return whole + (rest >= 0.5) - (rest <= -0.5);
    };
    pixel.h = rounded(at[0]);
    pixel.v = rounded(at[1]);
#endif
  }

 private:
  bool PerPoint(const sdk::RealPoint& artwork, sdk::IntPoint& pixel) const;

  sdk::ViewHandle view_;
  sdk::RealMatrix m_;
  bool known_;
  ViewPosition byH_, byV_, shift_;  // (a, b), (c, d) and (tx, ty)
};

// The pixels a set of shown points covers, kept as their least and greatest view positions before
// rounding: rounding half away from zero never reverses an order, so the rounded bounds are the
// bounds of the rounded points, at two steps a point where bounds kept in pixels take eight.
class PixelSpan {
 public:
  void Add(const ViewPosition& at) {
#if defined(__SSE2__)
    lo_ = _mm_min_pd(lo_, at);
    hi_ = _mm_max_pd(hi_, at);
#else
    lo_ = lo_ < at ? lo_ : at;
    hi_ = hi_ > at ? hi_ : at;
#endif
  }
  bool empty() const {
    const auto reversed = lo_ > hi_;
    return (reversed[0] | reversed[1]) != 0;
  }
  // The pixels' bounds (left, top, right, bottom: the least and greatest coordinates); not empty.
  sdk::IntRect Rect() const {
    sdk::IntPoint least, greatest;
    ArtworkToView::Round(lo_, least);
    ArtworkToView::Round(hi_, greatest);
    return {least.h, least.v, greatest.h, greatest.v};
  }

 private:
  ViewPosition lo_ = ViewPosition{} + std::numeric_limits<double>::infinity(),
               hi_ = ViewPosition{} - std::numeric_limits<double>::infinity();
};

// A cross of two black hairlines through `point` across the current view, the horizontal one on
// top, in a new group on top of the target's layer; `guide` gets the group, or null with no target.
// The first failing host call ends it without a report; what was made stays.
void Build3DRotateGuide(sdk::ArtHandle target, sdk::RealPoint point, sdk::ArtHandle& guide);

}  // namespace kaleidon
