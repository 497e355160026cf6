// The host side of the random suite: one sequence for the whole host, the same for the same seed.
#pragma once

#include "platform/sdk/suites/random.h"

namespace host {

const sdk::RandomSuite& randomSuiteTable();

}  // namespace host
