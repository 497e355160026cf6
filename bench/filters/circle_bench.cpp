// Regenerating a circle live object as the host asks for it after every edit of the source or the
// parameters: copies of a group of many drops, and one small curved path copied many times, with
// and without the anchors jittered. The cost is reported per output segment.
#include <benchmark/benchmark.h>

#include "bench/filters/filter_bench_support.h"
#include "core/pg_filters.h"
#include "presets/records/circle.h"

namespace kaleidon::bench {
namespace {

CirclePGParams& Circle() { return *PGParamsAs<CirclePGParams>(); }

// Eight copies of a group of 10,000 or 100,000 drops: the default twelve of 100,000 would pass the
// regeneration's cap.
void BM_CircleOfPaths(benchmark::State& state) {
  Regenerate(state, kPGCircle, static_cast<int>(state.range(0)), [] { Circle().count = 8; },
             {.pitch = 12, .shape = Drop, .groupOne = false});
}

// 1,000 or 10,000 copies of one path (the count's range ends at 32,767), the anchors jittered along the radius or not.
void BM_CircleCopies(benchmark::State& state, bool jitter) {
  Regenerate(state, kPGCircle, 1, [&] {
    Circle().count = static_cast<int32_t>(state.range(0));
    Circle().randomOn = jitter ? 1 : 0;
    Circle().anchorRadialOn = 1;
  });
}

BENCHMARK(BM_CircleOfPaths)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CircleCopies, plain, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CircleCopies, jittered, true)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
