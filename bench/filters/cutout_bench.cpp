// Regenerating a cutout live object whose source is a group of 1,000 or 10,000 filled paths, as the
// host asks for it after every edit of the source or the parameters, with the panel's first
// settings.
#include <benchmark/benchmark.h>

#include "bench/filters/filter_bench_support.h"
#include "core/pg_filters.h"
#include "presets/records/cutout.h"

namespace kaleidon::bench {
namespace {

void BM_CutoutRegenerate(benchmark::State& state) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  doc::Document& document = plugin.document();
  SetDefaultCutoutParams(*PGParamsAs<CutoutPGParams>());
  // A group of small closed curved paths in rows, filled blue.
  const int paths = static_cast<int>(state.range(0));
  const sdk::ArtHandle live = plugin.apply(kPGCutout, CurvedPaths(document, paths, {.style = Filled({0.2, 0.4, 0.9})}));
  plugin.regenerate(state, kPGCutout, live);
  const Output output = CountOutput(document, document.resultGroup(live));
  state.counters["paths"] = paths;
  state.counters["generated"] = static_cast<double>(output.objects);
  state.counters["per object"] = PerUnit(static_cast<double>(output.objects));
  state.counters["per segment"] = PerUnit(static_cast<double>(output.segments));
}

BENCHMARK(BM_CutoutRegenerate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
