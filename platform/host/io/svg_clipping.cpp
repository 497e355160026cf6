#include "platform/host/doc/geometry.h"
#include "platform/host/io/svg_use.h"

namespace host::io::svgreader {

namespace {

// The subpath mapped by `m`.
svg::Subpath mapSubpath(svg::Subpath subpath, const RealMatrix& m) {
  subpath.start = doc::transformPoint(m, subpath.start);
  for (auto& c : subpath.curves) {
    c.c1 = doc::transformPoint(m, c.c1);
    c.c2 = doc::transformPoint(m, c.c2);
    c.end = doc::transformPoint(m, c.end);
  }
  return subpath;
}

}  // namespace

// ---- Clipping
// Clips the art by the <clipPath> the reference names; a reference to what the file lacks, or to
// no <clipPath>, clips nothing, as SVG has it. Answers whether it clipped.
bool SvgReader::addClip(Node node, std::string_view reference, const Context& context, ArtHandle art, int level) {
  const Node clipPath = referenced(node, reference, "clip-path");
  if (!clipPath || clipPath.name() != "clipPath") return false;
  // In bounding-box units the clip's coordinates are fractions of the art's box in its user space.
  RealMatrix units;
  if (clipPath.attribute("clipPathUnits").value() == "objectBoundingBox") {
    const std::optional<sdk::RealRect> box = userBox(art, context.ctm);
    if (box) units = {box->right - box->left, 0, 0, box->top - box->bottom, box->left, box->bottom};
    else units = {0, 0, 0, 0, 0, 0};
  }

  ArtHandle group = art;
  if (document_->type(art) != ArtType::kGroup || document_->isClipGroup(art)) {
    // The art goes one level down into a new clip group, a compound path's paths with it.
    checkLevel(node, level + (document_->type(art) == ArtType::kCompoundPath ? 2 : 1));
    group = document_->newArt(ArtType::kGroup, PaintOrder::kAbove, art);
    document_->reorder(art, PaintOrder::kInsideOnTop, group);
  }
  document_->setClipGroup(group, true);

  Context clipContext{combined(clipPath, transformOf(clipPath), combined(clipPath, units, context.ctm)),
                      inherit(clipPath, context.style)};
  std::vector<std::pair<Node, std::vector<svg::Subpath>>> shapes;
  Context shapeContext = clipContext;
  for (Node child : clipPath.children()) {
    if (child.name().empty() || (!isOneOf(child.name(), kShapeElements) && !isOneOf(child.name(), {"use", "text"})))
      continue;  // what cannot clip is ignored there
    std::vector<svg::Subpath> geometry;
    shapeContext = derive(child, declared(child), clipContext);
    // A <use> there shows a shape or path of the file, placed by its x, y and transform.
    Node shape = child;
    RealMatrix placement = transformOf(child);
    if (child.name() == "use") {
      shape = uses_->usedElement(child, "<use>");
      if (!shape) continue;
      const double fontSize = shapeContext.style.fontSize;
      const RealMatrix offset{1, 0, 0, 1, lengthAttribute(child, "x", fontSize), lengthAttribute(child, "y", fontSize)};
      placement = combined(child, transformOf(shape), combined(child, offset, placement));
      shapeContext.style = inherit(shape, shapeContext.style);
    }
    if (isOneOf(shape.name(), kUnsupportedElements) || same(shape.name(), "text"))
      error(shape, std::string("<").append(shape.name()).append("> is not supported"));
    if (!shapeGeometry(shape, geometry, shapeContext.style.fontSize)) continue;  // only a shape or path shown by a <use> clips
    std::vector<svg::Subpath> mapped;
    for (auto subpath : geometry) mapped.push_back(mapSubpath(subpath, placement));
    shapes.emplace_back(child, std::move(mapped));
  }
  doc::PathStyle style;
  style.clip = true;
  style.evenOdd = shapeContext.style.clipEvenOdd;
  svg::PathSegments all;
  all.start(clipContext.ctm);
  for (const auto& [child, subpaths] : shapes)
    for (const svg::Subpath& subpath : subpaths) all.add(subpath);
  checkLevel(clipPath, level + (all.size() > 1 ? 2 : 1));  // the clip group stands at the art's level
  ArtHandle clip = makePathArt(clipPath, all, style, group);
  if (!clip) {
    // Shapes of no size clip everything away; so does a <clipPath> without shapes.
    clip = document_->newArt(ArtType::kPath, PaintOrder::kInsideOnTop, group);
    document_->setPathStyle(clip, style);
  }
  if (shapes.size() == 1) document_->setName(clip, std::string(shapes.front().first.attribute("id").value()));
  return true;
}

}  // namespace host::io::svgreader
