// The neon filter's recorded action "KdN4_Neon_Action": recording the parameters of an Apply and
// replaying it on the selection.
#pragma once

#include "platform/sdk/types.h"

namespace kaleidon {

// Records the neon block's parameters while the host records an action; nothing otherwise. The
// glow's and the shadow's settings go only with their switch on. The first error is returned.
sdk::ErrorCode NeonRecordAction();

// Reads the recorded parameters into the neon block and applies live neon to the selection again.
// Every number passes its row's gate (presets/records/neon.h): a count or a length out of range is
// brought into it. A missing required key, a key of another type or a number the gate refuses
// (not finite, a choice out of range) ends the replay with that error and leaves the block and the
// document alone.
sdk::ErrorCode NeonPlayAction(sdk::ActionParamsHandle parameters);

}  // namespace kaleidon
