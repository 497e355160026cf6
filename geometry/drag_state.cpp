/*
 * Ignores a drag step only while the first step is pending, earlier than kDragThrottleTicks after
 * the press, and with the cursor moved at most kDragThrottleDistance on both axes.
 */
#include "geometry/drag_state.h"

#include <cmath>

namespace kaleidon {

bool IsDragStepThrottled(const ToolDragState& state, int32_t eventTime) {
  if (!state.dragPending) return false;
  // Tick differences wrap like the host's event clock.
  const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(eventTime) -
                                               static_cast<uint32_t>(state.pressTime));
  if (elapsed >= kDragThrottleTicks) return false;
  // Measures from the previous step's point, not the press point; for example, a move of 2.5 on
  // one axis lets the step through.
  return std::fabs(state.currentPoint.h - state.previousPoint.h) <= kDragThrottleDistance &&
         std::fabs(state.currentPoint.v - state.previousPoint.v) <= kDragThrottleDistance;
}

}  // namespace kaleidon
