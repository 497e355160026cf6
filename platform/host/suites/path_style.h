// The host side of the path style suite.
#pragma once

#include <optional>

#include "platform/host/doc/style.h"
#include "platform/sdk/suites/path_style.h"

namespace host {

const sdk::PathStyleSuite& pathStyleSuiteTable();

// A colour record between the document and the suites (objects named by their document ids);
// nullopt for a kind the host does not know.
sdk::Color colorToSdk(const doc::Color& color);
std::optional<doc::Color> colorFromSdk(const sdk::Color& color);

}  // namespace host
