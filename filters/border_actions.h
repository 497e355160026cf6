// The border filter's recorded action "KdN4_Border_Action": recording the parameters of an Apply
// and replaying it on the selection.
#pragma once

#include "platform/sdk/types.h"

namespace kaleidon {

// Records the border block's parameters while the host records an action; nothing otherwise.
// The first error is returned.
sdk::ErrorCode BorderRecordAction();

// Reads the recorded parameters into the border block and applies live border to the selection
// again. Every number passes its row's gate (presets/records/border.h): a count or a length out of
// range is brought into it. A missing required key, a key of another type or a number the gate
// refuses (not finite, a choice out of range) ends the replay with that error and leaves the block
// and the document alone.
sdk::ErrorCode BorderPlayAction(sdk::ActionParamsHandle parameters);

}  // namespace kaleidon
