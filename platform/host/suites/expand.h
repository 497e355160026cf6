// The host side of the expand suite: plug-in art and symbol instances become plain art.
#pragma once

#include "platform/sdk/suites/expand.h"

namespace host {

const sdk::ExpandSuite& expandSuiteTable();

}  // namespace host
