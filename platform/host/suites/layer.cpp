#include "platform/host/suites/layer.h"

#include "platform/host/suites/document_access.h"

namespace host {
namespace {

sdk::ErrorCode getLayerColor(sdk::ArtHandle layerGroup, sdk::RGBColor16* colour) {
  if (colour == nullptr) return sdk::kBadParameter;
  return withDocument([&](doc::Document& d) -> sdk::ErrorCode {
    if (!d.isLayerGroup(layerGroup)) return sdk::kBadParameter;
    const doc::LayerColor c = d.layerInfo(layerGroup).color;
    *colour = {c.red, c.green, c.blue};
    return sdk::kNoError;
  });
}

constexpr sdk::LayerSuite kTable{getLayerColor};

}  // namespace

const sdk::LayerSuite& layerSuiteTable() { return kTable; }

}  // namespace host
