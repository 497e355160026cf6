// The host side of the Unicode string suite.
#pragma once

#include "platform/sdk/suites/unicode_string.h"

namespace host {

const sdk::UnicodeStringSuite& unicodeStringSuiteTable();

}  // namespace host
