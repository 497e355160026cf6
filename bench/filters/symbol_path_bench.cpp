// Regenerating a symbol path live object as the host asks for it after every edit: instances of a
// 10-point symbol along long curved paths (10,000 and 100,000 instances, at most 32,767 a path), and
// along the outlines of 10,000 and 100,000 small source paths.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/filters/filter_bench_support.h"
#include "filters/symbol_path_live_art.h"

namespace kaleidon::bench {
namespace {

// A symbol showing a 10-point square.
sdk::SymbolHandle Square(doc::Document& document) {
  const sdk::SymbolHandle symbol = document.newSymbol("square");
  const sdk::ArtHandle path = document.newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, document.symbolArt(symbol));
  document.setSegments(path, {{{-5, -5}, {-5, -5}, {-5, -5}, true}, {{5, -5}, {5, -5}, {5, -5}, true},
                              {{5, 5}, {5, 5}, {5, 5}, true}, {{-5, 5}, {-5, 5}, {-5, 5}, true}});
  document.setClosed(path, true);
  return symbol;
}

// `paths` open waves of gentle arcs, each about 10 x `perPath` points long.
sdk::ArtHandle Waves(doc::Document& document, int paths, int perPath) {
  const sdk::ArtHandle group = document.newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, nullptr);
  for (int p = 0; p < paths; ++p) {
    const sdk::ArtHandle path = document.newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, group);
    std::vector<sdk::PathSegment> segments;
    const double y = -30.0 * p;
    // Arcs 100 points apart along x, bulging 10 up and down: about 102.6 points each.
    for (int i = 0; i <= perPath / 10; ++i) {
      const double x = 100.0 * i, bulge = i % 2 == 0 ? 13 : -13;
      segments.push_back({{x, y}, {x - 33, y - bulge}, {x + 33, y + bulge}, false});
    }
    document.setSegments(path, segments);
  }
  return group;
}

void RegenerateWith(benchmark::State& state, sdk::ArtHandle source, LoadedPlugin& plugin, sdk::SymbolHandle symbol) {
  const sdk::ArtHandle live = plugin.apply(kPGSymbolPath, source);
  plugin.apply(live, [&] { MetaBrushWriteSymbolList(live, {symbol}); });
  plugin.regenerate(state, kPGSymbolPath, live);
  std::size_t instances = 0;
  const std::vector<sdk::ArtHandle> groups = plugin.document().children(plugin.document().resultGroup(live));
  for (std::size_t i = 0; i + 1 < groups.size(); ++i) instances += plugin.document().children(groups[i]).size();
  state.counters["instances"] = static_cast<double>(instances);
  // Seconds per instance, shown with its SI prefix (u: microseconds).
  state.counters["per_instance"] = benchmark::Counter(
      static_cast<double>(instances), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 10,000 instances on one path; 100,000 on ten.
void BM_SymbolPathInstances(benchmark::State& state) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  const int instances = static_cast<int>(state.range(0));
  const int paths = instances / 10000;
  const sdk::SymbolHandle symbol = Square(plugin.document());
  RegenerateWith(state, Waves(plugin.document(), paths, 10000), plugin, symbol);
}

// The outlines of many small curved paths, about three instances each.
void BM_SymbolPathSourcePaths(benchmark::State& state) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  const sdk::SymbolHandle symbol = Square(plugin.document());
  RegenerateWith(state, CurvedPaths(plugin.document(), static_cast<int>(state.range(0))), plugin, symbol);
}

BENCHMARK(BM_SymbolPathInstances)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SymbolPathSourcePaths)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
