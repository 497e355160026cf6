// The fractalize live effect at the sizes users meet: the real Go Live of the effect at its
// defaults on 10,000 and 100,000 paths of 30 segments, one instance on their group or one on each,
// through the host's message (the art copied, then every path of the copy read, fractalized and
// written), in microseconds per output segment.
#include <benchmark/benchmark.h>

#include "bench/effects/effect_bench_support.h"

namespace kaleidon::bench {
namespace {

// The first shape, one level, the default height and density.
void BM_FractalizeEffectGoLive_Host(benchmark::State& state) {
  host::doc::Dictionary parameters;
  parameters.set("generator", int32_t{1});
  parameters.set("genHeight", 100.0);
  parameters.set("level", int32_t{1});
  parameters.set("density", 5.0);
  parameters.set("uneven", 0.0);
  parameters.set("unevenUnit", int32_t{0});
  parameters.set("reverseH", false);
  parameters.set("reverseV", false);
  parameters.set("constantSize", false);
  parameters.set("gapSpaceRatio", 0.0);
  parameters.set("shiftGapRatio", 0.0);
  parameters.set("uneven_f", false);
  parameters.set("unevenGen_f", true);
  TimeGoLive(state, "KALEIDON4", parameters);
}
BENCHMARK(BM_FractalizeEffectGoLive_Host)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"paths", "instance_per_path"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
