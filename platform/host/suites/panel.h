// The host side of the panel suite.
#pragma once

#include "platform/sdk/suites/panel.h"

namespace host {

const sdk::PanelSuite& panelSuiteTable();

}  // namespace host
