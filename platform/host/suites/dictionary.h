// The host's dictionary suite over the dictionaries it hands out (live-effect parameters).
#pragma once

#include "platform/sdk/suites/dictionary.h"

namespace host {

const sdk::DictionarySuite& dictionarySuiteTable();

}  // namespace host
