// Regenerating a cutout live object whose source is a group of 1,000 or 10,000 filled paths, as the
// host asks for it after every edit of the source or the parameters, with the panel's first
// settings.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/globals.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/sdk/messages.h"
#include "presets/records/cutout.h"

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);

namespace kaleidon::bench {
namespace {

namespace doc = host::doc;

// A group of `count` small closed curved paths in rows, filled blue.
sdk::ArtHandle CutoutSources(doc::Document& document, int count) {
  const sdk::ArtHandle group = document.newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, nullptr);
  doc::PathStyle style;
  style.fillPaint = true;
  style.fill.color = doc::ThreeColor{0.2, 0.4, 0.9};
  for (int i = 0; i < count; ++i) {
    const double x = (i % 100) * 15, y = -(i / 100) * 15;
    const sdk::ArtHandle path = document.newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, group);
    document.setSegments(path, {{{x, y}, {x, y - 3}, {x, y + 3}, false},
                                {{x + 5, y + 5}, {x + 2, y + 5}, {x + 8, y + 5}, false},
                                {{x + 10, y}, {x + 10, y + 3}, {x + 10, y - 3}, false},
                                {{x + 5, y - 5}, {x + 8, y - 5}, {x + 2, y - 5}, false}});
    document.setClosed(path, true);
    document.setPathStyle(path, style);
  }
  return group;
}

// The art objects and path segments inside `art`, itself included.
struct CutoutOutput {
  int objects = 0;
  std::size_t segments = 0;
};
void CountCutoutOutput(const doc::Document& document, sdk::ArtHandle art, CutoutOutput& output) {
  ++output.objects;
  if (document.type(art) == doc::ArtType::kPath) output.segments += document.segmentCount(art);
  for (sdk::ArtHandle child : document.children(art)) CountCutoutOutput(document, child, output);
}

void BM_CutoutRegenerate(benchmark::State& state) {
  host::HostApp app{host::HostOptions{}};
  app.attachPlugin(PluginMain);
  if (app.startup() != sdk::kNoError) {
    state.SkipWithError("the plug-in did not start");
    return;
  }
  app.setDocument(std::make_unique<doc::Document>());
  gGlobals->initialised = 1;
  doc::Document& document = *app.document();
  SetDefaultCutoutParams(*PGParamsAs<CutoutPGParams>(kPGCutout));
  const sdk::ArtHandle source = CutoutSources(document, static_cast<int>(state.range(0)));
  document.setAttributes(source, doc::kArtSelected, doc::kArtSelected);
  app.userAction([&] { ApplyPGFilter(*FindPGFilter(kPGCutout)); });
  const sdk::ArtHandle live = document.firstChild(document.currentLayer());

  sdk::PluginGroupMessage update;
  update.group = gGlobals->groupHandles[kPGCutout];
  update.art = live;
  for (auto _ : state) {
    if (app.send("AI Plugin Group", "AI Update", update) != sdk::kNoError)
      state.SkipWithError("the regeneration failed");
  }
  CutoutOutput output;
  CountCutoutOutput(document, document.resultGroup(live), output);
  const auto kPerUnit = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
  state.counters["paths"] = static_cast<double>(state.range(0));
  state.counters["generated"] = output.objects;
  state.counters["per object"] = benchmark::Counter(output.objects, kPerUnit);
  state.counters["per segment"] = benchmark::Counter(static_cast<double>(output.segments), kPerUnit);
  app.shutdown();
}

BENCHMARK(BM_CutoutRegenerate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
