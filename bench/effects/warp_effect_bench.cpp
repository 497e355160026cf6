// The perspective warp live effect at the sizes users meet: one Go Live of an instance on a group
// of 1,000 and of 10,000 paths of 30 segments, through the simulated host as it makes a live
// result (the group copied, then every path of the copy read, warped by the tool's kernel and
// written), in microseconds per output segment.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/geometry/bench_support.h"
#include "core/globals.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/effects.h"
#include "platform/host/io/svg_reader.h"

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);

namespace kaleidon::bench {
namespace {

std::string BlobsSvg(long count) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"" +
                    std::to_string(40 * (count / 40 + 1)) + "\">\n<g id=\"all\">\n";
  for (long k = 0; k < count; ++k) {
    const Path path = Blob(12.5 + (k % 40) * 25, 20 + (k / 40) * 40.0, 11, 30);
    const auto& s = path.segments;
    svg += "<path fill=\"#ffcc00\" stroke=\"#000000\" d=\"M" + std::to_string(s[0].p.h) + " " + std::to_string(s[0].p.v);
    for (size_t i = 0; i < s.size(); ++i) {
      const sdk::PathSegment &a = s[i], &b = s[(i + 1) % s.size()];
      svg += " C" + std::to_string(a.out.h) + " " + std::to_string(a.out.v) + " " + std::to_string(b.in.h) + " " +
             std::to_string(b.in.v) + " " + std::to_string(b.p.h) + " " + std::to_string(b.p.v);
    }
    svg += "Z\"/>\n";
  }
  return svg + "</g>\n</svg>\n";
}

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
  app.attachPlugin(PluginMain);
  if (app.startup() != sdk::kNoError) {
    state.SkipWithError("the plug-in did not start");
    return;
  }
  app.setDocument(host::io::parseSvg(BlobsSvg(state.range(0)), "blobs.svg"));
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
