// Regenerating a live 3D path object whose source is a group of 10,000 or 100,000 closed curved
// paths, as the host asks for it after every edit of the source or the parameters, for each of the
// twelve styles with its first settings.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/filters/filter_bench_support.h"
#include "core/pg_filters.h"
#include "filters/path3d_live_art.h"
#include "presets/record_table.h"
#include "presets/records/path3d.h"

namespace kaleidon::bench {
namespace {

// Arguments: the number of source paths, the style.
void BM_Path3DRegenerate(benchmark::State& state) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  doc::Document& document = plugin.document();
  const int style = static_cast<int>(state.range(1));
  auto& record = *PGParamsAs<_3DTFilterParams>();
  Set3DPathDefaults(record, style);
  SetPresetFileName(record.header, PresetFileOf3DStyle(style));
  // A group of small closed curved paths in rows, filled, laid out as a square block at either size
  // so that the perspective treats the paths of both alike.
  const int paths = static_cast<int>(state.range(0));
  const sdk::ArtHandle source = CurvedPaths(
      document, paths, {.perRow = static_cast<int>(std::ceil(std::sqrt(paths))), .style = Filled({0.9, 0.4, 0.2})});
  gGlobals->currentPG = kPG3DPath;
  const sdk::ArtHandle live = plugin.apply(source, [] { _3DTransMakeLiveArtFromSelection(); });
  if (document.type(live) != doc::ArtType::kPluginArt) {
    state.SkipWithError("no live object was made");
    return;
  }
  plugin.regenerate(state, kPG3DPath, live);
  const auto segments = static_cast<double>(CountOutput(document, document.resultGroup(live)).segments);
  state.counters["paths"] = paths;
  state.counters["segments"] = segments;
  state.counters["per segment"] = PerUnit(segments);
}

BENCHMARK(BM_Path3DRegenerate)
    ->ArgsProduct({{10000, 100000}, benchmark::CreateDenseRange(0, k3DStyleCount - 1, 1)})
    ->ArgNames({"paths", "style"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
