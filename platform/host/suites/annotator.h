// The host side of the annotator suite.
#pragma once

#include "platform/sdk/suites/annotator.h"

namespace host {

const sdk::AnnotatorSuite& annotatorSuiteTable();

}  // namespace host
