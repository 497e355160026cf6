// Regenerating a reflections live object whose source is a group of 10,000 and of 100,000 painted
// drops, as the host asks for it after every edit of the source or the parameters: the mirrors of
// both axes, and a kaleidoscope of the default three radial axes (five copies; six axes' eleven
// would pass the regeneration's cap at 100,000 drops).
#include <benchmark/benchmark.h>

#include "bench/filters/filter_bench_support.h"
#include "core/pg_filters.h"
#include "presets/records/reflections.h"

namespace kaleidon::bench {
namespace {

void BM_ReflectionsRegenerate(benchmark::State& state, int32_t symmetry, int32_t axes) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  doc::Document& document = plugin.document();
  auto& params = *PGParamsAs<ReflectionsPGParams>();
  params.symmetryType = symmetry;
  params.axisCount = axes;
  const sdk::ArtHandle source =
      CurvedPaths(document, static_cast<int>(state.range(0)), {.perRow = 40, .shape = Drop, .style = Filled({1, 1, 0})});
  const sdk::ArtHandle live = plugin.apply(kPGReflections, source);
  plugin.regenerate(state, kPGReflections, live);
  const auto generated = static_cast<double>(CountOutput(document, document.resultGroup(live)).objects);
  state.counters["paths"] = static_cast<double>(state.range(0));
  state.counters["generated"] = generated;
  state.counters["per object"] = PerUnit(generated);
}

BENCHMARK_CAPTURE(BM_ReflectionsRegenerate, both_axes, 2, 3)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReflectionsRegenerate, three_radial_axes, 3, 3)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
