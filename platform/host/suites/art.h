// The host side of the art suite.
#pragma once

#include "platform/sdk/suites/art.h"

namespace host {

namespace doc {
class Document;
}

const sdk::ArtSuite& artSuiteTable();

// The bits of `mask` of the art's user attributes as the suite answers them: the document keeps
// the selection of art selected whole, which is fully selected; a container partly selected (see
// Document::selectedArt) is selected but not fully.
uint32_t userAttributes(const doc::Document& document, sdk::ArtHandle art, uint32_t mask);

}  // namespace host
