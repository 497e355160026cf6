// The border filter's recorded action "KdN4_Border_Action": recording the parameters of an Apply
// and replaying it on the selection.
#pragma once

#include "platform/sdk/types.h"

namespace kaleidon {

// Records the border block's parameters while the host records an action; nothing otherwise.
// The first error is returned.
sdk::ErrorCode BorderRecordAction();

// Reads the recorded parameters into the border block and applies live border to the selection
// again. A missing required key ends the replay with the host's error and leaves the document
// alone (the block keeps what was read before it).
sdk::ErrorCode BorderPlayAction(sdk::ActionParamsHandle parameters);

}  // namespace kaleidon
