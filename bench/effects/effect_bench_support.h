// What the live effect benchmarks share: the plug-in started in a host as installed (its default
// settings beside it, a fresh user profile) on a document of 10,000 or 100,000 paths of 30 segments
// in one group, laid out as a square block at either size, opened as a user opens it (the plug-in
// readied by the document's notifier, which finds its presets), and the real Go Live of an effect,
// timed through the host's message: of one instance on the group, or of one instance on each path
// (the host then sends a message for every path). Each live result is renewed as a fresh copy of its
// art, which the plug-in deforms in place. A run whose result leaves a path as it was fails: it
// timed nothing. The heap the document then holds is reported beside the time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/filters/filter_bench_support.h"
#include "bench/tools/tool_bench_support.h"
#include "core/globals.h"
#include "platform/host/doc/document.h"
#include "platform/host/effects.h"
#include "platform/host/user_events.h"

namespace kaleidon::bench {

// The paths under `art`, in document order.
inline std::vector<sdk::ArtHandle> PathsUnder(const host::doc::Document& document, sdk::ArtHandle art) {
  std::vector<sdk::ArtHandle> paths, pending{art};
  while (!pending.empty()) {
    const sdk::ArtHandle next = pending.back();
    pending.pop_back();
    if (document.type(next) == host::doc::ArtType::kPath) paths.push_back(next);
    const std::vector<sdk::ArtHandle> children = document.children(next);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return paths;
}

inline bool SameSegments(const std::vector<sdk::PathSegment>& a, const std::vector<sdk::PathSegment>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const sdk::PathSegment &s = a[k], &t = b[k];
    if (s.p.h != t.p.h || s.p.v != t.p.v || s.in.h != t.in.h || s.in.v != t.in.v || s.out.h != t.out.h ||
        s.out.v != t.out.v)
      return false;
  }
  return true;
}

// Times Go Live of the effect registered as `effect` with `parameters` on state.range(0) blobs: an
// instance on their group, or with state.range(1) set one on each blob. Reports the segments of the
// results (and the time per output segment) and the heap the document holds, and fails unless the plug-in was readied and every
// path of the results differs from its source.
inline void TimeGoLive(benchmark::State& state, const char* effect, const host::doc::Dictionary& parameters) {
  namespace fs = std::filesystem;
  std::string profile = (fs::temp_directory_path() / "kaleidon-bench-XXXXXX").string();
  if (mkdtemp(profile.data()) == nullptr) {
    state.SkipWithError("no user profile folder");
    return;
  }
  host::HostOptions options;
  options.pluginPath = fs::read_symlink("/proc/self/exe").parent_path() / "KALEIDON.aip";
  options.userProfileDir = profile;
  host::HostApp app{options};
  app.attachPlugin(PluginMain);
  if (app.startup() != sdk::kNoError) {
    state.SkipWithError("the plug-in did not start");
    fs::remove_all(profile);
    return;
  }
  const std::size_t heapAtStart = HeapInUse();
  host::openDocument(app, host::io::parseSvg(RowBlobsSvg(state.range(0), "all"), "blobs.svg"));
  host::doc::Document& document = *app.document();
  const sdk::ArtHandle group = document.findArtByName("all").front();
  if (gGlobals->initialised == 0) {
    state.SkipWithError("the plug-in was not readied: Go Live would return at once");
  } else {
    const std::vector<sdk::ArtHandle> sources = PathsUnder(document, group);
    const std::vector<sdk::ArtHandle> targets = state.range(1) != 0 ? sources : std::vector<sdk::ArtHandle>{group};
    app.userAction([&] {
      for (const sdk::ArtHandle target : targets) document.setEffects(target, {{effect, parameters}});
    });
    // Two Go Lives first, untimed and in the timed loop's action: every size is timed in the
    // steady state of repeated Go Lives, not with the first results' fresh pages (at 100,000 paths
    // the loop may run once, at 10,000 it runs many times). The first is the user's first, timed
    // on its own (FirstWork).
    const auto goLive = [&] {
      for (const sdk::ArtHandle target : targets)
        if (host::goLive(app, target) != sdk::kNoError) state.SkipWithError("Go Live failed");
    };
    app.userAction([&] {
      FirstWork(state, std::string(effect) + "/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1)),
                goLive);
      goLive();
      for (auto _ : state) goLive();
    });
    std::vector<sdk::ArtHandle> results;
    for (const sdk::ArtHandle target : targets) {
      const std::vector<sdk::ArtHandle> paths = PathsUnder(document, document.liveResult(target));
      results.insert(results.end(), paths.begin(), paths.end());
    }
    int64_t out = 0, changed = 0;
    for (std::size_t k = 0; k < results.size(); ++k) {
      const std::vector<sdk::PathSegment> result = document.segments(results[k]);
      out += static_cast<int64_t>(result.size());
      if (k < sources.size() && !SameSegments(result, document.segments(sources[k]))) ++changed;
    }
    ReportOutput(state, out);
    ReportHeap(state, heapAtStart);
    state.counters["paths"] = static_cast<double>(sources.size());
    if (results.size() != sources.size() || changed != static_cast<int64_t>(sources.size()))
      state.SkipWithError("the live result left paths as they were: Go Live did not run");
  }
  app.shutdown();
  fs::remove_all(profile);
}

}  // namespace kaleidon::bench
