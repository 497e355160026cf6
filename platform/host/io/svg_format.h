// Conventions shared by the SVG reader and writer.
#pragma once

namespace host::io {

// A top-level group with this attribute set to "layer" is a layer; its label is the layer's name.
// (The convention is the one common SVG editors use, so their layers open as layers.)
inline constexpr char kLayerModeAttribute[] = "inkscape:groupmode";
inline constexpr char kLayerLabelAttribute[] = "inkscape:label";
inline constexpr char kLayerNamespaceAttribute[] = "xmlns:inkscape";
inline constexpr char kLayerNamespace[] = "http://www.inkscape.org/namespaces/inkscape";

}  // namespace host::io
