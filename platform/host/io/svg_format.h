// Conventions shared by the SVG reader and writer.
#pragma once

#include <cmath>
#include <numbers>

namespace host::io {

// A top-level group with this attribute set to "layer" is a layer; its label is the layer's name.
// (The convention is the one common SVG editors use, so their layers open as layers.)
inline constexpr char kLayerModeAttribute[] = "inkscape:groupmode";
inline constexpr char kLayerLabelAttribute[] = "inkscape:label";
inline constexpr char kLayerNamespaceAttribute[] = "xmlns:inkscape";
inline constexpr char kLayerNamespace[] = "http://www.inkscape.org/namespaces/inkscape";

// A radial gradient's focal point as the document keeps it: its direction from the centre in
// degrees and its distance in radii.
struct Highlight {
  double angle = 0, length = 0;
  bool operator==(const Highlight&) const = default;
};
inline Highlight highlightOf(double cx, double cy, double r, double fx, double fy) {
  return {std::atan2(fy - cy, fx - cx) * 180 / std::numbers::pi, std::hypot(fx - cx, fy - cy) / r};
}

}  // namespace host::io
