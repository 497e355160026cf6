// The host side of the real-Bezier suite.
#pragma once

#include "platform/sdk/suites/real_bezier.h"

namespace host {

const sdk::RealBezierSuite& realBezierSuiteTable();

}  // namespace host
