#include "platform/host/suites/random.h"

#include <cstdint>

namespace host {
namespace {

// SplitMix64 over the seed: the same seed gives the same reals on every machine, and neighbouring
// seeds give unrelated sequences.
uint64_t state = 0;

sdk::Real randomReal() {
  state += 0x9E3779B97F4A7C15ull;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 53 bits: every real below 1.
  return static_cast<sdk::Real>(z >> 11) * 0x1.0p-53;
}

void setRandomSeed(int32_t seed) { state = static_cast<uint32_t>(seed); }

constexpr sdk::RandomSuite kRandomSuite{randomReal, setRandomSeed};

}  // namespace

const sdk::RandomSuite& randomSuiteTable() { return kRandomSuite; }

}  // namespace host
