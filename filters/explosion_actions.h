// The recorded actions of the explosion ("KdN4_Explosion_Action") and galaxy
// ("KdN4_Galaxy_Action") filters: recording the parameters of an Apply, seed included, and
// replaying them on the selection, so that a replayed action repeats the recorded layout.
#pragma once

#include "platform/sdk/types.h"

namespace kaleidon {

// Record the block's parameters while the host records an action; nothing otherwise. The first
// error is returned.
sdk::ErrorCode ExplosionRecordAction();
sdk::ErrorCode GalaxyRecordAction();

// Read the recorded parameters into the block and apply the filter to the selection again. Every
// number passes its row's gate: a count or a length out of range is brought into it. A missing
// key (other than the explosion's fading keys, which fall back to inward fading at opacity 0), a
// key of another type or a number the gate refuses (not finite, a choice out of range) ends the
// replay with that error and leaves the block and the document alone.
sdk::ErrorCode ExplosionPlayAction(sdk::ActionParamsHandle parameters);
sdk::ErrorCode GalaxyPlayAction(sdk::ActionParamsHandle parameters);

}  // namespace kaleidon
