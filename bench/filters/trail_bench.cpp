// Regenerating a trail live object as the host asks for it after every edit: a group of 10,000 and
// 100,000 drops with 2 copies each (every copy duplicates the whole group), one curved path with
// 1,000 and 10,000 copies (the steps' range ends at 32,767), and the same with a gradient fill, whose
// every copy steps a gradient of its own.
#include <benchmark/benchmark.h>

#include "bench/filters/filter_bench_support.h"
#include "core/pg_filters.h"
#include "presets/records/trail.h"

namespace kaleidon::bench {
namespace {

TrailPGParams& Trail() { return *PGParamsAs<TrailPGParams>(); }

Rows TrailRows(sdk::ArtHandle (*shape)(doc::Document&, sdk::ArtHandle, double, double)) {
  return Rows{.shape = shape, .style = FilledAndStroked({1, 0.2, 0.2}, {0, 0, 0})};
}

void BM_TrailPathGroup(benchmark::State& state) {
  Regenerate(
      state, kPGTrail, static_cast<int>(state.range(0)), [] { Trail().steps = 2; }, TrailRows(Drop));
}

void BM_TrailCopiesOfOnePath(benchmark::State& state) {
  Regenerate(
      state, kPGTrail, 1, [&] { Trail().steps = static_cast<int32_t>(state.range(0)); }, TrailRows(CurvedPath));
}

void BM_TrailGradientCopiesOfOnePath(benchmark::State& state) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  Trail().steps = static_cast<int32_t>(state.range(0));
  doc::Document& d = plugin.document();
  const uint64_t ramp = d.addGradient(
      {"Ramp", doc::GradientType::kLinear, {{50, 0, doc::GrayColor{0.2}, 1}, {50, 100, doc::ThreeColor{1, 0, 0}, 1}}});
  Rows rows = TrailRows(CurvedPath);
  rows.style->fill.color = doc::GradientRef{ramp, {0, 0}, 0, 10, {}, 0, 0};
  const sdk::ArtHandle live = plugin.apply(kPGTrail, CurvedPaths(d, 1, rows));
  plugin.regenerate(state, kPGTrail, live);
}

BENCHMARK(BM_TrailPathGroup)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrailCopiesOfOnePath)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrailGradientCopiesOfOnePath)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
