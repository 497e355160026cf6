// The perspective warp tool: the drag bends the selected paths through one of the 22 warp styles,
// along the drag's vertical component (or, with Alt, its horizontal one), and its record.
#pragma once

#include <cstdint>

#include "platform/sdk/messages.h"
#include "presets/records/tools.h"
#include "tools/tool_ctrlr.h"

namespace kaleidon {

class WarpToolCtrlr : public ToolCtrlr {
 public:
  WarpToolParams& Params() const { return RecordOf<WarpToolParams>(*currentRecord); }
};

// The tool's controller with its record ("Last Setting", or the defaults) and its view in the tool
// panel.
KALEIDON4PanelCtrlr* CreateWarpToolCtrlr();

// The cursor of a warp style, its vertical variant with `vertical`; style 0's for a style outside
// 0..21.
int16_t WarpCursorId(int16_t style, bool vertical);

// Press: the selected targets and the bounds of their paths ('!sel' without any). Drag: one step
// of the bend. Release: the trace copies, or the drag taken back when cancelled.
sdk::ErrorCode WarpToolMouseDown(sdk::ToolMessage& message);
sdk::ErrorCode WarpToolMouseDrag(sdk::ToolMessage& message);
sdk::ErrorCode WarpToolMouseUp(sdk::ToolMessage& message);

// Bends every selected path inside `art` with the current record and the drag state.
sdk::ErrorCode WarpToolApplyToArt(sdk::ArtHandle art, bool vertical);

}  // namespace kaleidon
