// The host side of the paint-style suite.
#pragma once

#include "platform/sdk/suites/paint_style.h"

namespace host {

const sdk::PaintStyleSuite& paintStyleSuiteTable();

}  // namespace host
