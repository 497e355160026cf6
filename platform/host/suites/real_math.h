// The host side of the real-math suite.
#pragma once

#include "platform/sdk/suites/real_math.h"

namespace host {

const sdk::RealMathSuite& realMathSuiteTable();

}  // namespace host
