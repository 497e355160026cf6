// The host side of the character encoding suite: UTF-8 and the platform code page 932 (iconv).
#pragma once

#include "platform/sdk/suites/character_encoding.h"

namespace host {

const sdk::CharacterEncodingSuite& characterEncodingSuiteTable();

}  // namespace host
