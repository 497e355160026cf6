// Regenerating a tiling live object of 10,000 and 100,000 tiles of one curved path, as the host
// asks for it after every edit of the source or the parameters: a plain grid, and one with every
// jitter on and the rows offset.
#include <benchmark/benchmark.h>

#include "bench/filters/filter_bench_support.h"
#include "core/pg_filters.h"
#include "presets/records/tiling.h"

namespace kaleidon::bench {
namespace {

void BM_TilingRegenerate(benchmark::State& state, bool jitters) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  doc::Document& document = plugin.document();
  auto& params = *PGParamsAs<TilingPGParams>();
  params.columns = 100;
  params.rows = static_cast<int32_t>(state.range(0) / 100);
  params.spacingH = params.spacingV = 0.2;
  if (jitters) {
    params.offsetOn = 1;
    params.jitterOffsetHOn = params.jitterOffsetVOn = params.jitterSizeHOn = params.jitterSizeVOn = 1;
    params.jitterAngleOn = 1;
    params.jitterOffsetH = params.jitterOffsetV = params.jitterSizeH = params.jitterSizeV = 0.2;
    params.jitterAngle = 0.5;
  }
  const sdk::ArtHandle source = CurvedPath(document, nullptr, 0, 0);
  document.setPathStyle(source, Filled({1, 1, 0}));
  const sdk::ArtHandle live = plugin.apply(kPGTiling, source);
  plugin.regenerate(state, kPGTiling, live);
  const Output output = CountOutput(document, document.resultGroup(live));
  state.counters["tiles"] = static_cast<double>(state.range(0));
  state.counters["segments"] = static_cast<double>(output.segments);
  state.counters["per segment"] = PerUnit(static_cast<double>(output.segments));
  state.counters["per object"] = PerUnit(static_cast<double>(output.objects));
}

BENCHMARK_CAPTURE(BM_TilingRegenerate, grid, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TilingRegenerate, jitters, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
