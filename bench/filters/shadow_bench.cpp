// Regenerating a shadow live object whose source is a group of 1,000 and of 10,000 painted paths, as
// the host asks for it after every edit of the source or the parameters: the shadow and the art's
// copy, and with a transparency the see-through copy and its clipping path as well.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/globals.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/sdk/messages.h"
#include "presets/records/shadow.h"

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);

namespace kaleidon::bench {
namespace {

namespace doc = host::doc;

// A group of `count` small closed curved paths in rows, red strokes on yellow.
sdk::ArtHandle ShadowSourceGroup(doc::Document& document, int count) {
  const sdk::ArtHandle group = document.newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, nullptr);
  doc::PathStyle style;
  style.fillPaint = true;
  style.fill.color = doc::ThreeColor{1, 1, 0};
  style.strokePaint = true;
  style.stroke.color = doc::ThreeColor{1, 0, 0};
  for (int i = 0; i < count; ++i) {
    const double x = (i % 40) * 15, y = -(i / 40) * 15;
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

int CountShadowArt(const doc::Document& document, sdk::ArtHandle art) {
  int count = 1;
  for (sdk::ArtHandle child : document.children(art)) count += CountShadowArt(document, child);
  return count;
}

void BM_ShadowRegenerate(benchmark::State& state, double transparency) {
  host::HostApp app{host::HostOptions{}};
  app.attachPlugin(PluginMain);
  if (app.startup() != sdk::kNoError) {
    state.SkipWithError("the plug-in did not start");
    return;
  }
  app.setDocument(std::make_unique<doc::Document>());
  gGlobals->initialised = 1;
  doc::Document& document = *app.document();
  PGParamsAs<ShadowPGParams>(kPGShadow)->transparency = transparency;
  const sdk::ArtHandle source = ShadowSourceGroup(document, static_cast<int>(state.range(0)));
  document.setAttributes(source, doc::kArtSelected, doc::kArtSelected);
  app.userAction([&] { ApplyPGFilter(*FindPGFilter(kPGShadow)); });
  const sdk::ArtHandle live = document.firstChild(document.currentLayer());

  sdk::PluginGroupMessage update;
  update.group = gGlobals->groupHandles[kPGShadow];
  update.art = live;
  for (auto _ : state) {
    if (app.send("AI Plugin Group", "AI Update", update) != sdk::kNoError) state.SkipWithError("the regeneration failed");
  }
  const int generated = CountShadowArt(document, document.resultGroup(live));
  state.counters["paths"] = static_cast<double>(state.range(0));
  state.counters["generated"] = generated;
  state.counters["per object"] =
      benchmark::Counter(generated, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  app.shutdown();
}

BENCHMARK_CAPTURE(BM_ShadowRegenerate, opaque, 0.0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShadowRegenerate, see_through, 0.5)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
