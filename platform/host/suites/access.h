// The host side of the access suite: the plug-in's hold on its loaded library.
#pragma once

#include "platform/sdk/suites/access.h"

namespace host {

const sdk::AccessSuite& accessSuiteTable();

}  // namespace host
