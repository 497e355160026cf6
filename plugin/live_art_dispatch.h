// The regeneration of live objects: "AI Plugin Group" / "AI Update" finds the filter of the art's
// group and runs its regeneration.
#pragma once

#include "platform/sdk/messages.h"

namespace kaleidon {

// Offers the conversion of a live object of the previous format first (declined: nothing is done);
// then, once the plug-in is initialised, sets `editPG` to the filter of the group and regenerates
// the art (the symbol path and trail filters only selected art). A group of none of the filters
// sets `editPG` to -1 and does nothing.
sdk::ErrorCode DispatchLiveArtUpdate(const sdk::PluginGroupMessage& message);

}  // namespace kaleidon
