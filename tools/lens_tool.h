// The lens tool: a lens of the record's width and height, its right-bottom corner on the cursor,
// distorts the selected paths under it while dragging (Alt resizes it instead of moving it), and
// may leave trace copies at mouse up; its record and controller.
#pragma once

#include <cstdint>

#include "geometry/lens_maps.h"
#include "platform/sdk/messages.h"
#include "presets/records/tools.h"
#include "tools/tool_ctrlr.h"

namespace kaleidon {

class LensToolCtrlr : public ToolCtrlr {
 public:
  LensToolParams& Params() const { return RecordOf<LensToolParams>(*currentRecord); }
  // The lens's width and height in the document's ruler unit, "w,  h".
  sdk::ErrorCode GetAnnotationText(sdk::HostStringHandle* text) override;
};

// The tool's controller with its record ("Last Setting", or the defaults) and its view in the tool
// panel.
KALEIDON4PanelCtrlr* CreateLensToolCtrlr();

// The record's lens type and amounts.
LensAmounts LensAmountsOf(const LensToolParams& record);

// Press: the selected targets ('!sel' without any) and the lens placed at the press (its centre
// there with the Alt cursor, else its right-bottom corner) with its outline. Drag: one step of the
// lens, or of its resizing with Alt. Release: the outline removed, then trace copies, or the
// drag taken back when cancelled.
sdk::ErrorCode LensCollectTargets(sdk::ToolMessage& message);
sdk::ErrorCode LensToolMouseDrag(sdk::ToolMessage& message);
sdk::ErrorCode LensToolMouseUp(sdk::ToolMessage& message);

// The lens outline, a closed four-segment ellipse of the record's size about `centre`, on top of
// the selection's layer; stored as the drag's feedback art (none when the host refuses it).
void LensMakeAreaEllipse(RealPoint centre);

// Distorts every selected path inside `art` with the record and the drag state's lens.
sdk::ErrorCode LensToolApplyToArt(sdk::ArtHandle art);
// The tone lens over `art` inside the copy `root`: each selected path scaled about its own centre,
// or with "グループ単位" about the centre of its top-level group (`several`: the root is a group
// gathered from several objects, so its children are the top level).
sdk::ErrorCode LensToolApplyToneToArt(sdk::ArtHandle root, sdk::ArtHandle art, const RealPoint* centre, bool several);

}  // namespace kaleidon
