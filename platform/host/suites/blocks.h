// The host side of the named memory block suite.
#pragma once

#include "platform/sdk/suites/blocks.h"

namespace host {

const sdk::BlocksSuite& blocksSuiteTable();

}  // namespace host
