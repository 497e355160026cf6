// The host side of the user suite: alerts and questions, answered from the script.
#pragma once

#include "platform/sdk/suites/user.h"

namespace host {

const sdk::UserSuite& userSuiteTable();

}  // namespace host
