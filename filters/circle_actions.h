// The circle filter's recorded action "KdN4_Circle_Action": recording the parameters of an Apply
// and replaying it on the selection.
#pragma once

#include "platform/sdk/types.h"

namespace kaleidon {

// Records the circle block's parameters while the host records an action: the ring first, then,
// only while "ランダム" is on, the jitter section. The first error is returned.
sdk::ErrorCode CircleRecordAction();

// Reads the recorded parameters into the circle block and applies live circle to the selection
// again with the block's seed. Every number passes its row's gate (presets/records/circle.h). One
// of the ring's eight keys missing, a key of another type or a number the gate refuses ends the
// replay with that error and leaves the block and the document alone; a missing key of the random
// section takes its default.
sdk::ErrorCode CirclePlayAction(sdk::ActionParamsHandle parameters);

}  // namespace kaleidon
