// Regenerating a shadow live object whose source is a group of 10,000 and of 100,000 painted drops,
// as the host asks for it after every edit of the source or the parameters: the shadow and the art's
// copy, and with a transparency the see-through copy and its clipping path as well.
#include <benchmark/benchmark.h>

#include "bench/filters/filter_bench_support.h"
#include "core/pg_filters.h"
#include "presets/records/shadow.h"

namespace kaleidon::bench {
namespace {

void BM_ShadowRegenerate(benchmark::State& state, double transparency) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  doc::Document& document = plugin.document();
  PGParamsAs<ShadowPGParams>()->transparency = transparency;
  // Red strokes on yellow.
  const sdk::ArtHandle source = CurvedPaths(document, static_cast<int>(state.range(0)),
                                            {.perRow = 40, .shape = Drop, .style = FilledAndStroked({1, 1, 0}, {1, 0, 0})});
  const sdk::ArtHandle live = plugin.apply(kPGShadow, source);
  plugin.regenerate(state, kPGShadow, live);
  const auto generated = static_cast<double>(CountOutput(document, document.resultGroup(live)).objects);
  state.counters["paths"] = static_cast<double>(state.range(0));
  state.counters["generated"] = generated;
  state.counters["per object"] = PerUnit(generated);
}

BENCHMARK_CAPTURE(BM_ShadowRegenerate, opaque, 0.0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShadowRegenerate, see_through, 0.5)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
