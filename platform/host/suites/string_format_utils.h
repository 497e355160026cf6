// The host side of the string-format suite: the number and length texts of numeric fields.
#pragma once

#include "platform/sdk/suites/string_format_utils.h"

namespace host {

const sdk::StringFormatUtilsSuite& stringFormatUtilsSuiteTable();

}  // namespace host
