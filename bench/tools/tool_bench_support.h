// What the tool and live effect benchmarks share: the drawing they work on, paths of 30 segments laid
// out as a square block, 25 by 40 pt a cell, as paths and as the SVG the host opens; and the plug-in
// started in a host on it; the loops that time a kernel over every path and a tool's drag steps, each
// of which fails unless it changed the paths it was timed on.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/first_work.h"
#include "bench/geometry/bench_support.h"
#include "core/globals.h"
#include "geometry/path_segment.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/io/svg_reader.h"
#include "platform/host/user_events.h"

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);

namespace kaleidon::bench {

// The columns that lay `count` blobs out as a square block: 40 for 1,000 (1,000 pt a side), 126 for
// 10,000 (3,150 by 3,200 pt). A map taken from the drawing's bounds (an effect on the group, the 3D
// rotate tool's sphere) is then the same map scaled at both sizes, under which each path's curves stay
// as few as they were, so that the larger size measures ten times the same work per path. Rows of 40
// would make the larger block ten times as tall as it is wide: a warp's bend, half the height, would
// sweep across each path's width ten times as steeply and make every path more segments, a different
// piece of work.
inline long SquareBlockColumns(long count) {
  return std::max(1L, std::lround(std::sqrt(1.6 * static_cast<double>(count))));
}

inline std::vector<Path> RowBlobs(long count) {
  const long columns = SquareBlockColumns(count);
  std::vector<Path> paths;
  for (long k = 0; k < count; ++k)
    paths.push_back(Blob(12.5 + (k % columns) * 25, 20 + (k / columns) * 40.0, 11, 30));
  return paths;
}

// The box around every point of the paths, handles included.
inline sdk::RealRect BoundsOf(const std::vector<Path>& paths) {
  sdk::RealRect b{1e300, -1e300, -1e300, 1e300};
  for (const Path& path : paths)
    for (const sdk::PathSegment& s : path.segments)
      for (const sdk::RealPoint p : {s.p, s.in, s.out})
        b = {std::min(b.left, p.h), std::max(b.top, p.v), std::max(b.right, p.h), std::min(b.bottom, p.v)};
  return b;
}

// The blobs as SVG, in a group of id `group` unless that is empty.
inline std::string RowBlobsSvg(long count, const std::string& group = "") {
  const long columns = SquareBlockColumns(count);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(25 * columns) +
                    "\" height=\"" + std::to_string(40 * (count / columns + 1)) + "\">\n";
  if (!group.empty()) svg += "<g id=\"" + group + "\">\n";
  for (const Path& path : RowBlobs(count)) {
    const auto& s = path.segments;
    svg += "<path fill=\"#ffcc00\" stroke=\"#000000\" d=\"M" + std::to_string(s[0].p.h) + " " + std::to_string(s[0].p.v);
    for (std::size_t k = 0; k < s.size(); ++k) {
      const sdk::PathSegment &a = s[k], &b = s[(k + 1) % s.size()];
      svg += " C" + std::to_string(a.out.h) + " " + std::to_string(a.out.v) + " " + std::to_string(b.in.h) + " " +
             std::to_string(b.in.v) + " " + std::to_string(b.p.h) + " " + std::to_string(b.p.v);
    }
    svg += "Z\"/>\n";
  }
  if (!group.empty()) svg += "</g>\n";
  return svg + "</svg>\n";
}

// Times `map(path, buffer, count)`, which writes one path's segments into the buffer and their
// number into `count` (0: the path stays as it was), over every path, and reports the segments
// written; fails when no path came out other than it went in. The first pass is timed on its own.
template <class Map>
void TimeKernel(benchmark::State& state, const std::vector<Path>& paths, Map&& map) {
  std::vector<sdk::PathSegment> buffer(kSegmentBufferSlots);
  int64_t out = 0;
  bool changed = false;
  const auto pass = [&] {
    out = 0;
    for (const Path& path : paths) {
      int32_t count = 0;
      map(path, buffer.data(), count);
      out += count;
      benchmark::DoNotOptimize(buffer.data());
    }
  };
  // One pass first, untimed, as the others' first apply (FirstWork).
  FirstWork(state, WorkKey(state, map), pass);
  for (auto _ : state) pass();
  for (const Path& path : paths) {
    int32_t count = 0;
    map(path, buffer.data(), count);
    changed = changed || (count > 0 && AnchorDigest(buffer.data(), static_cast<std::size_t>(count)) !=
                                           AnchorDigest(path.segments.data(), path.segments.size()));
  }
  if (!changed) state.SkipWithError("the kernel changed no path");
  ReportOutput(state, out);
}

// The segments and the anchor digest of every path under `art`.
struct PathsDigest {
  int64_t segments = 0;
  double anchorDigest = 0;
};
inline void AddPaths(const host::doc::Document& document, sdk::ArtHandle art, PathsDigest& digest) {
  if (document.type(art) == host::doc::ArtType::kPath) {
    const std::vector<sdk::PathSegment> segments = document.segments(art);
    digest.segments += static_cast<int64_t>(segments.size());
    digest.anchorDigest += AnchorDigest(segments.data(), segments.size());
  }
  for (sdk::ArtHandle child = document.firstChild(art); child != nullptr; child = document.nextSibling(child))
    AddPaths(document, child, digest);
}
inline PathsDigest DigestOf(const host::doc::Document& document, sdk::ArtHandle art) {
  PathsDigest digest;
  if (art != nullptr) AddPaths(document, art, digest);
  return digest;
}
inline PathsDigest DigestOf(const host::doc::Document& document) {
  PathsDigest digest;
  for (const sdk::ArtHandle layer : document.layers()) AddPaths(document, layer, digest);
  return digest;
}

// Starts the plug-in in `app` with `svg` as the document; false, the benchmark skipped, where the
// plug-in does not start.
inline bool StartOn(host::HostApp& app, benchmark::State& state, const std::string& svg) {
  app.attachPlugin(PluginMain);
  if (app.startup() != sdk::kNoError) {
    state.SkipWithError("the plug-in did not start");
    return false;
  }
  app.setDocument(host::io::parseSvg(svg, "blobs.svg"));
  return true;
}

// Starts the plug-in on `paths` blobs with the tool `title` selected and every path selected; null,
// the benchmark skipped, where that fails.
inline sdk::ToolHandle SelectToolOver(host::HostApp& app, benchmark::State& state, long paths, const char* title,
                                      const std::string& group = "") {
  if (!StartOn(app, state, RowBlobsSvg(paths, group))) return nullptr;
  gGlobals->initialised = 1;
  gGlobals->startupOverride = 1;
  const sdk::ToolHandle tool = app.tools().handleNamed(title);
  host::selectTool(app, tool);
  app.document()->selectAll();
  return tool;
}

// Times drag steps of `tool` as the host sends them: the press at `press`, a first step, then one
// step per iteration, `move(step, cursor)` moving the cursor before each; the release follows the
// last step. `check(before)` judges the last step's work from the document's paths as they were
// before the press and answers the segments to report, or a negative count where the step did
// nothing. The first step, untimed, grows the heap by the paths it writes beside those the undo
// keeps, which every later step writes into again: timed, it would weigh on the figure by how few
// steps a size takes (a tenth as many at 100,000 paths as at 10,000), not by the work of one. It is
// the user's first step, timed on its own (FirstWork). Every benchmark of a tool's drag step takes
// two arguments, the paths and the tool's mode.
template <class Move, class Check>
void TimeDragSteps(benchmark::State& state, host::HostApp& app, sdk::ToolHandle tool, sdk::RealPoint press,
                   Move move, Check check) {
  const PathsDigest before = DigestOf(*app.document());
  sdk::ToolMessage message;
  message.tool = tool;
  message.cursor = press;
  int64_t segments = 0;
  app.userAction([&] {
    app.send("AI Tool", "AI Mouse Down", message);
    int step = 0;
    const auto dragStep = [&] {
      message.time += 40;
      move(++step, message.cursor);
      if (app.send("AI Tool", "AI Mouse Drag", message) != sdk::kNoError) state.SkipWithError("the drag failed");
    };
    FirstWork(state, WorkKey(state, move, "/" + std::to_string(state.range(1))), dragStep);
    for (auto _ : state) dragStep();
    segments = check(before);
    app.send("AI Tool", "AI Mouse Up", message);
  });
  if (segments < 0) state.SkipWithError("the drag step changed no path");
  ReportOutput(state, segments);
}

// The check of a tool that deforms the document's paths in place.
inline auto DocumentChanged(host::HostApp& app) {
  return [&app](const PathsDigest& before) -> int64_t {
    const PathsDigest after = DigestOf(*app.document());
    return after.anchorDigest != before.anchorDigest ? after.segments : -1;
  };
}

}  // namespace kaleidon::bench
