#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/host/doc/geometry.h"
#include "platform/host/io/files.h"
#include "platform/host/io/svg_format.h"
#include "platform/host/io/svg_reading.h"

namespace host::io::svgreader {

namespace {

// A group marked as a layer.
bool isLayer(Node node) {
  return node.name() == "g" && node.attribute(kLayers, localPart(kLayerModeAttribute)).value() == "layer";
}

}  // namespace

// A nested <svg>: a group of its content placed in the viewport its x, y, width and height give
// (its viewBox fitted into it), clipped to the viewport unless its overflow is visible.
ArtHandle SvgReader::readViewport(Node node, const Context& context, ArtHandle container, int level) {
  const double fontSize = context.style.fontSize;
  const double x = lengthAttribute(node, "x", fontSize), y = lengthAttribute(node, "y", fontSize);
  const double width = lengthAttribute(node, "width", fontSize, viewport_.h);
  const double height = lengthAttribute(node, "height", fontSize, viewport_.v);
  if (!(width > 0 && height > 0)) return nullptr;  // an empty viewport shows nothing
  const RealMatrix offset{1, 0, 0, 1, x, y};
  RealMatrix view;
  sdk::RealPoint inner{width, height};
  if (auto box = viewBox(node)) {
    if (!((*box)[2] > 0 && (*box)[3] > 0)) return nullptr;
    view = fitted(node, *box, width, height);
    inner = {(*box)[2], (*box)[3]};
  }
  const ArtHandle group = document_->newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, container);
  const Context content{combined(node, view, combined(node, offset, context.ctm)), context.style};
  const sdk::RealPoint outer = std::exchange(viewport_, inner);
  Derived children;
  for (Node child : node.children()) readElement(child, content, group, level + 1, children);
  viewport_ = outer;
  const std::string_view overflow = trim(node.attribute("overflow").value());
  if (overflow == "visible" || overflow == "auto" || !document_->firstChild(group)) return group;
  checkLevel(node, level + 1);
  svg::PathSegments clip;
  clip.start(context.ctm);
  clip.add(svg::rectangle(x, y, width, height, 0, 0));
  doc::PathStyle style;
  style.clip = true;
  makePathArt(node, clip, style, group);
  document_->setClipGroup(group, true);
  return group;
}

// The four numbers of a viewBox attribute, if it has one.
std::optional<std::array<double, 4>> SvgReader::viewBox(Node node) const {
  Attribute attribute = node.attribute("viewBox");
  if (!attribute) return std::nullopt;
  std::vector<double> box;
  try {
    box = svg::parseNumberList(attribute.value());
  } catch (const svg::GeometryError& e) {
    error(node, std::string("viewBox: ") + e.what());
  }
  // A zero width or height is valid SVG (it shows nothing).
  if (box.size() != 4 || box[2] < 0 || box[3] < 0)
    error(node, "viewBox: four numbers with a width and height not negative expected");
  return std::array<double, 4>{box[0], box[1], box[2], box[3]};
}

// The viewBox fitted into a viewport of the size given, as its preserveAspectRatio says.
RealMatrix SvgReader::fitted(Node node, const std::array<double, 4>& box, double width, double height) const {
  std::string_view text = trim(node.attribute("preserveAspectRatio").value());
  if (text.starts_with("defer")) text = trim(text.substr(5));
  std::string_view align = text.substr(0, text.find_first_of(" \t\r\n"));
  std::string_view fit = trim(text.substr(align.size()));
  if (align.empty()) align = "xMidYMid";
  double sx = width / box[2], sy = height / box[3], ax = 0, ay = 0;
  if (align != "none") {
    auto place = [&](std::string_view part, char axis) {
      static constexpr std::pair<std::string_view, double> kPlaces[] = {{"Min", 0}, {"Mid", 0.5}, {"Max", 1}};
      if (part.size() == 4 && part[0] == axis)
        for (const auto& [word, at] : kPlaces)
          if (part.substr(1) == word) return at;
      error(node, "preserveAspectRatio: unknown value \"" + std::string(text) + "\"");
    };
    if (align.size() != 8 || !(fit.empty() || fit == "meet" || fit == "slice"))
      error(node, "preserveAspectRatio: unknown value \"" + std::string(text) + "\"");
    ax = place(align.substr(0, 4), 'x');
    ay = place(align.substr(4), 'Y');
    sx = sy = fit == "slice" ? std::max(sx, sy) : std::min(sx, sy);
  }
  const RealMatrix m{sx, 0, 0, sy, ax * (width - box[2] * sx) - box[0] * sx, ay * (height - box[3] * sy) - box[1] * sy};
  for (double v : {m.a, m.d, m.tx, m.ty}) finite(node, v, "viewBox");
  return m;
}

// ---- Layers and the artboard
// A layer holds no opacity, clipping or effect: a group marked as a layer that has one is read
// as a group.
bool SvgReader::isPlainLayer(Node node) const {
  const Declared d = declared(node);
  for (Property p : {Property::kOpacity, Property::kClipPath, Property::kFilter, Property::kMask})
    if (auto value = d.given(p); value && *value != "none" && *value != "1") return false;
  return true;
}

// A top-level layer group starts a layer; other top-level art goes into the layer before it, or
// into the document's first layer when no layer came before.
void SvgReader::readLayers(Node root, const Context& context) {
  ArtHandle defaultLayer = document_->layers().front();
  ArtHandle layer = defaultLayer;
  bool defaultUsed = false;
  Derived topSiblings;
  for (Node child : root.children()) {
    if (isLayer(child) && isPlainLayer(child)) {
      doc::LayerInfo info;
      info.name = child.attribute(kLayers, localPart(kLayerLabelAttribute)).value();
      if (info.name.empty()) info.name = child.attribute("id").value();
      if (info.name.empty()) info.name = "Layer " + std::to_string(document_->layers().size() + 1);
      const Declared declared = this->declared(child);
      info.visible = declared[Property::kDisplay] != "none";
      layer = document_->newLayer(info, PaintOrder::kAbove, document_->layers().front());
      Context inner = derive(child, declared, context);
      Derived siblings;
      for (Node grandchild : child.children()) readElement(grandchild, inner, layer, 1, siblings);
      continue;
    }
    bool made = readElement(child, context, layer, 1, topSiblings);
    defaultUsed |= made && layer == defaultLayer;
  }
  if (!defaultUsed && document_->layers().size() > 1) document_->dispose(defaultLayer);
  document_->setCurrentLayer(document_->layers().front());
}

// The artboard and the viewport that percentages refer to: the viewBox, else the width and height.
// A viewBox fitted whole into a width and height of another shape leaves room beside it that the
// image shows too: the artboard takes it in.
void SvgReader::setArtboard(Node root, double fontSize) {
  std::string_view width = root.attribute("width").value(), height = root.attribute("height").value();
  const bool sized = !width.empty() && !height.empty() && !width.ends_with("%") && !height.ends_with("%");
  const auto size = [&] {
    const double w = length(root, width, "width", fontSize), h = length(root, height, "height", fontSize);
    if (w < 0 || h < 0) error(root, "the width and height must not be negative");
    return std::pair{w, h};
  };
  if (auto box = viewBox(root)) {
    const auto& b = *box;
    double left = b[0], top = b[1], right = finite(root, b[0] + b[2], "viewBox"), bottom = finite(root, b[1] + b[3], "viewBox");
    // A size or an alignment the image cannot use leaves the viewBox alone.
    try {
      const auto [w, h] = sized ? size() : std::pair{0.0, 0.0};
      if (w > 0 && h > 0 && b[2] > 0 && b[3] > 0) {
        // With a uniform scale (not "none") the image shows w / scale by h / scale around the
        // viewBox; an edge moves only where the shapes differ.
        const RealMatrix m = fitted(root, b, w, h);
        const double shownW = w / m.a, shownH = h / m.d, shownLeft = -m.tx / m.a, shownTop = -m.ty / m.d;
        if (m.a == m.d && std::isfinite(shownLeft + shownW) && std::isfinite(shownTop + shownH)) {
          if (std::fabs(shownW - b[2]) > 1e-9 * b[2]) left = shownLeft, right = shownLeft + shownW;
          if (std::fabs(shownH - b[3]) > 1e-9 * b[3]) top = shownTop, bottom = shownTop + shownH;
        }
      }
    } catch (const FileError&) {
    }
    document_->setArtboard({left, -top, right, -bottom});
    viewport_ = {b[2], b[3]};
    hasSize_ = true;
    return;
  }
  if (sized) {
    const auto [w, h] = size();
    document_->setArtboard({0, 0, w, -h});
    viewport_ = {w, h};
    hasSize_ = true;
  }
}

// Without a size the artboard is the art's extent.
void SvgReader::setArtboardToArt() {
  doc::BoundsBuilder extent;
  for (ArtHandle layer : document_->layers())
    if (auto b = document_->bounds(layer)) extent.addRect(*b);
  document_->setArtboard(extent.rect().value_or(sdk::RealRect{0, 0, 100, -100}));
}

}  // namespace host::io::svgreader
