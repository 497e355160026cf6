// Regenerating a border live object whose source is a group of 10,000 and of 100,000 stroked drops,
// as the host asks for it after every edit of the source or the parameters, and one star at up to
// the largest step count a record holds.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/filters/filter_bench_support.h"
#include "core/pg_filters.h"
#include "presets/records/border.h"

namespace kaleidon::bench {
namespace {

BorderPGParams& Border() { return *PGParamsAs<BorderPGParams>(); }

void BM_BorderRegenerate(benchmark::State& state, int32_t style) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  doc::Document& document = plugin.document();
  Border().style = style;
  // Red strokes of 3 on yellow.
  Rows rows{.perRow = 40, .shape = Drop, .style = FilledAndStroked({1, 1, 0}, {1, 0, 0})};
  rows.style->stroke.width = 3;
  const sdk::ArtHandle live = plugin.apply(kPGBorder, CurvedPaths(document, static_cast<int>(state.range(0)), rows));
  plugin.regenerate(state, kPGBorder, live);
  state.counters["paths"] = static_cast<double>(state.range(0));
  state.counters["generated"] = static_cast<double>(CountOutput(document, document.resultGroup(live)).objects);
}

// One ten-pointed star at a given step count with the shadow on (two copies a step), up to the
// largest count a record holds: the cost of a step, and that it stays the same as steps grow.
void BM_BorderStepsOfOneStar(benchmark::State& state) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  doc::Document& document = plugin.document();
  Border().style = 0;
  Border().stepMode = 3;
  Border().stepCount = static_cast<int32_t>(state.range(0));
  Border().shadowOn = 1;
  const sdk::ArtHandle star = document.newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, nullptr);
  constexpr double kPoints[][2] = {{150, 70},  {185.3, 151.5}, {273.6, 159.8}, {207.1, 218.5}, {226.4, 305.2},
                                   {150, 260}, {73.6, 305.2},  {92.9, 218.5},  {26.4, 159.8},  {114.7, 151.5}};
  std::vector<sdk::PathSegment> segments;
  for (const auto& [x, y] : kPoints) segments.push_back({{x, -y}, {x, -y}, {x, -y}, true});
  document.setSegments(star, segments);
  document.setClosed(star, true);
  const sdk::ArtHandle live = plugin.apply(kPGBorder, star);
  plugin.regenerate(state, kPGBorder, live);
  state.counters["steps"] = static_cast<double>(state.range(0));
  state.counters["per step"] = PerUnit(static_cast<double>(state.range(0)));
  state.counters["generated"] = static_cast<double>(CountOutput(document, document.resultGroup(live)).objects);
}

BENCHMARK_CAPTURE(BM_BorderRegenerate, outside, 0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BorderRegenerate, inside, 1)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BorderStepsOfOneStar)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
