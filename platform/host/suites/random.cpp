#include "platform/host/suites/random.h"

#include <cstdint>

namespace host {
namespace {

// One sequence for the whole application, as the host has one generator: splitmix64 over a 64-bit
// state, which every seed (-1 and wrapped values included) starts at a state of its own.
uint64_t state = 0x853c49e6748fea9bULL;

uint64_t next() {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// The top 53 bits as a fraction, so that 1 is never reached.
sdk::Real uniformReal() { return static_cast<sdk::Real>(next() >> 11) * 0x1.0p-53; }

void setSeed(int32_t seed) { state = static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x2545f4914f6cdd1dULL; }

constexpr sdk::RandomSuite kTable{uniformReal, setSeed};

}  // namespace

const sdk::RandomSuite& randomSuiteTable() { return kTable; }

}  // namespace host
