// The perspective warp live effect at the sizes users meet: the real Go Live of the effect at its
// defaults on 10,000 and 100,000 paths of 30 segments, one instance on their group or one on each,
// through the host's message (the art copied, then every path of the copy read, warped and
// written), in microseconds per output segment. On the group, both sizes bend a square block by
// half its height, gently enough at the scale of one path that each keeps its 30 segments: 300,000
// and 3,000,000 out, the same work per path ten times over.
#include <benchmark/benchmark.h>

#include "bench/effects/effect_bench_support.h"

namespace kaleidon::bench {
namespace {

// Style 0 (arc edges) with the default margin, bend and perspective.
void BM_WarpEffectGoLive_Host(benchmark::State& state) {
  host::doc::Dictionary parameters;
  parameters.set("transform", int32_t{0});
  parameters.set("orientation", int32_t{0});
  parameters.set("marginRatio", 0.05);
  parameters.set("bendRatio", 0.5);
  parameters.set("centerRatio", 0.0);
  parameters.set("perspective_f", true);
  TimeGoLive(state, "KALEIDON5_Warp", parameters);
}
BENCHMARK(BM_WarpEffectGoLive_Host)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"paths", "instance_per_path"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
