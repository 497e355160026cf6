// The factories of the one tool controller and the one path-generator controller, and of the help
// controller. Each feature hooks its controller and view in at one place, the tables in
// controllers_factory.cpp; an index whose feature is not built makes nothing.
#pragma once

#include <cstdint>

#include "controllers/controllers.h"

namespace kaleidon {

// The controller of tool `toolIndex` (a ToolIndex) with its record and view, attached to the shared
// tool panel; null for an index without a tool or a tool not built.
KALEIDON4PanelCtrlr* CreateToolCtrlr(int16_t toolIndex);
// The controller of filter `pgIndex` with its record ("Last Setting", or the defaults) and view,
// attached to the shared path-generator panel; null for an index without a filter or a filter not
// built. Throws sdk::HostError when the controller cannot be built.
PGCtrlr* CreatePGCtrlr(int16_t pgIndex);
// The help controller, its panel and its view; the address of its record goes to *helpParams.
// Throws sdk::HostError when the panel or the view cannot be made.
KALEIDON4PanelCtrlr* CreateHelpCtrlr(int16_t** helpParams);
// Shows row `row` of the help controller's record in its view.
void ShowHelpRow(KALEIDON4PanelCtrlr& helpCtrlr, int16_t row);

}  // namespace kaleidon
