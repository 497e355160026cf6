// The host's "AI Random Suite", version 5: one sequence of random numbers for the application,
// started again from a seed.
#pragma once

#include "platform/sdk/types.h"

namespace sdk {

struct RandomSuite {
  static constexpr char kName[] = "AI Random Suite";
  static constexpr int32_t kVersion = 5;

  // The next number of the sequence, uniform in [0, 1).
  Real (*uniformReal)();
  // Starts the sequence of `seed` from its beginning: the same seed gives the same numbers.
  void (*setSeed)(int32_t seed);
};

}  // namespace sdk
