// The views of the current document for the document view suite: this host has one a document,
// which shows its guides until the user hides them.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace host {

sdk::ErrorCode getNthDocumentView(int32_t index, sdk::ViewHandle* view);
sdk::ErrorCode getShowGuides(sdk::ViewHandle view, bool* shown);
sdk::ErrorCode setShowGuides(sdk::ViewHandle view, bool show);

}  // namespace host
