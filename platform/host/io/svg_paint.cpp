#include <algorithm>
#include <cmath>

#include "platform/host/io/svg_format.h"
#include "platform/host/io/svg_reading.h"

namespace host::io::svgreader {

namespace {

// How many links of a chain of gradients, each taking its stops and attributes from the one its
// href names, are followed.
constexpr int kMaxGradientLinks = 32;

}  // namespace

// A paint and the alpha of its colour. A reference to what the file lacks, or to what cannot
// paint here, paints its fallback colour if one follows it, else nothing, as SVG has it. Nothing
// for a value this reader does not know, which is then ignored as a browser ignores it.
std::optional<doc::Color> SvgReader::paint(Node node, std::string_view text, const Inherited& style,
                                           const char* what, bool& inBox, double& alpha) {
  inBox = false;
  alpha = 1;
  if (text == "none" || text == "transparent") return doc::NoColor{};
  if (text == "currentColor") {
    alpha = style.currentAlpha;
    return style.currentColor;
  }
  if (text.starts_with("url(")) {
    const std::size_t close = text.find(')');
    if (close == std::string_view::npos) error(node, std::string(what) + ": \"url(#id)\" expected");
    const std::string_view fallback = trim(text.substr(close + 1));
    if (std::optional<doc::Color> color = gradientPaint(node, text.substr(0, close + 1), what, inBox, style.fontSize))
      return *color;
    if (fallback.empty() || fallback == "none") return doc::NoColor{};
    return paint(node, fallback, style, what, inBox, alpha);
  }
  auto color = colorValue(text);
  if (!color) return std::nullopt;
  alpha = color->alpha;
  return color->rgb;
}

// A colour value of a property: the colour and its alpha; nothing for a value this reader does
// not know, noted as left out.
std::optional<CssColor> SvgReader::colorValue(std::string_view text) {
  auto color = parseCssColor(text);
  if (!color) ++leftOut_["colours it does not know, ignored"];
  return color;
}

Node SvgReader::linked(Node node) const {
  std::string_view href = node.attribute("href").value();
  if (href.empty()) href = node.attribute(kXlink, "href").value();
  if (!href.starts_with('#')) return {};
  const Node found = byId(node, href.substr(1));
  if (!found || !isOneOf(found.name(), {"linearGradient", "radialGradient"})) return {};
  return found;
}

// The attribute on the gradient or the first element of its chain that has it.
Attribute SvgReader::gradientAttribute(Node node, const char* name) const {
  for (int link = 0; node && link < kMaxGradientLinks; ++link, node = linked(node))
    if (Attribute a = node.attribute(name)) return a;
  return {};
}

// The element of the chain that holds the stops; the gradient itself when none does.
Node SvgReader::stopsElement(Node node) const {
  Node n = node;
  for (int link = 0; n && link < kMaxGradientLinks; ++link, n = linked(n))
    if (n.child("stop")) return n;
  return node;
}

// A coordinate of a gradient: a number or, in bounding-box units, a percentage.
double SvgReader::gradientCoordinate(Node gradient, const char* name, double fallback, bool inBox, double fontSize) {
  Attribute a = gradientAttribute(gradient, name);
  if (!a) return fallback;
  std::string_view text = trim(a.value());
  if (inBox && text.ends_with("%")) return number(gradient, text.substr(0, text.size() - 1), name) / 100;
  return length(gradient, text, name, fontSize);
}

std::vector<doc::GradientStop> SvgReader::readStops(Node holder) {
  std::vector<doc::GradientStop> stops;
  double previous = 0;
  for (Node stop : holder.children("stop")) {
    std::string_view offsetText = trim(stop.attribute("offset").value());
    double offset = 0;
    if (offsetText.ends_with("%")) offset = number(stop, offsetText.substr(0, offsetText.size() - 1), "offset") / 100;
    else if (!offsetText.empty()) offset = number(stop, offsetText, "offset");
    // Offsets run from 0 to 1 and never back.
    offset = std::max(previous, std::clamp(offset, 0.0, 1.0));
    previous = offset;
    CssColor color{{0, 0, 0}};
    const Declared declared = this->declared(stop);
    if (auto text = declared.given(Property::kStopColor)) color = colorValue(*text).value_or(color);
    double alpha = color.alpha;
    if (auto text = declared.given(Property::kStopOpacity)) alpha *= opacity(stop, *text, "stop-opacity");
    stops.push_back({50, offset * 100, color.rgb, alpha});
  }
  return stops;
}

// Every gradient element with stops of its own is a gradient of the document, in the file's
// order, whether the art uses it or not (one stop is a colour, not a gradient).
void SvgReader::readRamps() {
  for (Node ramp : ramps_) {
    std::vector<doc::GradientStop> stops = readStops(ramp);
    const bool radial = ramp.name() == "radialGradient";
    if (stops.size() > 1) documentGradient(ramp, radial ? doc::GradientType::kRadial : doc::GradientType::kLinear, std::move(stops));
  }
}

// The document's gradient for a ramp element read as a linear or radial ramp, made once; named
// after the element's label, else its id.
uint64_t SvgReader::documentGradient(Node holder, doc::GradientType type, std::vector<doc::GradientStop> stops) {
  auto key = std::make_pair(holder.key(), type);
  if (auto known = gradients_.find(key); known != gradients_.end()) return known->second;
  const std::string_view label = holder.attribute(kLayers, localPart(kLayerLabelAttribute)).value();
  doc::Gradient gradient{document_->newGradientName(label.empty() ? holder.attribute("id").value() : label), type,
                         std::move(stops)};
  const uint64_t id = document_->addGradient(std::move(gradient));
  gradients_.emplace(key, id);
  return id;
}

// The element "url(#id)" or "url(FILE#id)" names (quoted or not), as a <use> would find it, or
// none; `what` names the property for an error.
Node SvgReader::referenced(Node node, std::string_view text, std::string_view what) {
  std::string_view id = trim(text);
  if (!id.starts_with("url(") || !id.ends_with(")")) error(node, std::string(what) + ": \"url(#id)\" expected");
  id = trim(id.substr(4, id.size() - 5));
  if (id.size() > 1 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front())
    id = trim(id.substr(1, id.size() - 2));
  if (!id.starts_with("#")) return otherFileTarget(node, id, what == "clip-path" ? "clip-path" : "paint");
  return byId(node, id.substr(1));
}

// Gradient paint in the gradient's user space; the caller places it with the painted element's
// transform (and, in bounding-box units, its box), whose font size its lengths in em and ex are
// of, as a clip path's are. No stops paint nothing; one stop its colour.
// Nothing for a reference to what cannot paint: an element the file lacks or that is no paint
// server, or a pattern, whose content the document cannot hold.
std::optional<doc::Color> SvgReader::gradientPaint(Node node, std::string_view text, const char* what,
                                                   bool& inBox, double fontSize) {
  Node gradient = referenced(node, text, what);
  if (!gradient) return std::nullopt;
  const Node named = gradient;
  const bool radial = gradient.name() == "radialGradient";
  if (!radial && gradient.name() != "linearGradient") {
    if (gradient.name() == "pattern") ++leftOut_["pattern paint"];
    return std::nullopt;
  }
  Node holder = stopsElement(gradient);
  std::vector<doc::GradientStop> stops = readStops(holder);
  if (stops.empty()) return doc::NoColor{};
  if (stops.size() == 1) return stops.front().color;
  const doc::Color last = stops.back().color;
  if (Attribute spread = gradientAttribute(gradient, "spreadMethod"); spread && trim(spread.value()) != "pad")
    ++leftOut_["gradients that reflect or repeat"];
  Attribute units = gradientAttribute(gradient, "gradientUnits");
  inBox = !units || std::string_view(units.value()) != "userSpaceOnUse";
  doc::GradientRef paint;
  paint.id = documentGradient(holder, radial ? doc::GradientType::kRadial : doc::GradientType::kLinear, std::move(stops));
  RealMatrix transform;
  for (int link = 0; gradient && link < kMaxGradientLinks; ++link, gradient = linked(gradient))
    if (gradient.attribute("gradientTransform")) {
      transform = transformOf(gradient, "gradientTransform");
      break;
    }
  gradient = named;
  if (radial) {
    double cx = gradientCoordinate(gradient, "cx", inBox ? 0.5 : 0, inBox, fontSize);
    double cy = gradientCoordinate(gradient, "cy", inBox ? 0.5 : 0, inBox, fontSize);
    double r = gradientCoordinate(gradient, "r", inBox ? 0.5 : 0, inBox, fontSize);
    double fx = gradientCoordinate(gradient, "fx", cx, inBox, fontSize);
    double fy = gradientCoordinate(gradient, "fy", cy, inBox, fontSize);
    if (!(r > 0)) return last;  // a zero radius paints the last stop's colour
    paint.origin = {cx, cy};
    paint.length = r;
    const Polar highlight = polarOf(cx, cy, r, fx, fy);
    paint.highlightAngle = highlight.angle;
    paint.highlightLength = highlight.length;
  } else {
    double x1 = gradientCoordinate(gradient, "x1", 0, inBox, fontSize);
    double y1 = gradientCoordinate(gradient, "y1", 0, inBox, fontSize);
    double x2 = gradientCoordinate(gradient, "x2", inBox ? 1 : 0, inBox, fontSize);
    double y2 = gradientCoordinate(gradient, "y2", 0, inBox, fontSize);
    paint.origin = {x1, y1};
    const Polar end = polarOf(x1, y1, 1, x2, y2);
    paint.angle = end.angle;
    paint.length = end.length;
  }
  for (double v : {paint.origin.h, paint.origin.v, paint.length, paint.highlightLength})
    finite(node, v, std::string(what) + ": the gradient's geometry");
  paint.matrix = transform;
  return paint;
}

// Puts a gradient paint into the artwork: after its own transform, the box of the shape (in
// bounding-box units) and the element's transform. A shape without area in box units paints
// nothing, as SVG has it.
doc::Color SvgReader::placedPaint(Node node, doc::Color color, bool inBox, const RealMatrix& ctm,
                                  const std::optional<sdk::RealRect>& box) const {
  auto* paint = std::get_if<doc::GradientRef>(&color);
  if (!paint) return color;
  RealMatrix m = paint->matrix;
  if (inBox) {
    if (!box || !(box->right > box->left) || !(box->top > box->bottom)) return doc::NoColor{};
    m = combined(node, m, RealMatrix{box->right - box->left, 0, 0, box->top - box->bottom, box->left, box->bottom});
  }
  paint->matrix = combined(node, m, ctm);
  return color;
}

// A fill or stroke, its box units and alpha as `text` gives them; left as inherited for a value
// this reader does not know.
void SvgReader::setPaint(Node node, std::string_view text, const Inherited& style, const char* what,
                         doc::Color& color, bool& inBox, double& alpha) {
  bool box = false;
  double a = 1;
  if (auto given = paint(node, text, style, what, box, a)) {
    color = *given;
    inBox = box;
    alpha = a;
  }
}

// Gradient paint follows the element's transform; in bounding-box units also its shape's box, in
// the element's user space.
void SvgReader::placeGradients(Node node, ArtHandle art, const Context& context) {
  const Inherited& s = context.style;
  if (!std::holds_alternative<doc::GradientRef>(s.fill) && !std::holds_alternative<doc::GradientRef>(s.stroke)) return;
  std::optional<sdk::RealRect> box;
  if (s.fillInBox || s.strokeInBox) box = userBox(art, context.ctm);
  doc::PathStyle style = document_->pathStyle(art);
  if (style.fillPaint) style.fill.color = placedPaint(node, s.fill, s.fillInBox, context.ctm, box);
  if (style.strokePaint) style.stroke.color = placedPaint(node, s.stroke, s.strokeInBox, context.ctm, box);
  // A part of a path drawn as two (its stroke below its fill) keeps the paint it leaves out.
  style.fillPaint = style.fillPaint && doc::colorKind(style.fill.color) != doc::ColorKind::kNone;
  style.strokePaint = style.strokePaint && doc::colorKind(style.stroke.color) != doc::ColorKind::kNone;
  document_->setPathStyle(art, style);
}

}  // namespace host::io::svgreader
