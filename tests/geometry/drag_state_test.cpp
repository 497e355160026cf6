// The drag throttle of the tools' drag steps.
#include <gtest/gtest.h>

#include "geometry/drag_state.h"

namespace kaleidon {
namespace {

// The throttle is expected only while the first step is pending, under 30 ticks after the press,
// and for moves of 2 points per axis; 2.5 points on either axis is not throttled.
TEST(DragThrottle, IgnoresOnlyEarlySmallMovesOfAPendingDrag) {
  struct Case {
    const char* name;
    int32_t pending, pressTime, eventTime;
    sdk::RealPoint previous, current;
    bool throttled;
  } cases[] = {
      {"29 ticks, 2 points on both axes", 1, 1000, 1029, {10, 10}, {12, 8}, true},
      {"30 ticks, not moved", 1, 1000, 1030, {10, 10}, {10, 10}, false},
      {"29 ticks, 2.5 points across", 1, 1000, 1029, {10, 10}, {12.5, 10}, false},
      {"29 ticks, 2.5 points down", 1, 1000, 1029, {10, 10}, {10, 7.5}, false},
      {"first step already applied", 0, 1000, 1001, {10, 10}, {10, 10}, false},
      {"clock wrapped", 1, INT32_MAX - 5, INT32_MIN + 5, {0, 0}, {1, 1}, true},
  };
  // The wrapped case counts from INT32_MAX - 5 to INT32_MIN + 5 as 11 ticks, so it is throttled
  // like any other early small move.
  for (const Case& c : cases) {
    ToolDragState state;
    state.dragPending = c.pending;
    state.pressTime = c.pressTime;
    state.previousPoint = c.previous;
    state.currentPoint = c.current;
    EXPECT_EQ(IsDragStepThrottled(state, c.eventTime), c.throttled) << c.name;
  }
}

}  // namespace
}  // namespace kaleidon
