// The host's "AI Random Suite", version 5: a uniform random generator that repeats its sequence
// for a seed.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct RandomSuite {
  static constexpr char kName[] = "AI Random Suite";
  static constexpr int32_t kVersion = 5;

  // The next real of the sequence, uniform in [0, 1).
  Real (*randomReal)();
  // Starts the sequence of `seed` again; any int32 is a seed.
  void (*setRandomSeed)(int32_t seed);
};

}  // namespace sdk
