// The host side of the action manager suite.
#pragma once

#include "platform/sdk/suites/action_manager.h"

namespace host {

const sdk::ActionManagerSuite& actionManagerSuiteTable();

}  // namespace host
