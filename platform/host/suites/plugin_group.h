// The host side of the plug-in group suite.
#pragma once

#include "platform/sdk/suites/plugin_group.h"

namespace host {

const sdk::PluginGroupSuite& pluginGroupSuiteTable();

}  // namespace host
