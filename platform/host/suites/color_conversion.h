// The host side of the colour conversion suite: four-colour samples as the screen shows them.
#pragma once

#include "platform/sdk/suites/color_conversion.h"

namespace host {

const sdk::ColorConversionSuite& colorConversionSuiteTable();

}  // namespace host
