// The reflections filter's recorded action "KdN4_Reflections_Action" (its replay is the core's).
#pragma once

#include "platform/sdk/types.h"

namespace kaleidon {

// Records the reflections block while the host records an action; nothing otherwise. Only what
// the symmetry uses is recorded as it is: the horizontal offset is 0 for the horizontal axis, the
// vertical offset 0 for the vertical axis, and the axis count that of the radial axes, 2 for both
// axes and 1 otherwise. The first error is returned.
sdk::ErrorCode ReflectionsRecordAction();

}  // namespace kaleidon
