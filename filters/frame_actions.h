// The frame filter's recorded action "KdN4_Frame_Action": recording the parameters of an Apply
// and replaying it on the selection.
#pragma once

#include "platform/sdk/types.h"

namespace kaleidon {

// Records the frame block's parameters while the host records an action: the frame's keys, the
// steps in percent or in points by the spacing unit, then, only while "ランダム" is on, the jitter
// section. The first error is returned.
sdk::ErrorCode FrameRecordAction();

// Reads the recorded parameters into the frame block and applies live frame to the selection
// again with the block's seed. Every number passes its row's gate (presets/records/frame.h). One
// of the frame's ten keys missing, a key of another type or a number the gate refuses ends the
// replay with that error and leaves the block and the document alone; a missing key of the random
// section takes its default.
sdk::ErrorCode FramePlayAction(sdk::ActionParamsHandle parameters);

}  // namespace kaleidon
