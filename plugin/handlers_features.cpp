#include "filters/path3d_live_art.h"
#include "filters/path3d_pg_view_controller.h"
#include "filters/symbol_path_live_art.h"
#include "plugin/handlers.h"
#include "tools/broom_tool.h"
#include "tools/craft_tool.h"
#include "tools/lens_tool.h"
#include "tools/rotate3d_tool.h"
#include "tools/rough_tool.h"
#include "tools/tool_ctrlr.h"
#include "tools/tool_dispatch.h"
#include "tools/warp_tool.h"
#include "tools/wave_tool.h"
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
            WaveToolMouseDrag, // 1 multi-wave
            LensToolMouseDrag, // 2 lens
            nullptr,           // 3 (no tool)
            CraftToolMouseDrag, // 4 craft
            RoughToolMouseDrag, // 5 rough
            BroomToolMouseDrag, // 6 broom
            nullptr,           // 7 (no tool)
            Drag3DRotateTool,  // 8 live 3D rotate, while its drag mode is on
            nullptr,           // 9 (no tool)
            nullptr,           // 10 (no tool)
        },
    .rotateToolDragging = Rotate3DToolDragging,
    .updateToolView = UpdateToolView,
    .toolAnnotationText = ToolAnnotationText,
    .release3DRotateButton = Release3DRotateToolButton,
    .regenerateSymbolPath = MetaBrushRegenerateLiveArt,
    .runPrefsDialog = RunPrefsDialog,
};

}  // namespace kaleidon
