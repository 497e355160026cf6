// The host side of the colour space suite: the spaces handed out and not yet released.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/sdk/suites/color_space.h"

namespace host {

const sdk::ColorSpaceSuite& colorSpaceSuiteTable();

// The family of a space that is held; nothing for a handle the host did not hand out or took back.
std::optional<sdk::ColorSpaceFamily> colorSpaceFamily(sdk::ColorSpaceHandle space);
// The spaces handed out and not released, so that a test can see a leak.
std::size_t liveColorSpaceCount();

}  // namespace host
