// The host side of the annotator drawer suite.
#pragma once

#include "platform/sdk/suites/annotator_drawer.h"

namespace host {

const sdk::AnnotatorDrawerSuite& annotatorDrawerSuiteTable();

}  // namespace host
