// The multi-wave live effect at the sizes users meet: the real Go Live of the effect at its
// defaults on 10,000 and 100,000 paths of 30 segments, one instance on their group or one on each,
// through the host's message (the art copied, then every path of the copy read, waved and
// written), in microseconds per output segment.
#include <benchmark/benchmark.h>

#include "bench/effects/effect_bench_support.h"

namespace kaleidon::bench {
namespace {

// Style 0 (the wave about the centre line), one cycle, the default bend.
void BM_WaveEffectGoLive_Host(benchmark::State& state) {
  host::doc::Dictionary parameters;
  parameters.set("transform", int32_t{0});
  parameters.set("orientation", int32_t{0});
  parameters.set("cycle", 1.0);
  parameters.set("bendRatio", 0.5);
  parameters.set("centerRatio", 0.0);
  TimeGoLive(state, "KALEIDON5_Wave", parameters);
}
BENCHMARK(BM_WaveEffectGoLive_Host)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"paths", "instance_per_path"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
