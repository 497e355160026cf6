// The host side of the runtime suite.
#pragma once

#include "platform/sdk/suites/runtime.h"

namespace host {

const sdk::RuntimeSuite& runtimeSuiteTable();

}  // namespace host
