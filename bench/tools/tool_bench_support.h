// What the tool and live effect benchmarks share: the drawing they work on, paths of 30 segments in
// rows of 40 on a page 25 pt a cell, as paths and as the SVG the host opens; and the plug-in started
// in a host on it; the loop that times a kernel over every path.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/geometry/bench_support.h"
#include "geometry/path_segment.h"
#include "platform/host/app.h"
#include "platform/host/io/svg_reader.h"

extern "C" sdk::ErrorCode PluginMain(const char* caller, const char* selector, void* message);

namespace kaleidon::bench {

inline std::vector<Path> RowBlobs(long count) {
  std::vector<Path> paths;
  for (long k = 0; k < count; ++k) paths.push_back(Blob(12.5 + (k % 40) * 25, 20 + (k / 40) * 40.0, 11, 30));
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
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000\" height=\"" +
                    std::to_string(40 * (count / 40 + 1)) + "\">\n";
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
// number into `count`, over every path, and reports the segments written.
template <class Map>
void TimeKernel(benchmark::State& state, const std::vector<Path>& paths, Map&& map) {
  std::vector<sdk::PathSegment> buffer(kSegmentBufferSlots);
  int64_t out = 0;
  for (auto _ : state) {
    out = 0;
    for (const Path& path : paths) {
      int32_t count = 0;
      map(path, buffer.data(), count);
      out += count;
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  ReportOutput(state, out);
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

}  // namespace kaleidon::bench
