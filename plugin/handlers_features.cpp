#include "plugin/handlers.h"

namespace kaleidon {

// Each feature hooks its entry points in here when it is built.
const FeatureRoutines kFeatureRoutines = {
    .setToolCursor = nullptr,
    .toolMouseDown = nullptr,
    .toolMouseUp = nullptr,
    .toolDrag = {},
    .rotateToolDragging = nullptr,
    .updateToolView = nullptr,
    .toolAnnotationText = nullptr,
    .release3DRotateButton = nullptr,
    .regenerateSymbolPath = nullptr,
    .runPrefsDialog = nullptr,
};

}  // namespace kaleidon
