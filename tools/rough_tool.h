// The rough tool: roughens the outline of the selected paths inside its work area. Dragging
// sideways sets how densely anchors are added, up or down how far they are pushed across the
// path; the random pattern stays for its seed until a drag step runs with Shift.
#pragma once

#include "platform/sdk/messages.h"
#include "presets/records/tools.h"
#include "tools/brush_tool.h"

namespace kaleidon {

class RoughToolCtrlr : public BrushToolCtrlr {
 public:
  RoughToolParams& Params() const { return RecordOf<RoughToolParams>(*currentRecord); }
  double AreaRadius() const override { return Params().areaRadius; }
};

KALEIDON4PanelCtrlr* CreateRoughToolCtrlr();

sdk::ErrorCode RoughToolMouseDown(sdk::ToolMessage& message);
sdk::ErrorCode RoughToolMouseDrag(sdk::ToolMessage& message);
sdk::ErrorCode RoughToolMouseUp(sdk::ToolMessage& message);

// Subdivides and displaces one path with the record, the drag's size, amount and press point and
// the host's random sequence as it stands. A path the buffer cannot hold stays as it was.
sdk::ErrorCode RoughDeformPath(sdk::ArtHandle path, BrushPathCopy& source, bool& changed);
// Roughens every selected path inside `art` (a trace copy).
sdk::ErrorCode RoughToolApplyToArt(sdk::ArtHandle art);

// The segments of one path roughened into `buffer` (kSegmentBufferSlots slots): `count` receives
// the number written, 0 when the path is to stay as it was.
sdk::ErrorCode RoughSegments(const RoughParams& rough, int16_t lineMode, RealPoint toolCentre, double radius,
                             const PathSegment* segments, int32_t n, bool closed, PathSegment* buffer, int32_t& count);

}  // namespace kaleidon
