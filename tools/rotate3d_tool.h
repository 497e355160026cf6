// The live 3D rotate tool: drags turn the selected live 3D path object about its axes, or with Alt
// move its deformation centre; the object is previewed as an outline while dragging and rewritten
// at the release. It has no record, option view or presets: its controller only gives the text
// shown beside the cursor.
#pragma once

#include "platform/sdk/messages.h"
#include "tools/tool_ctrlr.h"

namespace kaleidon {

class _3DPGRotateToolCtrlr : public ToolCtrlr {
 public:
  // While the drag moves the centre "H:…%, V:…%" (the centre offset in percent), otherwise the
  // angles the drag turns, "x:…°, y:…°, z:…°" before the deformation or "X:…°, Y:…°, Z:…°" after
  // it, three decimals each. A failing host string call ends it with its code and no text.
  sdk::ErrorCode GetAnnotationText(sdk::HostStringHandle* text) override;
};

// The controller, made when the tool is selected; it shows no panel.
KALEIDON4PanelCtrlr* Create3DRotateToolCtrlr();

// Press: when the selected live objects are live 3D path objects, the last one becomes the target
// with its record as the current one, the drag mode goes on, and (with a target) the centre moves
// to the press point with Alt, the outline colour comes from its layer and the guide cross is
// drawn through its centre. Without such a selection the drag mode stays off and the drag does
// nothing. A host error while picking the target is shown and leaves no target. Answers 0.
sdk::ErrorCode Rotate3DToolMouseDown(sdk::ToolMessage& message);
// Release, in the drag mode only: the guide goes, the target gets the turned record and is
// rebuilt, the working set is freed and the step is labelled with the tool's title. A failing
// write or rebuild is shown and answered, without the label.
sdk::ErrorCode Rotate3DToolMouseUp(sdk::ToolMessage& message);
// From the press to the release of a drag with a live 3D path object selected.
bool Rotate3DToolDragging();

}  // namespace kaleidon
