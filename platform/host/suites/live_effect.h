// The host side of the live effect suite.
#pragma once

#include "platform/sdk/suites/live_effect.h"

namespace host {

const sdk::LiveEffectSuite& liveEffectSuiteTable();

}  // namespace host
