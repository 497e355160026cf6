// The host side of the menu suite.
#pragma once

#include "platform/sdk/suites/menu.h"

namespace host {

const sdk::MenuSuite& menuSuiteTable();

}  // namespace host
