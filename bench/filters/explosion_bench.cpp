// Regenerating explosion, galaxy and generation live objects, as the host asks for it after every
// edit: one path copied 1,000 and 10,000 times, and a group of 1,000 and 10,000 paths copied a few
// times. The rate counters give the time per output segment.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "core/globals.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/sdk/messages.h"
#include "presets/records/explosion.h"
#include "presets/records/galaxy.h"
#include "presets/records/generation.h"

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);

namespace kaleidon::bench {
namespace {

namespace doc = host::doc;

constexpr int kSegmentsPerPath = 4;

// `count` small closed curved paths in rows; a single path on its own, more of them in a group.
sdk::ArtHandle Source(doc::Document& document, int count) {
  const sdk::ArtHandle group =
      count > 1 ? document.newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, nullptr) : nullptr;
  sdk::ArtHandle path = nullptr;
  for (int i = 0; i < count; ++i) {
    const double x = (i % 100) * 15, y = -(i / 100) * 15;
    path = document.newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, group);
    document.setSegments(path, {{{x, y}, {x, y - 3}, {x, y + 3}, false},
                                {{x + 5, y + 5}, {x + 2, y + 5}, {x + 8, y + 5}, false},
                                {{x + 10, y}, {x + 10, y + 3}, {x + 10, y - 3}, false},
                                {{x + 5, y - 5}, {x + 8, y - 5}, {x + 2, y - 5}, false}});
    document.setClosed(path, true);
  }
  return group != nullptr ? group : path;
}

// Sets the filter's record to make `copies` copies of the source.
using Settings = std::function<void(int copies)>;

void Regenerate(benchmark::State& state, PGIndex index, const Settings& settings, int paths, int copies) {
  host::HostApp app{host::HostOptions{}};
  app.attachPlugin(PluginMain);
  if (app.startup() != sdk::kNoError) {
    state.SkipWithError("the plug-in did not start");
    return;
  }
  app.setDocument(std::make_unique<doc::Document>());
  gGlobals->initialised = 1;
  doc::Document& document = *app.document();
  settings(copies);
  const sdk::ArtHandle source = Source(document, paths);
  document.setAttributes(source, doc::kArtSelected, doc::kArtSelected);
  app.userAction([&] { ApplyPGFilter(*FindPGFilter(index)); });
  const sdk::ArtHandle live = document.firstChild(document.currentLayer());

  sdk::PluginGroupMessage update;
  update.group = gGlobals->groupHandles[index];
  update.art = live;
  for (auto _ : state) {
    if (app.send("AI Plugin Group", "AI Update", update) != sdk::kNoError) state.SkipWithError("the regeneration failed");
  }
  const double segments = static_cast<double>(paths) * copies * kSegmentsPerPath;
  state.counters["copies"] = copies;
  state.counters["segments"] = segments;
  state.counters["us/segment"] =
      benchmark::Counter(segments / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  app.shutdown();
}

void Explosion(int copies) {
  auto& r = *PGParamsAs<ExplosionPGParams>(kPGExplosion);
  r.count = copies;
  r.opacity = 0.2;
  r.fadeMode = kFadeRandom;
}

// Ten branches of copies / 10 elements.
void Galaxy(int copies) {
  auto& r = *PGParamsAs<GalaxyPGParams>(kPGGalaxy);
  r.branchCount = 10;
  r.elementCount = copies / 10;
  r.bendJitter = 0.3;
  r.showCenter = 0;
}

void Generation(int copies) {
  auto& r = *PGParamsAs<GenerationPGParams>(kPGGeneration);
  r.count = copies;
  r.rate = 0.999;
}

void BM_ExplosionCopies(benchmark::State& state) { Regenerate(state, kPGExplosion, Explosion, 1, state.range(0)); }
void BM_GalaxyCopies(benchmark::State& state) { Regenerate(state, kPGGalaxy, Galaxy, 1, state.range(0)); }
void BM_GenerationCopies(benchmark::State& state) { Regenerate(state, kPGGeneration, Generation, 1, state.range(0)); }
void BM_ExplosionPaths(benchmark::State& state) { Regenerate(state, kPGExplosion, Explosion, state.range(0), 4); }
void BM_GalaxyPaths(benchmark::State& state) { Regenerate(state, kPGGalaxy, Galaxy, state.range(0), 20); }
void BM_GenerationPaths(benchmark::State& state) { Regenerate(state, kPGGeneration, Generation, state.range(0), 4); }

BENCHMARK(BM_ExplosionCopies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalaxyCopies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationCopies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExplosionPaths)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalaxyPaths)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationPaths)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
