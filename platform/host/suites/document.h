// The host side of the document suite: settings of the current document.
#pragma once

#include "platform/sdk/suites/document.h"

namespace host {

const sdk::DocumentSuite& documentSuiteTable();

}  // namespace host
