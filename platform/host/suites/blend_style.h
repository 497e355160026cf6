// The host side of the blend style suite: the opacity of art.
#pragma once

#include "platform/sdk/suites/blend_style.h"

namespace host {

const sdk::BlendStyleSuite& blendStyleSuiteTable();

}  // namespace host
