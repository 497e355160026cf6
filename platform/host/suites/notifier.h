// The host side of the notifier suite.
#pragma once

#include "platform/sdk/suites/notifier.h"

namespace host {

const sdk::NotifierSuite& notifierSuiteTable();

}  // namespace host
