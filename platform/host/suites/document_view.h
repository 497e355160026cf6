// The host side of the document view suite.
#pragma once

#include "platform/sdk/suites/document_view.h"

namespace host {

const sdk::DocumentViewSuite& documentViewSuiteTable();

}  // namespace host
