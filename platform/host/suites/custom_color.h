// The host side of the custom-colour suite: a custom colour's process colour at a tint.
#pragma once

#include "platform/sdk/suites/custom_color.h"

namespace host {

const sdk::CustomColorSuite& customColorSuiteTable();

}  // namespace host
