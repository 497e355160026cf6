// What the filter benchmarks share: the plug-in started in a host, sources of many small curved
// paths, a live object made from them and regenerated in the loop, what the regeneration made and
// the heap the document then holds.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "bench/first_work.h"
#include "bench/host_heap.h"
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

// The art objects and path segments inside `art`, itself included.
struct Output {
  int64_t objects = 0;
  int64_t segments = 0;
};
inline void Count(const doc::Document& document, sdk::ArtHandle art, Output& output) {
  ++output.objects;
  if (document.type(art) == doc::ArtType::kPath) output.segments += static_cast<int64_t>(document.segmentCount(art));
  for (sdk::ArtHandle child : document.children(art)) Count(document, child, output);
}
inline Output CountOutput(const doc::Document& document, sdk::ArtHandle art) {
  Output output;
  Count(document, art, output);
  return output;
}

// Reports as "heap_bytes" what the heap holds past `start`: the document's footprint (its source
// and output) once the work is done, which should grow no faster than the paths.
inline void ReportHeap(benchmark::State& state, std::size_t start) {
  const std::size_t now = HeapInUse();
  state.counters["heap_bytes"] = now > start ? static_cast<double>(now - start) : 0.0;
}

// The plug-in started in a host with an empty document, shut down when the benchmark ends.
class LoadedPlugin {
 public:
  explicit LoadedPlugin(benchmark::State& state) : state_(state) {
    app_.attachPlugin(PluginMain);
    if (app_.startup() != sdk::kNoError) {
      state.SkipWithError("the plug-in did not start");
      return;
    }
    started_ = true;
    app_.setDocument(std::make_unique<doc::Document>());
    gGlobals->initialised = 1;
    heapAtStart_ = HeapInUse();
  }
  ~LoadedPlugin() {
    if (started_) app_.shutdown();
  }
  LoadedPlugin(const LoadedPlugin&) = delete;
  LoadedPlugin& operator=(const LoadedPlugin&) = delete;

  bool started() const { return started_; }
  doc::Document& document() { return *app_.document(); }
  host::HostApp& app() { return app_; }

  // Selects `source`, runs `make` as a user action and gives the art it left on top of the layer.
  // The process's first such action is timed as the user's first apply (FirstWork).
  template <class Make>
  sdk::ArtHandle apply(sdk::ArtHandle source, Make&& make, const std::string& key = "") {
    document().setAttributes(source, doc::kArtSelected, doc::kArtSelected);
    FirstWork(state_, WorkKey(state_, make, key), [&] { app_.userAction(make); });
    return document().firstChild(document().currentLayer());
  }
  // The same with the filter's "適用".
  sdk::ArtHandle apply(PGIndex index, sdk::ArtHandle source, const std::string& key = "") {
    return apply(source, [&] { ApplyPGFilter(*FindPGFilter(index)); }, "/" + std::to_string(index) + key);
  }

  // Regenerates `live` in the benchmark's loop, as the host asks for it after every edit, and
  // reports the heap the document then holds. One regeneration first, untimed: every size is timed
  // with the heap as the user's edits find it, not with the first regeneration's fresh pages (at
  // 100,000 paths the loop may run once, where at 10,000 it runs many times).
  void regenerate(benchmark::State& state, PGIndex index, sdk::ArtHandle live) {
    sdk::PluginGroupMessage update;
    update.group = gGlobals->groupHandles[index];
    update.art = live;
    if (app_.send("AI Plugin Group", "AI Update", update) != sdk::kNoError)
      state.SkipWithError("the regeneration failed");
    const uint64_t revision = document().revision();
    for (auto _ : state) {
      if (app_.send("AI Plugin Group", "AI Update", update) != sdk::kNoError)
        state.SkipWithError("the regeneration failed");
    }
    // Each regeneration makes its art anew, so each changes the document; one that returned early
    // changed nothing and timed nothing.
    if (document().revision() - revision < static_cast<uint64_t>(state.iterations()) ||
        CountOutput(document(), document().resultGroup(live)).segments == 0)
      state.SkipWithError("a regeneration made no art");
    reportHeap(state);
  }
  // Reports the heap the document holds past what it held empty.
  void reportHeap(benchmark::State& state) const { ReportHeap(state, heapAtStart_); }

 private:
  benchmark::State& state_;
  host::HostApp app_{host::HostOptions{}};
  bool started_ = false;
  std::size_t heapAtStart_ = 0;
};

// A small closed curved path of four segments, 10 wide, from (x, y) under `parent`.
inline sdk::ArtHandle CurvedPath(doc::Document& document, sdk::ArtHandle parent, double x, double y) {
  const sdk::ArtHandle path = document.newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, parent);
  document.setSegments(path, {{{x, y}, {x, y - 3}, {x, y + 3}, false},
                              {{x + 5, y + 5}, {x + 2, y + 5}, {x + 8, y + 5}, false},
                              {{x + 10, y}, {x + 10, y + 3}, {x + 10, y - 3}, false},
                              {{x + 5, y - 5}, {x + 8, y - 5}, {x + 2, y - 5}, false}});
  document.setClosed(path, true);
  return path;
}

// A drop under `parent`: a closed path of one curved segment from (x, y), 7.5 wide. Its two units
// of output (a segment and an object) against the curved path's five let a filter copy a group of
// 100,000 of them up to nine times within the regeneration's cap (kMaxRegenerationOutput, the
// source's own copy counted), where four copies of as many curved paths already pass it.
inline sdk::ArtHandle Drop(doc::Document& document, sdk::ArtHandle parent, double x, double y) {
  const sdk::ArtHandle path = document.newArt(doc::ArtType::kPath, doc::PaintOrder::kInsideOnTop, parent);
  document.setSegments(path, {{{x, y}, {x + 10, y - 6}, {x + 10, y + 6}, false}});
  document.setClosed(path, true);
  return path;
}

// How CurvedPaths lays its paths out, shapes and paints them.
struct Rows {
  int perRow = 100;
  double pitch = 15;
  sdk::ArtHandle (*shape)(doc::Document&, sdk::ArtHandle, double, double) = CurvedPath;
  std::optional<doc::PathStyle> style = std::nullopt;  // the document's own when not given
  bool groupOne = true;                               // a single path in a group too, or on its own
};

// `count` paths of the rows' shape in rows, in a group (a single one on its own unless `rows.groupOne`).
inline sdk::ArtHandle CurvedPaths(doc::Document& document, int count, const Rows& rows = {}) {
  const sdk::ArtHandle group = count > 1 || rows.groupOne
                                   ? document.newArt(doc::ArtType::kGroup, doc::PaintOrder::kInsideOnTop, nullptr)
                                   : nullptr;
  sdk::ArtHandle path = nullptr;
  for (int i = 0; i < count; ++i) {
    path = rows.shape(document, group, (i % rows.perRow) * rows.pitch, -(i / rows.perRow) * rows.pitch);
    if (rows.style) document.setPathStyle(path, *rows.style);
  }
  return group != nullptr ? group : path;
}

inline doc::PathStyle Filled(doc::ThreeColor fill) {
  doc::PathStyle style;
  style.fillPaint = true;
  style.fill.color = fill;
  return style;
}

inline doc::PathStyle FilledAndStroked(doc::ThreeColor fill, doc::ThreeColor stroke) {
  doc::PathStyle style = Filled(fill);
  style.strokePaint = true;
  style.stroke.color = stroke;
  return style;
}

// A counter of the time per unit of `units` made in each iteration.
inline benchmark::Counter PerUnit(double units) {
  return benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Sets the filter's parameters, applies it to `paths` paths laid out as `rows` asks (by default
// curved paths 12 apart, a single one on its own) and regenerates the live object in the loop, with
// its cost per output segment.
template <class Setup>
void Regenerate(benchmark::State& state, PGIndex index, int paths, Setup&& setup,
                const Rows& rows = {.pitch = 12, .groupOne = false}) {
  LoadedPlugin plugin(state);
  if (!plugin.started()) return;
  setup();
  const sdk::ArtHandle live = plugin.apply(index, CurvedPaths(plugin.document(), paths, rows));
  plugin.regenerate(state, index, live);
  const Output output = CountOutput(plugin.document(), plugin.document().resultGroup(live));
  const auto segments = static_cast<double>(output.segments);
  state.counters["segments"] = segments;
  state.counters["per segment"] = PerUnit(segments);
}

}  // namespace kaleidon::bench
