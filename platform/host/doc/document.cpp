/*
 * Implements the document's settings and layer calls on top of the shared Impl. Settings that are
 * part of the document write `impl_->state` and then call `changed()`. View settings write plain
 * Impl fields and skip `changed()`, because the header says they are not undone. Layers are
 * `LayerRecord`s kept top first, each naming its layer group by id. Handles become ids through
 * `toId` and come back through `toHandle`, and every failure leaves through `fail` as a
 * `DocError`.
 */
#include "platform/host/doc/document.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/doc/document_state.h"

namespace host::doc {

// Both paints are on: the fill is gray 0 and the stroke gray 1.
PathStyle defaultPathStyle() {
  PathStyle style;
  style.fillPaint = true;
  style.fill.color = GrayColor{0};
  style.strokePaint = true;
  style.stroke.color = GrayColor{1};
  return style;
}

namespace {

// Shared by `artTypeName` and `artTypeFromName` so the two stay inverse. A type missing from it
// answers "unknown", and an unknown name answers nullopt.
constexpr std::pair<ArtType, const char*> kArtTypeNames[] = {
    {ArtType::kGroup, "group"},           {ArtType::kPath, "path"},
    {ArtType::kCompoundPath, "compound"}, {ArtType::kPluginArt, "plugin"},
    {ArtType::kSymbolInstance, "symbol-instance"}, {ArtType::kPlaced, "placed"},
    {ArtType::kRaster, "raster"},         {ArtType::kTextFrame, "text"},
};

}  // namespace

[[noreturn]] void fail(sdk::ErrorCode code, const std::string& what) { throw DocError(code, what); }

const char* artTypeName(ArtType type) {
  for (const auto& [t, name] : kArtTypeNames)
    if (t == type) return name;
  return "unknown";
}

std::optional<ArtType> artTypeFromName(std::string_view name) {
  for (const auto& [t, n] : kArtTypeNames)
    if (name == n) return t;
  return std::nullopt;
}

Document::Document() : impl_(std::make_unique<Impl>()) {
  // With no reference the layer goes to the front of the list, and since no layer is current yet
  // it becomes the current one.
  newLayer(LayerInfo{"Layer 1"});
  // Set back to 0 after making the first layer, so a new document starts at revision 0 whatever
  // `newLayer` counted.
  impl_->revision = 0;
}

Document::~Document() = default;

// ---- Document settings

sdk::RealRect Document::artboard() const { return impl_->state.artboard; }
void Document::setArtboard(const sdk::RealRect& rect) {
  // Checked before the write, so a non-finite rect throws and changes nothing.
  requireFinite(isFinite(rect), "the artboard");
  impl_->state.artboard = rect;
  impl_->changed();
}
ColorModel Document::colorModel() const { return impl_->state.colorModel; }
void Document::setColorModel(ColorModel model) {
  impl_->state.colorModel = model;
  impl_->changed();
}
int16_t Document::rulerUnits() const { return impl_->rulerUnits; }
void Document::setRulerUnits(int16_t units) { impl_->rulerUnits = units; }
int32_t Document::viewStyle() const { return impl_->viewStyle; }
void Document::setViewStyle(int32_t style) { impl_->viewStyle = style; }
bool Document::edgesShown() const { return impl_->edgesShown; }
void Document::setEdgesShown(bool shown) { impl_->edgesShown = shown; }
uint64_t Document::redrawCount() const { return impl_->redraws; }
void Document::redraw() { ++impl_->redraws; }
bool Document::guidesShown() const { return impl_->guidesShown; }
void Document::setGuidesShown(bool shown) { impl_->guidesShown = shown; }
PathStyle Document::currentPathStyle() const { return impl_->state.currentStyle->style; }
void Document::setCurrentPathStyle(const PathStyle& style) {
  // `share` answers an equal style already held, or checks the new one with `requireFiniteStyle`;
  // a throw there leaves the current style as it was.
  impl_->state.currentStyle = impl_->recentStyles.share(style, requireFiniteStyle);
  impl_->changed();
}
uint64_t Document::revision() const { return impl_->revision; }

// ---- Layers

std::vector<ArtHandle> Document::layers() const {
  std::vector<ArtHandle> result;
  for (const auto& layer : impl_->state.layers) result.push_back(toHandle<ArtHandle>(layer.group));
  return result;
}

ArtHandle Document::newLayer(const LayerInfo& info, PaintOrder order, ArtHandle reference) {
  auto& layers = impl_->state.layers;
  // With a null reference the position stays at the front (the top) and `order` is not read.
  auto position = layers.begin();
  if (reference) {
    Id ref = toId(reference);
    position = std::find_if(layers.begin(), layers.end(), [&](const LayerRecord& l) { return l.group == ref; });
    if (position == layers.end()) fail(sdk::kBadParameter, "the reference is not a layer");
    // Layers run top first, so "below" inserts after the reference and "above" inserts before it.
    // Any other order fails before art is created.
    if (order == PaintOrder::kBelow) ++position;
    else if (order != PaintOrder::kAbove) fail(sdk::kBadParameter, "a layer goes above or below another");
  }
  Id group = impl_->create(ArtType::kGroup, 0, 0);
  layers.insert(position, LayerRecord{group, info});
  // Only the first layer ever made becomes current on its own.
  if (!impl_->state.currentLayer) impl_->state.currentLayer = group;
  return toHandle<ArtHandle>(group);
}

LayerInfo Document::layerInfo(ArtHandle layerGroup) const {
  const LayerRecord* layer = impl_->layerRecord(toId(layerGroup));
  if (!layer) fail(sdk::kBadHandle, "not a layer");
  return layer->info;
}

void Document::setLayerInfo(ArtHandle layerGroup, const LayerInfo& info) {
  for (auto& layer : impl_->state.layers)
    if (layer.group == toId(layerGroup)) {
      layer.info = info;
      impl_->changed();
      return;
    }
  fail(sdk::kBadHandle, "not a layer");
}

ArtHandle Document::layerOf(ArtHandle art) const {
  // `rootOf` gives the art's topmost ancestor. That root is answered only when it is a layer
  // group, so art under a symbol definition gives null.
  Id root = impl_->rootOf(toId(art));
  return impl_->layerRecord(root) ? toHandle<ArtHandle>(root) : nullptr;
}

bool Document::isLayerGroup(ArtHandle art) const { return impl_->layerRecord(toId(art)) != nullptr; }

ArtHandle Document::currentLayer() const { return toHandle<ArtHandle>(impl_->state.currentLayer); }

void Document::setCurrentLayer(ArtHandle layerGroup) {
  // Checked before writing, so a failed call keeps the current layer.
  if (!isLayerGroup(layerGroup)) fail(sdk::kBadHandle, "not a layer");
  impl_->state.currentLayer = toId(layerGroup);
  impl_->changed();
}

}  // namespace host::doc
