// The host side of the application context suite.
#pragma once

#include "platform/sdk/suites/context.h"

namespace host {

const sdk::ContextSuite& contextSuiteTable();

}  // namespace host
