// The host side of the plugin suite: the plug-in's option word.
#pragma once

#include "platform/sdk/suites/plugin.h"

namespace host {

const sdk::PluginSuite& pluginSuiteTable();

}  // namespace host
