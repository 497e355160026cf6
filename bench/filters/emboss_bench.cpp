// Regenerating a emboss live object whose source is a group of 10,000 or 100,000 filled drops, as
// the host asks for it after every edit of the source or the parameters, with the panel's first
// settings.
#include <benchmark/benchmark.h>

#include "bench/filters/filter_bench_support.h"
#include "core/pg_filters.h"
#include "presets/records/emboss.h"

namespace kaleidon::bench {
namespace {

void BM_EmbossRegenerate(benchmark::State& state) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  doc::Document& document = plugin.document();
  SetDefaultEmbossParams(*PGParamsAs<EmbossPGParams>());
  // A group of drops in rows, filled blue.
  const int paths = static_cast<int>(state.range(0));
  const sdk::ArtHandle live =
      plugin.apply(kPGEmboss, CurvedPaths(document, paths, {.shape = Drop, .style = Filled({0.2, 0.4, 0.9})}));
  plugin.regenerate(state, kPGEmboss, live);
  const Output output = CountOutput(document, document.resultGroup(live));
  state.counters["paths"] = paths;
  state.counters["generated"] = static_cast<double>(output.objects);
  state.counters["per object"] = PerUnit(static_cast<double>(output.objects));
  state.counters["per segment"] = PerUnit(static_cast<double>(output.segments));
}

BENCHMARK(BM_EmbossRegenerate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
