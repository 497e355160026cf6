// The host side of the path style suite.
#pragma once

#include "platform/sdk/suites/path_style.h"

namespace host {

const sdk::PathStyleSuite& pathStyleSuiteTable();

}  // namespace host
