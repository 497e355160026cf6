// The host side of the gradient suite: the document's gradients and their stops.
#pragma once

#include "platform/sdk/suites/gradient.h"

namespace host {

const sdk::GradientSuite& gradientSuiteTable();

}  // namespace host
