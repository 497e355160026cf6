// The geometry of the live 3D rotate tool around the 3D engine: where the deformation origin goes
// when the tool drags it, the colour the preview outline takes from the target's layer, the view
// pixels the outline is drawn at, and the guide cross drawn through the origin while the tool works.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"
#include "presets/records/path3d.h"

namespace kaleidon {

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
    if (!known_) return PerPoint(artwork, pixel);
    const double h = m_.a * artwork.h + m_.c * artwork.v + m_.tx, v = m_.b * artwork.h + m_.d * artwork.v + m_.ty;
    constexpr double kLowest = INT32_MIN - 0.5, kHighest = INT32_MAX + 0.5;
    if (!(h > kLowest && h < kHighest && v > kLowest && v < kHighest)) return false;
    pixel = {Rounded(h), Rounded(v)};
    return true;
  }

 private:
  // `a` rounded half away from zero, for an `a` that rounds into the int32 range.
  static int32_t Rounded(double a) {
    const auto whole = static_cast<int64_t>(a);
    const double rest = a - static_cast<double>(whole);
    return static_cast<int32_t>(whole + (rest >= 0.5) - (rest <= -0.5));
  }
  bool PerPoint(const sdk::RealPoint& artwork, sdk::IntPoint& pixel) const;

  sdk::ViewHandle view_;
  sdk::RealMatrix m_;
  bool known_;
};

// A cross of two black hairlines through `point` across the current view, the horizontal one on
// top, in a new group on top of the target's layer; `guide` gets the group, or null with no target.
// The first failing host call ends it without a report; what was made stays.
void Build3DRotateGuide(sdk::ArtHandle target, sdk::RealPoint point, sdk::ArtHandle& guide);

}  // namespace kaleidon
