// The host side of the plug-ins suite: the plug-in's name and file.
#pragma once

#include "platform/sdk/suites/plugins.h"

namespace host {

const sdk::PluginsSuite& pluginsSuiteTable();

}  // namespace host
