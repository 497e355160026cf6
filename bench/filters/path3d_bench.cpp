// Regenerating a live 3D path object whose source is a group of 1,000 or 10,000 closed curved
// paths, as the host asks for it after every edit of the source or the parameters, for each of the
// twelve styles with its first settings.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/globals.h"
#include "core/pg_filters.h"
#include "filters/path3d_live_art.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/sdk/messages.h"
#include "presets/record_table.h"
#include "presets/records/path3d.h"

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);

namespace kaleidon::bench {
namespace {

namespace doc = host::doc;

// A group of `count` small closed curved paths in rows, filled.
sdk::ArtHandle Path3DSources(doc::Document& document, int count) {
  const sdk::ArtHandle group = document.newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, nullptr);
  doc::PathStyle style;
  style.fillPaint = true;
  style.fill.color = doc::ThreeColor{0.9, 0.4, 0.2};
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

struct Path3DOutput {
  int objects = 0;
  std::size_t segments = 0;
};
void CountPath3DOutput(const doc::Document& document, sdk::ArtHandle art, Path3DOutput& output) {
  ++output.objects;
  if (document.type(art) == doc::ArtType::kPath) output.segments += document.segmentCount(art);
  for (sdk::ArtHandle child : document.children(art)) CountPath3DOutput(document, child, output);
}

// Arguments: the style, the number of source paths.
void BM_Path3DRegenerate(benchmark::State& state) {
  host::HostApp app{host::HostOptions{}};
  app.attachPlugin(PluginMain);
  if (app.startup() != sdk::kNoError) {
    state.SkipWithError("the plug-in did not start");
    return;
  }
  app.setDocument(std::make_unique<doc::Document>());
  gGlobals->initialised = 1;
  doc::Document& document = *app.document();
  const int style = static_cast<int>(state.range(0));
  auto& record = *PGParamsAs<_3DTFilterParams>(kPG3DPath);
  Set3DPathDefaults(record, style);
  SetPresetFileName(record.header, PresetFileOf3DStyle(style));
  const sdk::ArtHandle source = Path3DSources(document, static_cast<int>(state.range(1)));
  document.setAttributes(source, doc::kArtSelected, doc::kArtSelected);
  gGlobals->currentPG = kPG3DPath;
  app.userAction([&] { _3DTransMakeLiveArtFromSelection(); });
  const sdk::ArtHandle live = document.firstChild(document.currentLayer());
  if (document.type(live) != doc::ArtType::kPluginArt) {
    state.SkipWithError("no live object was made");
    app.shutdown();
    return;
  }

  sdk::PluginGroupMessage update;
  update.group = gGlobals->groupHandles[kPG3DPath];
  update.art = live;
  for (auto _ : state) {
    if (app.send("AI Plugin Group", "AI Update", update) != sdk::kNoError)
      state.SkipWithError("the regeneration failed");
  }
  Path3DOutput output;
  CountPath3DOutput(document, document.resultGroup(live), output);
  const auto kPerUnit = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
  state.counters["paths"] = static_cast<double>(state.range(1));
  state.counters["segments"] = static_cast<double>(output.segments);
  state.counters["per segment"] = benchmark::Counter(static_cast<double>(output.segments), kPerUnit);
  app.shutdown();
}

BENCHMARK(BM_Path3DRegenerate)
    ->ArgsProduct({benchmark::CreateDenseRange(0, k3DStyleCount - 1, 1), {1000, 10000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
