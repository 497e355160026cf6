// Conventions shared by the SVG reader and writer.
#pragma once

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

}  // namespace host::io
