// The live 3D path filter's controller. Its record is tied to one preset file per style, so a
// style change moves the record to another file; its live objects wrap their source in a tagged
// group, which release takes apart again.
#pragma once

#include "filters/pg_ctrlr.h"
#include "presets/records/path3d.h"

namespace kaleidon {

class _3DTransPGCtrlr : public PGCtrlr {
 public:
  // Keeps the current style's values as its "Last Setting", then reads the live object's record.
  sdk::ErrorCode LoadParamsFromArt(sdk::ArtHandle art) override;
  // Releases the selected live 3D path objects and wraps the selection into one new one.
  void Apply() override;
  void Release() override;
  void Expand() override;
  // Writes the record onto every selected live 3D path object.
  void LiveUpdate() override;

  // Points the record at `style`'s preset file; with `load`, its "Last Setting" (or the style's
  // defaults and a new file) comes in. The preset flyout then lists that file's presets.
  sdk::ErrorCode SelectStyle(int16_t style, bool load);
  // The panel's rotate-tool button: makes the live 3D rotate tool the host's current tool when it
  // is not (0 when it is), with the tool-switch flag raised meanwhile so that the switch leaves the
  // panel as it is. Answers the host's error.
  sdk::ErrorCode SelectRotateTool();

  _3DTFilterParams& Params() const { return RecordOf<_3DTFilterParams>(*currentRecord); }
};

// The slot of the live 3D rotate tool's handle in `toolHandles` (its ToolIndex).
constexpr int k3DRotateToolSlot = 8;
// Whether the host's current tool is the live 3D rotate tool.
bool Is3DRotateToolCurrent();

// The controller with the record of the current 3D style and its view in the path-generator panel.
PGCtrlr* Create3DTransPGCtrlr(PGIndex index);

}  // namespace kaleidon
