// The host's "AI Random Suite", version 5: one pseudo-random sequence, repeatable from its seed.
#pragma once

#include <cstdint>

#include "platform/sdk/types.h"

namespace sdk {

struct RandomSuite {
  static constexpr char kName[] = "AI Random Suite";
  static constexpr int32_t kVersion = 5;

  // The next number of the sequence, in [0, 1).
  Real (*floatRnd)();
  // Starts the sequence again from `seed`; any value is a seed.
  void (*setRndSeed)(int32_t seed);
};

}  // namespace sdk
