// The host side of the transform-art suite: matrices applied to art of the current document.
#pragma once

#include "platform/sdk/suites/transform_art.h"

namespace host {

const sdk::TransformArtSuite& transformArtSuiteTable();

}  // namespace host
