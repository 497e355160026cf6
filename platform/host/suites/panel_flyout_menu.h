// The host side of the panel flyout menu suite.
#pragma once

#include "platform/sdk/suites/panel_flyout_menu.h"

namespace host {

const sdk::PanelFlyoutMenuSuite& panelFlyoutMenuSuiteTable();

}  // namespace host
