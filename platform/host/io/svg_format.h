// Conventions shared by the SVG reader and writer.
#pragma once

#include <cmath>
#include <numbers>

namespace host::io {

inline constexpr char kSvgNamespace[] = "http://www.w3.org/2000/svg";
inline constexpr char kXlinkNamespace[] = "http://www.w3.org/1999/xlink";

// A top-level group with this attribute set to "layer" is a layer; its label is the layer's name.
// (The convention is the one common SVG editors use, so their layers open as layers.) The reader
// takes the attributes by their namespace, whatever prefix a file gives it.
inline constexpr char kLayerModeAttribute[] = "inkscape:groupmode";
inline constexpr char kLayerLabelAttribute[] = "inkscape:label";
inline constexpr char kLayerNamespaceAttribute[] = "xmlns:inkscape";
inline constexpr char kLayerNamespace[] = "http://www.inkscape.org/namespaces/inkscape";

// A point of a gradient as the document keeps it: its direction from an origin in degrees and its
// distance in units (a linear gradient's end from its start in user units, a radial gradient's
// focal point from its centre in radii).
struct Polar {
  double angle = 0, length = 0;
  bool operator==(const Polar&) const = default;
};
inline Polar polarOf(double originX, double originY, double unit, double x, double y) {
  return {std::atan2(y - originY, x - originX) * 180 / std::numbers::pi, std::hypot(x - originX, y - originY) / unit};
}

}  // namespace host::io
