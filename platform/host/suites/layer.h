/*
 * Exposes the host's table of layer suite functions by const reference.
 */
#pragma once

#include "platform/sdk/suites/layer.h"

namespace host {

const sdk::LayerSuite& layerSuiteTable();

}  // namespace host
