// The host side of the random suite.
#pragma once

#include "platform/sdk/suites/random.h"

namespace host {

const sdk::RandomSuite& randomSuiteTable();

}  // namespace host
