/*
 * Declares the table of the hit test suite.
 */
#pragma once

#include "platform/sdk/suites/hit_test.h"

namespace host {

const sdk::HitTestSuite& hitTestSuiteTable();

}  // namespace host
