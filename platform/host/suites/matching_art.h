// The host side of the matching art suite.
#pragma once

#include "platform/sdk/suites/matching_art.h"

namespace host {

const sdk::MatchingArtSuite& matchingArtSuiteTable();

}  // namespace host
