// Regenerating a border live object whose source is a group of many stroked paths, as the host
// asks for it after every edit of the source or the parameters, and one star at up to the largest
// step count a record holds.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/globals.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/sdk/messages.h"
#include "presets/records/border.h"

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);

namespace kaleidon::bench {
namespace {

namespace doc = host::doc;

// A group of `count` small closed curved paths in rows, red strokes of `width` on yellow.
sdk::ArtHandle PathGroup(doc::Document& document, int count, double width) {
  const sdk::ArtHandle group = document.newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, nullptr);
  doc::PathStyle style;
  style.fillPaint = true;
  style.fill.color = doc::ThreeColor{1, 1, 0};
  style.strokePaint = true;
  style.stroke.color = doc::ThreeColor{1, 0, 0};
  style.stroke.width = width;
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

// The art inside `art`, itself included.
int CountArt(const doc::Document& document, sdk::ArtHandle art) {
  int count = 1;
  for (sdk::ArtHandle child : document.children(art)) count += CountArt(document, child);
  return count;
}

void BM_BorderRegenerate(benchmark::State& state, int32_t style) {
  host::HostApp app{host::HostOptions{}};
  app.attachPlugin(PluginMain);
  if (app.startup() != sdk::kNoError) {
    state.SkipWithError("the plug-in did not start");
    return;
  }
  app.setDocument(std::make_unique<doc::Document>());
  gGlobals->initialised = 1;
  doc::Document& document = *app.document();
  auto& params = *PGParamsAs<BorderPGParams>(kPGBorder);
  params.style = style;
  const sdk::ArtHandle source = PathGroup(document, static_cast<int>(state.range(0)), 3);
  document.setAttributes(source, doc::kArtSelected, doc::kArtSelected);
  const PGFilter& border = *FindPGFilter(kPGBorder);
  app.userAction([&] { ApplyPGFilter(border); });
  const sdk::ArtHandle live = document.firstChild(document.currentLayer());

  sdk::PluginGroupMessage update;
  update.group = gGlobals->groupHandles[kPGBorder];
  update.art = live;
  for (auto _ : state) {
    const sdk::ErrorCode result = app.send("AI Plugin Group", "AI Update", update);
    if (result != sdk::kNoError) state.SkipWithError("the regeneration failed");
  }
  state.counters["paths"] = static_cast<double>(state.range(0));
  state.counters["generated"] = CountArt(document, document.resultGroup(live));
  app.shutdown();
}

// One ten-pointed star at a given step count with the shadow on (two copies a step), up to the
// largest count a record holds: the cost of a step, and that it stays the same as steps grow.
void BM_BorderStepsOfOneStar(benchmark::State& state) {
  host::HostApp app{host::HostOptions{}};
  app.attachPlugin(PluginMain);
  if (app.startup() != sdk::kNoError) {
    state.SkipWithError("the plug-in did not start");
    return;
  }
  app.setDocument(std::make_unique<doc::Document>());
  gGlobals->initialised = 1;
  doc::Document& document = *app.document();
  auto& params = *PGParamsAs<BorderPGParams>(kPGBorder);
  params.style = 0;
  params.stepMode = 3;
  params.stepCount = static_cast<int32_t>(state.range(0));
  params.shadowOn = 1;
  const sdk::ArtHandle star = document.newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, nullptr);
  constexpr double kPoints[][2] = {{150, 70},  {185.3, 151.5}, {273.6, 159.8}, {207.1, 218.5}, {226.4, 305.2},
                                   {150, 260}, {73.6, 305.2},  {92.9, 218.5},  {26.4, 159.8},  {114.7, 151.5}};
  std::vector<sdk::PathSegment> segments;
  for (const auto& [x, y] : kPoints) segments.push_back({{x, -y}, {x, -y}, {x, -y}, true});
  document.setSegments(star, segments);
  document.setClosed(star, true);
  document.setAttributes(star, doc::kArtSelected, doc::kArtSelected);
  app.userAction([&] { ApplyPGFilter(*FindPGFilter(kPGBorder)); });
  const sdk::ArtHandle live = document.firstChild(document.currentLayer());

  sdk::PluginGroupMessage update;
  update.group = gGlobals->groupHandles[kPGBorder];
  update.art = live;
  for (auto _ : state) {
    if (app.send("AI Plugin Group", "AI Update", update) != sdk::kNoError) state.SkipWithError("the regeneration failed");
  }
  state.counters["steps"] = static_cast<double>(state.range(0));
  state.counters["per step"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
  state.counters["generated"] = CountArt(document, document.resultGroup(live));
  app.shutdown();
}

BENCHMARK_CAPTURE(BM_BorderRegenerate, outside, 0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BorderRegenerate, inside, 1)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BorderStepsOfOneStar)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
