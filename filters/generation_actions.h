// The generation filter's recorded action "KdN4_Generation_Action": recording the parameters of
// an Apply. Its replay is the core's own (plugin/action_replay.cpp).
#pragma once

#include "platform/sdk/types.h"

namespace kaleidon {

// Records the generation block's parameters while the host records an action: the feed in percent
// of the source's width for the relative unit, in points for the absolute one. Nothing otherwise;
// the first error is returned.
sdk::ErrorCode GenerationRecordAction();

}  // namespace kaleidon
