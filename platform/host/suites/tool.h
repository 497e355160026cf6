// The host side of the tool suite.
#pragma once

#include "platform/sdk/suites/tool.h"

namespace host {

const sdk::ToolSuite& toolSuiteTable();

}  // namespace host
