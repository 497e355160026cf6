#include "filters/path3d_live_art.h"
#include "filters/symbol_path_live_art.h"
#include "plugin/handlers.h"
#include "tools/tool_ctrlr.h"
#include "tools/tool_dispatch.h"
#include "tools/warp_tool.h"
#include "ui/prefs_dialog.h"

namespace kaleidon {

// Each feature hooks its entry points in here when it is built.
const FeatureRoutines kFeatureRoutines = {
    .setToolCursor = SetToolCursor,
    .toolMouseDown = DispatchToolMouseDown,
    .toolMouseUp = DispatchToolMouseUp,
    .toolDrag =
        {
            WarpToolMouseDrag, // 0 perspective warp
            nullptr,           // 1 multi-wave
            nullptr,           // 2 lens
            nullptr,           // 3 (no tool)
            nullptr,           // 4 craft
            nullptr,           // 5 rough
            nullptr,           // 6 broom
            nullptr,           // 7 (no tool)
            Drag3DRotateTool,  // 8 live 3D rotate, while its drag mode is on
            nullptr,           // 9 (no tool)
            nullptr,           // 10 (no tool)
        },
    .rotateToolDragging = nullptr,
    .updateToolView = UpdateToolView,
    .toolAnnotationText = ToolAnnotationText,
    .release3DRotateButton = nullptr,
    .regenerateSymbolPath = MetaBrushRegenerateLiveArt,
    .runPrefsDialog = RunPrefsDialog,
};

}  // namespace kaleidon
