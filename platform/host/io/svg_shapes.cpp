#include <algorithm>
#include <cmath>
#include <span>
#include <type_traits>

#include "platform/host/doc/geometry.h"
#include "platform/host/io/files.h"
#include "platform/host/io/svg_use.h"

namespace host::io::svgreader {

namespace {

// The square root of the determinant; where that overflows, taken on the matrix scaled to 1.
double scaleOf(const RealMatrix& m) {
  if (double det = m.a * m.d - m.b * m.c; std::isfinite(det)) return std::sqrt(std::fabs(det));
  double s = std::max({std::fabs(m.a), std::fabs(m.b), std::fabs(m.c), std::fabs(m.d)});
  return s * std::sqrt(std::fabs((m.a / s) * (m.d / s) - (m.b / s) * (m.c / s)));
}

}  // namespace

// The subpaths of a basic shape or path, into `out`: a list in the user space, or segments after
// what they hold, mapped by their matrix (a path's data parsed straight into them). None for a
// shape that draws nothing (a zero radius or size). False for an element that is no shape.
// `fontSize` is the element's.
template <typename Out>
bool SvgReader::shapeGeometry(Node node, Out& out, double fontSize) {
  return shapeGeometry(node, node.attribute("d"), out, fontSize);
}

// The same with the element's "d" attribute found already.
template <typename Out>
bool SvgReader::shapeGeometry(Node node, Attribute d, Out& out, double fontSize) {
  constexpr bool kSegments = std::is_same_v<Out, svg::PathSegments>;
  const auto one = [&](svg::Subpath subpath) {
    if constexpr (kSegments) out.add(subpath);
    else out.assign(1, std::move(subpath));
    return true;
  };
  std::string_view name = node.name();
  auto attr = [&](const char* a) { return lengthAttribute(node, a, fontSize); };
  auto nonNegative = [&](double value, const char* what) {
    if (value < 0) error(node, std::string(what) + " must not be negative");
    return value;
  };
  try {
    if (same(name, "path")) {
      if constexpr (kSegments) svg::parsePathData(d.value(), out);
      else out = svg::parsePathData(d.value());
      return true;
    }
    if constexpr (!kSegments) out.clear();
    if (name == "rect") {
      double w = nonNegative(attr("width"), "width"), h = nonNegative(attr("height"), "height");
      Attribute rxA = node.attribute("rx"), ryA = node.attribute("ry");
      double rx = nonNegative(rxA ? attr("rx") : (ryA ? attr("ry") : 0), "rx");
      double ry = nonNegative(ryA ? attr("ry") : rx, "ry");
      return w == 0 || h == 0 || one(svg::rectangle(attr("x"), attr("y"), w, h, rx, ry));
    }
    if (name == "circle" || name == "ellipse") {
      bool circle = name == "circle";
      double rx = nonNegative(attr(circle ? "r" : "rx"), "radius");
      double ry = nonNegative(attr(circle ? "r" : "ry"), "radius");
      return rx == 0 || ry == 0 || one(svg::ellipse(attr("cx"), attr("cy"), rx, ry));
    }
    if (name == "line") return one(svg::polyline({{attr("x1"), attr("y1")}, {attr("x2"), attr("y2")}}, false));
    if (name == "polyline" || name == "polygon") {
      auto points = svg::parsePoints(node.attribute("points").value());
      return points.empty() || one(svg::polyline(points, name == "polygon"));
    }
  } catch (const svg::GeometryError& e) {
    error(node, "<" + std::string(node.name()) + ">: " + e.what());
  }
  return false;
}

// The forms the reading of elements and of clip paths use.
template bool SvgReader::shapeGeometry(Node node, Attribute d, svg::PathSegments& out, double fontSize);
template bool SvgReader::shapeGeometry(Node node, std::vector<svg::Subpath>& out, double fontSize);

// Whether the matrix scales every direction alike, so that a stroke keeps one width under it.
bool SvgReader::isConformal(const RealMatrix& m) {
  const double x = m.a * m.a + m.b * m.b, y = m.c * m.c + m.d * m.d, tolerance = 1e-9 * std::max(x, y);
  return std::fabs(x - y) <= tolerance && std::fabs(m.a * m.c + m.b * m.d) <= tolerance;
}

doc::PathStyle SvgReader::pathStyle(Node node, const Context& context) const {
  const Inherited& s = context.style;
  double scale = scaleOf(context.ctm);
  doc::PathStyle style;
  style.fillPaint = doc::colorKind(s.fill) != doc::ColorKind::kNone;
  style.fill.color = s.fill;
  style.strokePaint = doc::colorKind(s.stroke) != doc::ColorKind::kNone;
  style.stroke.color = s.stroke;
  style.stroke.width = finite(node, s.strokeWidth * scale, "stroke-width");
  style.stroke.cap = s.cap;
  style.stroke.join = s.join;
  style.stroke.miterLimit = s.miterLimit;
  for (double d : s.dash) style.stroke.dash.push_back(finite(node, d * scale, "stroke-dasharray"));
  style.stroke.dashOffset = finite(node, s.dashOffset * scale, "stroke-dashoffset");
  style.fill.opacity = s.fillOpacity * s.fillAlpha;
  style.stroke.opacity = s.strokeOpacity * s.strokeAlpha;
  style.evenOdd = s.evenOdd;
  return style;
}

// The exact box of the art in the user space that `ctm` maps to artwork space; none where it
// cannot be mapped back. There y grows downwards: the box's "bottom" is its smallest y.
std::optional<sdk::RealRect> SvgReader::userBox(ArtHandle art, const RealMatrix& m) const {
  const double det = m.a * m.d - m.b * m.c;
  if (det == 0 || !std::isfinite(det)) return std::nullopt;
  const RealMatrix inverse{m.d / det, -m.b / det, -m.c / det, m.a / det, (m.c * m.ty - m.d * m.tx) / det,
                           (m.b * m.tx - m.a * m.ty) / det};
  return document_->bounds(art, &inverse);
}

// Path art from subpaths: one subpath makes a path, several a compound path; nothing to draw
// makes an empty path only for a path element without data.
ArtHandle SvgReader::makePathArt(Node node, const svg::PathSegments& path, const doc::PathStyle& style, ArtHandle container) {
  if (path.size() == 1) return makePath(node, path, 0, style, PaintOrder::kInsideOnTop, container);
  if (path.size() == 0) return nullptr;
  ArtHandle compound = document_->newArt(ArtType::kCompoundPath, PaintOrder::kInsideOnTop, container);
  for (std::size_t i = 0; i < path.size(); ++i) makePath(node, path, i, style, PaintOrder::kInsideOnBottom, compound);
  return compound;
}

ArtHandle SvgReader::makePath(Node node, const svg::PathSegments& path, std::size_t subpath,
                              const doc::PathStyle& style, PaintOrder order, ArtHandle container) {
  const std::span<const sdk::PathSegment> segments = path.segments(subpath);
  if (!doc::areFinite(segments)) error(node, "coordinates: out of range");
  uses_->drew(segments.size());
  return document_->newPath(order, container, segments, path.closed(subpath), style);
}

}  // namespace host::io::svgreader
