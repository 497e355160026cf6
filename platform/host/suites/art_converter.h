// The host side of the art converter suite.
#pragma once

#include "platform/sdk/suites/art_converter.h"

namespace host {

const sdk::ArtConverterSuite& artConverterSuiteTable();

}  // namespace host
