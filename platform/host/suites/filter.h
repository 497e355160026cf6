// The host side of the filter suite.
#pragma once

#include "platform/sdk/suites/filter.h"

namespace host {

const sdk::FilterSuite& filterSuiteTable();

}  // namespace host
