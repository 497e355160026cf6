// The lens live effect at the sizes users meet: the real Go Live of the effect on 10,000 and 100,000
// paths of 30 segments, one instance on their group or one on each, through the host's message
// (the art copied, then every path of the copy read, deformed and written), in microseconds per
// output segment.
#include <benchmark/benchmark.h>

#include "bench/effects/effect_bench_support.h"

namespace kaleidon::bench {
namespace {

// The default fish-eye, over the circle round the bounds' diagonal so that every path is inside.
void BM_LensEffectGoLive_Host(benchmark::State& state) {
  host::doc::Dictionary parameters;
  parameters.set("transform", int32_t{0});
  parameters.set("fishEyeAmount", 1.0);
  parameters.set("lupeAmount", 2.0);
  parameters.set("twirlAmount", 3.141592653589793);
  parameters.set("twirlCycle", int32_t{1});
  parameters.set("opticalAmount.h", 0.1);
  parameters.set("opticalAmount.v", 0.1);
  parameters.set("group_f", true);
  parameters.set("centerRatio.h", 0.0);
  parameters.set("centerRatio.v", 0.0);
  parameters.set("sizeRatio.h", 1.0);
  parameters.set("sizeRatio.v", 1.0);
  parameters.set("lensStyle", int32_t{1});
  TimeGoLive(state, "KALEIDON5_Lens", parameters);
}
BENCHMARK(BM_LensEffectGoLive_Host)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"paths", "instance_per_path"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
