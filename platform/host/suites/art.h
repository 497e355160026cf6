// The host side of the art suite.
#pragma once

#include "platform/sdk/suites/art.h"

namespace host {

const sdk::ArtSuite& artSuiteTable();

}  // namespace host
