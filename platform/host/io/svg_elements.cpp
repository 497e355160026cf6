#include "platform/host/io/files.h"
#include "platform/host/io/svg_use.h"

namespace host::io::svgreader {

// Art is read at most kMaxNestingDepth levels deep (a layer's art at level 1, a symbol's art below
// the <use> that shows it, as it is drawn), which also bounds the recursion of the reading.
void SvgReader::checkLevel(Node node, int level) const {
  if (uses_->levelsAbove() + level > kMaxNestingDepth)
    error(node, "art nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
}

// ---- Elements
Context SvgReader::derive(Node node, const Declared& declared, const Context& parent) {
  return Context{combined(node, transformOf(node), parent.ctm), inherit(node, declared, parent.style)};
}

// Reads one element into `container` (on top) as art at `level`; answers whether it made art.
// `siblings` is what the element before it derived from `parent`. What the document refuses to
// hold is refused on the element's line.
bool SvgReader::readElement(Node node, const Context& parent, ArtHandle container, int level, Derived& siblings) {
  try {
    return readElementAs(node, parent, container, level, siblings);
  } catch (const doc::DocError& e) {
    error(node, e.what());
  }
}

bool SvgReader::readElementAs(Node node, const Context& parent, ArtHandle container, int level, Derived& siblings) {
  const std::string_view name = node.name();
  if (!isOneOf(name, kShapeElements)) {
    if (name.empty() || isOneOf(name, kSilentElements)) return false;  // foreign or not drawn
    if (isOneOf(name, kUnsupportedElements)) error(node, "<" + std::string(name) + "> is not supported");
  }
  Attribute id, d;
  if (!siblings.derivedFor(node, id, d)) {
    id = node.attribute("id");
    d = node.attribute("d");
    siblings.element = {};
    siblings.attributes.clear();
    for (const NamedValue attribute : node.attributes())
      if (!isGeometryOrId(attribute.name)) siblings.attributes.emplace_back(attribute.name, attribute.value);
    siblings.declared = declared(node);
    siblings.context = derive(node, siblings.declared, parent);
    siblings.pathStyle.reset();
    siblings.plain.reset();
    siblings.element = name;
  }
  const Declared& declared = siblings.declared;
  const Context& context = siblings.context;
  ArtHandle art = nullptr;
  if (isOneOf(name, {"g", "a", "switch"})) {
    // A <switch> is a group of the one child it chooses.
    checkLevel(node, level);
    art = document_->newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, container);
    Derived children;
    if (name != "switch") {
      for (Node child : node.children()) readElement(child, context, art, level + 1, children);
    } else if (const Node chosen = chosenChild(node)) {
      readElement(chosen, context, art, level + 1, children);
    }
  } else if (same(name, "use")) {
    checkLevel(node, level);
    art = uses_->readUse(node, context, container, level);
  } else if (same(name, "image")) {
    checkLevel(node, level);
    art = readImage(node, context, container);
  } else if (same(name, "svg")) {
    checkLevel(node, level);
    art = readViewport(node, context, container, level);
  } else if (same(name, "text")) {
    checkLevel(node, level);
    art = readText(node, context, container);
  } else if (path_.start(context.ctm); shapeGeometry(node, d, path_, context.style.fontSize)) {
    if (!siblings.pathStyle) siblings.pathStyle = pathStyle(node, context);
    const doc::PathStyle& style = *siblings.pathStyle;
    if (style.strokePaint && !isConformal(context.ctm)) ++leftOut_["strokes under uneven or skewed transforms, drawn at one width"];
    if (context.style.strokeBelowFill && style.fillPaint && style.strokePaint) {
      // The stroke below the fill: a group of the stroke alone and the fill alone on top of it.
      checkLevel(node, level + 1 + (path_.size() > 1 ? 1 : 0));
      art = document_->newArt(ArtType::kGroup, PaintOrder::kInsideOnTop, container);
      doc::PathStyle stroke = style, fill = style;
      stroke.fillPaint = false;
      stroke.fill.color = doc::NoColor{};
      fill.strokePaint = false;
      fill.stroke.color = doc::NoColor{};
      for (const doc::PathStyle* part : {&stroke, &fill})
        if (ArtHandle path = makePathArt(node, path_, *part, art)) placeGradients(node, path, context);
    } else {
      checkLevel(node, level + (path_.size() > 1 ? 1 : 0));
      art = makePathArt(node, path_, style, container);
      if (art) placeGradients(node, art, context);
    }
  } else {
    ++leftOut_["elements of unknown kinds"];
    return false;
  }
  if (!art) return false;
  // Copies take no names: the elements they copy have them.
  if (!id.value().empty() && !uses_->repeating()) document_->setName(art, std::string(id.value()));
  if (!context.style.visible && document_->type(art) != ArtType::kGroup)
    document_->setAttributes(art, doc::kArtHidden, doc::kArtHidden);
  if (siblings.plain == true) return true;
  const bool leftOut = noteLeftOut(declared);
  const auto opacityValue = declared.given(Property::kOpacity);
  if (opacityValue) document_->setOpacity(art, opacity(node, *opacityValue, "opacity"));
  const bool hidden = declared[Property::kDisplay] == "none";
  if (hidden) document_->setAttributes(art, doc::kArtHidden, doc::kArtHidden);
  const auto clip = declared[Property::kClipPath];
  const bool clipped = clip && *clip != "none" && addClip(node, *clip, context, art, level);
  siblings.plain = !leftOut && !opacityValue && !hidden && !clipped;
  return true;
}

}  // namespace host::io::svgreader
