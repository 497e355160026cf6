// The host side of the tag suite.
#pragma once

#include "platform/sdk/suites/tag.h"

namespace host {

const sdk::TagSuite& tagSuiteTable();

}  // namespace host
