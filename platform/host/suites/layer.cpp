/*
 * Lets the plug-in read a layer's color, create a layer, delete one and ask for the current layer,
 * each inside withDocument.
 */
#include "platform/host/suites/layer.h"

#include "platform/host/suites/document_access.h"

#include <string>

namespace host {
namespace {

sdk::ErrorCode getLayerColor(sdk::ArtHandle layerGroup, sdk::RGBColor16* colour) {
  if (colour == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) -> sdk::ErrorCode {
    if (!d.isLayerGroup(layerGroup)) return sdk::kBadParameter;
    // The channels are copied one to one into the RGB struct, without scaling.
    const doc::LayerColor c = d.layerInfo(layerGroup).color;
    *colour = {c.red, c.green, c.blue};
    return sdk::kNoError;
  });
}

sdk::ErrorCode insertLayerOnTop(sdk::ArtHandle* layerGroup) {
  if (layerGroup == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) {
    doc::LayerInfo info;
    // The name counts the existing layers, so with two layers the new one is "Layer 3".
    info.name = "Layer " + std::to_string(d.layers().size() + 1);
    *layerGroup = d.newLayer(info);
    // The new layer is also made the current layer.
    d.setCurrentLayer(*layerGroup);
  });
}

sdk::ErrorCode deleteLayer(sdk::ArtHandle layerGroup) {
  return withDocument([&](doc::Document& d) -> sdk::ErrorCode {
    // An invalid handle gives kBadHandle and valid art that is not a layer gives kBadParameter,
    // checked in that order.
    if (!d.isValid(layerGroup)) return sdk::kBadHandle;
    if (!d.isLayerGroup(layerGroup)) return sdk::kBadParameter;
    d.dispose(layerGroup);  // refuses the last layer
    return sdk::kNoError;
  });
}

sdk::ErrorCode getCurrentLayer(sdk::ArtHandle* layerGroup) {
  if (layerGroup == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) { *layerGroup = d.currentLayer(); });
}

constexpr sdk::LayerSuite kLayerSuite{getLayerColor, insertLayerOnTop, deleteLayer, getCurrentLayer};

}  // namespace

const sdk::LayerSuite& layerSuiteTable() { return kLayerSuite; }

}  // namespace host
