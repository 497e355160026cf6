// The broom tool: moves whole objects rather than points. Each selected path, or each fully
// selected group taken as one unit, moves, sweeps, scales or rotates rigidly by the displacement
// that the area's falloff gives to the centre of its bounds.
#pragma once

#include "platform/sdk/messages.h"
#include "presets/records/tools.h"
#include "tools/brush_tool.h"

namespace kaleidon {

class BroomToolCtrlr : public BrushToolCtrlr {
 public:
  BroomToolParams& Params() const { return RecordOf<BroomToolParams>(*currentRecord); }
  double AreaRadius() const override { return Params().areaRadius; }
};

KALEIDON4PanelCtrlr* CreateBroomToolCtrlr();

sdk::ErrorCode BroomToolMouseDown(sdk::ToolMessage& message);
sdk::ErrorCode BroomToolMouseDrag(sdk::ToolMessage& message);
sdk::ErrorCode BroomToolMouseUp(sdk::ToolMessage& message);

// Moves every segment of the path by the displacement of `reference`; a reference outside the
// area, or a path of fewer than two segments, leaves it. `changed` tells whether it moved; the
// path is read into `source`.
sdk::ErrorCode BroomDeformPath(sdk::ArtHandle path, RealPoint reference, BrushPathCopy& source, bool& changed);
// Deforms a trace copy, or `art` inside one, as the drag deformed the targets: `reference` the
// centre of the unit its container moves as (or null).
sdk::ErrorCode BroomToolApplyToArt(sdk::ArtHandle art, const RealPoint* reference);

}  // namespace kaleidon
