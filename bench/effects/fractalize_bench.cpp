// Fractalize on a group of 10,000 and of 100,000 small curved paths at several levels, as the live
// effect's result is made from its art: the cost per output segment, and that it grows linearly.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/filters/filter_bench_support.h"
#include "effects/fractalize_paths.h"
#include "effects/fractalize_shapes.h"
#include "presets/records/fractalize.h"
#include "suites/host_suites.h"

namespace kaleidon::bench {
namespace {

void BM_FractalizeArt(benchmark::State& state) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  doc::Document& document = plugin.document();
  const int paths = static_cast<int>(state.range(0));
  const sdk::ArtHandle group = CurvedPaths(document, paths);
  const std::vector<sdk::ArtHandle> sources = document.children(group);
  std::vector<std::vector<sdk::PathSegment>> original;
  for (const sdk::ArtHandle path : sources) original.push_back(document.segments(path));
  const int64_t segmentsIn = CountOutput(document, group).segments;

  FractalizeParams params{};
  SetDefaultFractalizeParams(params);
  params.generator = 4;
  params.density = 20;  // two pieces on every side of the 10 pt curved paths
  params.level = static_cast<int32_t>(state.range(1));
  int16_t pieces = 0;
  ParseGeneratorShape(params, nullptr, pieces);
  std::vector<sdk::PathSegment> generator(static_cast<std::size_t>(pieces));
  ParseGeneratorShape(params, generator.data(), pieces);

  const auto restore = [&] {
    for (std::size_t i = 0; i < sources.size(); ++i) document.setSegments(sources[i], original[i]);
  };
  const auto fractalize = [&] {
    if (FractalizeArtTree(params, generator.data(), pieces, group) != sdk::kNoError)
      state.SkipWithError("the fractal failed");
  };
  // One fractal first, untimed: every size is timed with the heap as a repeated edit finds it, not
  // with the first fractal's fresh pages (at 100,000 paths the loop may run once). It is the
  // user's first, timed on its own (FirstWork).
  FirstWork(state, "fractalize/" + std::to_string(paths) + "/" + std::to_string(params.level), fractalize);
  for (auto _ : state) {
    state.PauseTiming();
    restore();
    state.ResumeTiming();
    fractalize();
  }
  const int64_t segmentsOut = CountOutput(document, group).segments;
  const auto segments = static_cast<double>(segmentsOut);
  state.counters["paths"] = paths;
  state.counters["segments"] = segments;
  state.counters["per segment"] = PerUnit(segments);
  plugin.reportHeap(state);
  // Every piece of a path becomes several: a count that did not grow timed nothing.
  if (segmentsOut <= segmentsIn) state.SkipWithError("the fractal made no segments");
}

BENCHMARK(BM_FractalizeArt)
    ->ArgsProduct({{10000, 100000}, {1, 2, 3}})
    ->ArgNames({"paths", "level"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
