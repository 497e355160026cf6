// The host side of the preference suite.
#pragma once

#include "platform/sdk/suites/preference.h"

namespace host {

const sdk::PreferenceSuite& preferenceSuiteTable();

}  // namespace host
