// The craft tool: reshapes the anchors and handles of the selected paths inside its work area by
// the drag (move, sweep, scale, rotate) weighted by the area's falloff, subdividing curves where
// the deformation bends them.
#pragma once

#include "platform/sdk/messages.h"
#include "presets/records/tools.h"
#include "tools/brush_tool.h"

namespace kaleidon {

class CraftToolCtrlr : public BrushToolCtrlr {
 public:
  CraftToolParams& Params() const { return RecordOf<CraftToolParams>(*currentRecord); }
  double AreaRadius() const override { return Params().areaRadius; }
};

KALEIDON4PanelCtrlr* CreateCraftToolCtrlr();

sdk::ErrorCode CraftToolMouseDown(sdk::ToolMessage& message);
sdk::ErrorCode CraftToolMouseDrag(sdk::ToolMessage& message);
sdk::ErrorCode CraftToolMouseUp(sdk::ToolMessage& message);

// Deforms one path with the record and the drag state; a path the buffer cannot hold, or that
// would leave the range of reals, stays as it was. `changed` tells whether it was written.
sdk::ErrorCode CraftDeformPath(sdk::ArtHandle path, BrushPathCopy& source, bool& changed);
// Deforms every selected path inside `art` (a trace copy).
sdk::ErrorCode CraftToolApplyToArt(sdk::ArtHandle art);

}  // namespace kaleidon
