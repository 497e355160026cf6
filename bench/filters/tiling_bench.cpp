// Regenerating a tiling live object of 10,000 and 100,000 tiles of one curved path, as the host
// asks for it after every edit of the source or the parameters: a plain grid, and one with every
// jitter on and the rows offset.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/globals.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/sdk/messages.h"
#include "presets/records/tiling.h"

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);

namespace kaleidon::bench {
namespace {

namespace doc = host::doc;

sdk::ArtHandle TilingSourcePath(doc::Document& document) {
  const sdk::ArtHandle path = document.newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, nullptr);
  document.setSegments(path, {{{0, 0}, {0, -3}, {0, 3}, false},
                              {{5, 5}, {2, 5}, {8, 5}, false},
                              {{10, 0}, {10, 3}, {10, -3}, false},
                              {{5, -5}, {8, -5}, {2, -5}, false}});
  document.setClosed(path, true);
  doc::PathStyle style;
  style.fillPaint = true;
  style.fill.color = doc::ThreeColor{1, 1, 0};
  document.setPathStyle(path, style);
  return path;
}

int64_t CountTilingSegments(const doc::Document& document, sdk::ArtHandle art, int64_t& objects) {
  ++objects;
  int64_t segments =
      document.type(art) == doc::ArtType::kPath ? static_cast<int64_t>(document.segmentCount(art)) : 0;
  for (sdk::ArtHandle child : document.children(art)) segments += CountTilingSegments(document, child, objects);
  return segments;
}

void BM_TilingRegenerate(benchmark::State& state, bool jitters) {
  host::HostApp app{host::HostOptions{}};
  app.attachPlugin(PluginMain);
  if (app.startup() != sdk::kNoError) {
    state.SkipWithError("the plug-in did not start");
    return;
  }
  app.setDocument(std::make_unique<doc::Document>());
  gGlobals->initialised = 1;
  doc::Document& document = *app.document();
  auto& params = *PGParamsAs<TilingPGParams>(kPGTiling);
  params.columns = 100;
  params.rows = static_cast<int32_t>(state.range(0) / 100);
  params.spacingH = params.spacingV = 0.2;
  if (jitters) {
    params.offsetOn = 1;
    params.jitterOffsetHOn = params.jitterOffsetVOn = params.jitterSizeHOn = params.jitterSizeVOn = 1;
    params.jitterAngleOn = 1;
    params.jitterOffsetH = params.jitterOffsetV = params.jitterSizeH = params.jitterSizeV = 0.2;
    params.jitterAngle = 0.5;
  }
  const sdk::ArtHandle source = TilingSourcePath(document);
  document.setAttributes(source, doc::kArtSelected, doc::kArtSelected);
  app.userAction([&] { ApplyPGFilter(*FindPGFilter(kPGTiling)); });
  const sdk::ArtHandle live = document.firstChild(document.currentLayer());

  sdk::PluginGroupMessage update;
  update.group = gGlobals->groupHandles[kPGTiling];
  update.art = live;
  for (auto _ : state) {
    if (app.send("AI Plugin Group", "AI Update", update) != sdk::kNoError) state.SkipWithError("the regeneration failed");
  }
  int64_t objects = 0;
  const int64_t segments = CountTilingSegments(document, document.resultGroup(live), objects);
  state.counters["tiles"] = static_cast<double>(state.range(0));
  state.counters["segments"] = static_cast<double>(segments);
  state.counters["per segment"] =
      benchmark::Counter(static_cast<double>(segments), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["per object"] =
      benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  app.shutdown();
}

BENCHMARK_CAPTURE(BM_TilingRegenerate, grid, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TilingRegenerate, jitters, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
