// The host side of the URL suite: a web address goes to the shell, which records it.
#pragma once

#include "platform/sdk/suites/url.h"

namespace host {

const sdk::UrlSuite& urlSuiteTable();
// Whether the host says it can open web addresses (true until a test says otherwise).
void setWebAddressesOpenable(bool openable);

}  // namespace host
