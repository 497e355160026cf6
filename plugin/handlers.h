// What the core's host message handlers share with the rest of the plug-in: the document check of
// panel opening, the ruler units, and the entry points of features that the handlers call.
#pragma once

#include <cstdint>

#include "controllers/controllers.h"
#include "core/globals.h"
#include "platform/sdk/messages.h"
#include "presets/records/prefs.h"

namespace kaleidon {

// Inside a pushed application context: 0 with or without a current document; any other error of
// the document query is shown with the error alert and answered.
sdk::ErrorCode CheckDocument();
// The current document's ruler units, or 0 when they cannot be read.
int16_t ReadRulerUnits();

// The entry points of features that the handlers call, by their feature. A feature that is not
// built has none (null): its messages then do nothing and answer 0.
using ToolMessageFn = sdk::ErrorCode (*)(sdk::ToolMessage& message);
struct FeatureRoutines {
  ToolMessageFn setToolCursor;       // chooses and sets the current tool's cursor
  ToolMessageFn toolMouseDown;       // the mouse-down work of the message's tool
  ToolMessageFn toolMouseUp;         // the mouse-up work of the current tool
  ToolMessageFn toolDrag[kToolHandleSlots];  // the drag routine of each tool, by ToolIndex
  bool (*rotateToolDragging)();      // the live 3D rotate tool is in its drag mode
  // The tool controller's option view shows its record again (reason as for the PG views).
  void (*updateToolView)(KALEIDON4PanelCtrlr& toolCtrlr, int32_t reason);
  // The text the tool controller shows next to the cursor while dragging (a new host string or
  // null).
  sdk::ErrorCode (*toolAnnotationText)(KALEIDON4PanelCtrlr& toolCtrlr, sdk::HostStringHandle* text);
  // The 3D path panel's rotate-tool button, when drawn pushed, is released.
  void (*release3DRotateButton)();
  // Regenerates a symbol path live object after its symbol changed.
  sdk::ErrorCode (*regenerateSymbolPath)(sdk::ArtHandle art, sdk::SymbolHandle symbol);
  // The preferences dialog on a working copy of the record: 0 after OK (the copy then replaced the
  // record), 1 after Cancel, -1 when it did not run.
  int32_t (*runPrefsDialog)(PrefsData& target, PrefsData& workingCopy);
};
extern const FeatureRoutines kFeatureRoutines;

}  // namespace kaleidon
