// The perspective warp live effect at the sizes users meet: one Go Live of an instance on a group
// of 1,000 and of 10,000 paths of 30 segments, through the simulated host as it makes a live
// result (the group copied, then every path of the copy read, warped by the tool's kernel and
// written), in microseconds per output segment.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/tools/tool_bench_support.h"
#include "core/globals.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/effects.h"

namespace kaleidon::bench {
namespace {

int64_t SegmentsIn(const host::doc::Document& document, sdk::ArtHandle art) {
  int64_t count = 0;
  std::vector<sdk::ArtHandle> pending{art};
  while (!pending.empty()) {
    const sdk::ArtHandle next = pending.back();
    pending.pop_back();
    if (document.type(next) == host::doc::ArtType::kPath) count += static_cast<int64_t>(document.segmentCount(next));
    for (sdk::ArtHandle child : document.children(next)) pending.push_back(child);
  }
  return count;
}

// Style 0 (arc edges) with the default margin, bend and perspective.
void BM_WarpEffectGoLive_Host(benchmark::State& state) {
  host::HostApp app{host::HostOptions{}};
  if (!StartOn(app, state, RowBlobsSvg(state.range(0), "all"))) return;
  host::doc::Document& document = *app.document();
  const sdk::ArtHandle group = document.findArtByName("all").front();
  host::doc::Dictionary parameters;
  parameters.set("transform", int32_t{0});
  parameters.set("orientation", int32_t{0});
  parameters.set("marginRatio", 0.05);
  parameters.set("bendRatio", 0.5);
  parameters.set("centerRatio", 0.0);
  parameters.set("perspective_f", true);
  int64_t out = 0;
  app.userAction([&] {
    document.setEffects(group, {{"KALEIDON5_Warp", parameters}});
    for (auto _ : state) {
      if (host::goLive(app, group) != sdk::kNoError) state.SkipWithError("Go Live failed");
    }
    out = SegmentsIn(document, document.liveResult(group));
  });
  ReportOutput(state, out);
  state.counters["paths"] = static_cast<double>(state.range(0));
  app.shutdown();
}
BENCHMARK(BM_WarpEffectGoLive_Host)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
