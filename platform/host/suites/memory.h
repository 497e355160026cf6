// The host side of the memory suite.
#pragma once

#include "platform/sdk/suites/memory.h"

namespace host {

const sdk::MemorySuite& memorySuiteTable();

}  // namespace host
