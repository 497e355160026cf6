// The host side of the group suite: clip groups.
#pragma once

#include "platform/sdk/suites/group.h"

namespace host {

const sdk::GroupSuite& groupSuiteTable();

}  // namespace host
