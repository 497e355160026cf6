#include "platform/host/suites/random.h"

#include <cstdint>

namespace host {
namespace {

// splitmix64: every seed, 0 and negative ones included, starts a sequence of its own.
uint64_t state = 0;

uint64_t next() {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// 53 random bits: never 1.
sdk::Real floatRnd() { return static_cast<sdk::Real>(next() >> 11) * 0x1.0p-53; }

void setRndSeed(int32_t seed) { state = static_cast<uint64_t>(static_cast<uint32_t>(seed)); }

constexpr sdk::RandomSuite kTable{floatRnd, setRndSeed};

}  // namespace

const sdk::RandomSuite& randomSuiteTable() { return kTable; }

}  // namespace host
