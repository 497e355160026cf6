// The host side of the command manager suite.
#pragma once

#include "platform/sdk/suites/command_manager.h"

namespace host {

const sdk::CommandManagerSuite& commandManagerSuiteTable();

}  // namespace host
