// The host side of the path suite.
#pragma once

#include <cstdint>

#include "platform/sdk/suites/path.h"

namespace host {

// The document keeps a path's guide flag among the art's attribute bits, above the user
// attributes of the art suite.
constexpr uint32_t kPathGuideAttribute = 0x10000;

const sdk::PathSuite& pathSuiteTable();

}  // namespace host
