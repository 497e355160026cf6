// The basic suite every message carries: suite acquisition from the running host's registry.
#pragma once

#include "platform/sdk/messages.h"

namespace host {

const sdk::BasicSuite& basicSuiteTable();

}  // namespace host
