// Regenerating a reflections live object whose source is a group of 1,000 and of 10,000 painted
// paths, as the host asks for it after every edit of the source or the parameters: the mirrors of
// both axes, and a kaleidoscope of six radial axes.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/globals.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/sdk/messages.h"
#include "presets/records/reflections.h"

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);

namespace kaleidon::bench {
namespace {

namespace doc = host::doc;

// A group of `count` small closed curved paths in rows.
sdk::ArtHandle MirrorSourceGroup(doc::Document& document, int count) {
  const sdk::ArtHandle group = document.newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, nullptr);
  doc::PathStyle style;
  style.fillPaint = true;
  style.fill.color = doc::ThreeColor{1, 1, 0};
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

int CountMirrorArt(const doc::Document& document, sdk::ArtHandle art) {
  int count = 1;
  for (sdk::ArtHandle child : document.children(art)) count += CountMirrorArt(document, child);
  return count;
}

void BM_ReflectionsRegenerate(benchmark::State& state, int32_t symmetry, int32_t axes) {
  host::HostApp app{host::HostOptions{}};
  app.attachPlugin(PluginMain);
  if (app.startup() != sdk::kNoError) {
    state.SkipWithError("the plug-in did not start");
    return;
  }
  app.setDocument(std::make_unique<doc::Document>());
  gGlobals->initialised = 1;
  doc::Document& document = *app.document();
  auto& params = *PGParamsAs<ReflectionsPGParams>(kPGReflections);
  params.symmetryType = symmetry;
  params.axisCount = axes;
  const sdk::ArtHandle source = MirrorSourceGroup(document, static_cast<int>(state.range(0)));
  document.setAttributes(source, doc::kArtSelected, doc::kArtSelected);
  app.userAction([&] { ApplyPGFilter(*FindPGFilter(kPGReflections)); });
  const sdk::ArtHandle live = document.firstChild(document.currentLayer());

  sdk::PluginGroupMessage update;
  update.group = gGlobals->groupHandles[kPGReflections];
  update.art = live;
  for (auto _ : state) {
    if (app.send("AI Plugin Group", "AI Update", update) != sdk::kNoError) state.SkipWithError("the regeneration failed");
  }
  const int generated = CountMirrorArt(document, document.resultGroup(live));
  state.counters["paths"] = static_cast<double>(state.range(0));
  state.counters["generated"] = generated;
  state.counters["per object"] =
      benchmark::Counter(generated, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  app.shutdown();
}

BENCHMARK_CAPTURE(BM_ReflectionsRegenerate, both_axes, 2, 3)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReflectionsRegenerate, six_radial_axes, 3, 6)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
