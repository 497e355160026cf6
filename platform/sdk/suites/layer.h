// The host's "AI Layer Suite", version 13: the colour a layer shows its selection in, new
// layers, deleting one and the current layer. A layer is named by its layer group (the art suite's
// getArtLayerGroup), which is also the art that holds the layer's art.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct LayerSuite {
  static constexpr char kName[] = "AI Layer Suite";
  static constexpr int32_t kVersion = 13;

  // kBadParameter for art that is not a layer group.
  ErrorCode (*getLayerColor)(ArtHandle layerGroup, RGBColor16* colour);
  // A new empty layer above all others, which becomes the current layer.
  ErrorCode (*insertLayerOnTop)(ArtHandle* layerGroup);
  // Removes the layer with its art; another layer becomes current when it was. kBadParameter for
  // art that is not a layer group and for the document's last layer,
  // kBadHandle for a layer deleted already.
  ErrorCode (*deleteLayer)(ArtHandle layerGroup);
  // The layer the user works in, where new art goes unless placed beside other art.
  ErrorCode (*getCurrentLayer)(ArtHandle* layerGroup);
};

}  // namespace sdk
