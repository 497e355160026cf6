// What the circle and frame benchmarks share: a source of many small paths, and the regeneration of
// a live object made from it, timed with its cost per output segment.
#pragma once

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

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);

namespace kaleidon::bench {

namespace doc = host::doc;

// `count` small closed curved paths of four segments, in rows; in a group when there are several.
inline sdk::ArtHandle Source(doc::Document& document, int count) {
  const sdk::ArtHandle group =
      count > 1 ? document.newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, nullptr) : nullptr;
  sdk::ArtHandle path = nullptr;
  for (int i = 0; i < count; ++i) {
    const double x = (i % 100) * 12, y = -(i / 100) * 12;
    path = document.newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, group);
    document.setSegments(path, {{{x, y}, {x, y - 3}, {x, y + 3}, false},
                                {{x + 5, y + 5}, {x + 2, y + 5}, {x + 8, y + 5}, false},
                                {{x + 10, y}, {x + 10, y + 3}, {x + 10, y - 3}, false},
                                {{x + 5, y - 5}, {x + 8, y - 5}, {x + 2, y - 5}, false}});
    document.setClosed(path, true);
  }
  return group != nullptr ? group : path;
}

inline int64_t CountSegments(const doc::Document& document, sdk::ArtHandle art) {
  int64_t count = document.type(art) == doc::ArtType::kPath ? static_cast<int64_t>(document.segments(art).size()) : 0;
  for (sdk::ArtHandle child : document.children(art)) count += CountSegments(document, child);
  return count;
}

// Sets the filter's parameters, applies it to a source of `paths` paths and regenerates the live
// object in the loop.
template <class Setup>
void Regenerate(benchmark::State& state, PGIndex index, int paths, Setup&& setup) {
  host::HostApp app{host::HostOptions{}};
  app.attachPlugin(PluginMain);
  if (app.startup() != sdk::kNoError) {
    state.SkipWithError("the plug-in did not start");
    return;
  }
  app.setDocument(std::make_unique<doc::Document>());
  gGlobals->initialised = 1;
  doc::Document& document = *app.document();
  setup();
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
  const auto segments = static_cast<double>(CountSegments(document, document.resultGroup(live)));
  state.counters["segments"] = segments;
  state.counters["per segment"] =
      benchmark::Counter(segments, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  app.shutdown();
}

}  // namespace kaleidon::bench
