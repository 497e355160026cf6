// The shadow filter's recorded action "KdN4_DropShadow_Action" (its replay is the core's).
#pragma once

#include "platform/sdk/types.h"

namespace kaleidon {

// Records the shadow block's density, offset, light direction and transparency while the host
// records an action; nothing otherwise. The first error is returned.
sdk::ErrorCode DropShadowRecordAction();

}  // namespace kaleidon
