// The host side of the pathfinder suite: the union of the areas of paths.
#pragma once

#include "platform/sdk/suites/pathfinder.h"

namespace host {

const sdk::PathfinderSuite& pathfinderSuiteTable();

}  // namespace host
