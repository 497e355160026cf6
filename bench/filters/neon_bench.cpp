// Regenerating a neon live object as the host asks for it after every edit: a group of many
// stroked paths with the panel's first settings (every copy duplicates the whole group), and one
// path at 1,000 and 10,000 given copies.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/globals.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/sdk/messages.h"
#include "presets/records/neon.h"

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);

namespace kaleidon::bench {
namespace {

namespace doc = host::doc;

// `count` small closed curved paths in rows in a group, red strokes of `width` on white.
sdk::ArtHandle NeonPathGroup(doc::Document& document, int count, double width) {
  const sdk::ArtHandle group = document.newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, nullptr);
  doc::PathStyle style;
  style.fillPaint = true;
  style.fill.color = doc::ThreeColor{1, 1, 1};
  style.strokePaint = true;
  style.stroke.color = doc::ThreeColor{1, 0, 0};
  style.stroke.width = width;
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

// The segments of the paths inside `art`.
int64_t NeonSegments(const doc::Document& document, sdk::ArtHandle art) {
  if (document.type(art) == doc::ArtType::kPath) return static_cast<int64_t>(document.segments(art).size());
  int64_t count = 0;
  for (sdk::ArtHandle child : document.children(art)) count += NeonSegments(document, child);
  return count;
}

// Applies live neon to `paths` paths with the record `setUp` leaves, then regenerates it.
template <class SetUp>
void NeonRegenerate(benchmark::State& state, int paths, SetUp&& setUp) {
  host::HostApp app{host::HostOptions{}};
  app.attachPlugin(PluginMain);
  if (app.startup() != sdk::kNoError) {
    state.SkipWithError("the plug-in did not start");
    return;
  }
  app.setDocument(std::make_unique<doc::Document>());
  gGlobals->initialised = 1;
  doc::Document& document = *app.document();
  setUp(*PGParamsAs<NeonPGParams>(kPGNeon));
  const sdk::ArtHandle source = NeonPathGroup(document, paths, 3);
  document.setAttributes(source, doc::kArtSelected, doc::kArtSelected);
  app.userAction([&] { ApplyPGFilter(*FindPGFilter(kPGNeon)); });
  const sdk::ArtHandle live = document.firstChild(document.currentLayer());

  sdk::PluginGroupMessage update;
  update.group = gGlobals->groupHandles[kPGNeon];
  update.art = live;
  for (auto _ : state) {
    if (app.send("AI Plugin Group", "AI Update", update) != sdk::kNoError) state.SkipWithError("the regeneration failed");
  }
  const auto segments = static_cast<double>(NeonSegments(document, document.resultGroup(live)));
  state.counters["segments"] = segments;
  state.counters["per segment"] =
      benchmark::Counter(segments, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  app.shutdown();
}

// The panel's first settings: stroke 3 at medium density makes 4 stack copies over 3 glow copies.
void BM_NeonPathGroup(benchmark::State& state) {
  NeonRegenerate(state, static_cast<int>(state.range(0)), [](NeonPGParams&) {});
}

// One path, given steps: 1,000 and 10,000 stack copies, no glow.
void BM_NeonCopiesOfOnePath(benchmark::State& state) {
  NeonRegenerate(state, 1, [&](NeonPGParams& params) {
    params.stepStyle = kNeonGivenSteps;
    params.stepCount = static_cast<int32_t>(state.range(0));
    params.glowOn = 0;
  });
}

BENCHMARK(BM_NeonPathGroup)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeonCopiesOfOnePath)->Arg(1001)->Arg(10001)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
