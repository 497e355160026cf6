// The segment deformers and the 3D engine at the sizes users meet: one path of 30 segments, a
// document of 1,000 paths with 30,000 segments, and one path at the subdivision limit. Each
// reports the output segments and the time per output segment, and fails where its result is its
// input.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/first_work.h"
#include "bench_support.h"
#include "geometry/segment_deformer.h"

namespace kaleidon::bench {

namespace {

// ---- 2D: the wave deformer, driven as a tool drives it (one work buffer for the whole drag) ----

sdk::RealRect gWaveBounds;

// A vertical sine displacement across the selection, as the wave tool's horizontal style makes.
sdk::ErrorCode WaveMap(RealPoint& p, Real amount, RealPoint drag, Real cycles) {
  const double width = gWaveBounds.right - gWaveBounds.left;
  p.v += amount * drag.v * std::sin(2 * M_PI * cycles * (p.h - gWaveBounds.left) / width);
  return 0;
}

void BM_WaveDeformer(benchmark::State& state) {
  InstallHostTables();
  const std::vector<Path>& paths = Drawing(static_cast<int>(state.range(0)));
  gWaveBounds = testing::ControlBounds(paths);
  std::vector<PathSegment> buffer(kSegmentBufferSlots);
  const auto deform = [&](const Path& path, int32_t& count) {
    return DeformPathInBuffer(path.segments.data(), static_cast<int32_t>(path.segments.size()), path.closed,
                              buffer.data(), count, [](PathSegment pair[2], bool subdivide) {
                                return DeformSegmentWave(1, WaveMap, pair, subdivide, 0.5, {0, 20}, 20);
                              });
  };
  int64_t out = 0;
  const auto deformAll = [&] {
    out = 0;
    for (const Path& path : paths) {
      int32_t count = 0;
      deform(path, count);
      out += count;
    }
    benchmark::DoNotOptimize(buffer.data());
  };
  FirstWork(state, WorkKey(state, deformAll), deformAll);
  for (auto _ : state) deformAll();
  // The last path as a check that the deformer did its work.
  int32_t count = 0;
  if (deform(paths.back(), count) != sdk::kNoError || count == 0 ||
      AnchorDigest(buffer.data(), static_cast<size_t>(count)) ==
          AnchorDigest(paths.back().segments.data(), paths.back().segments.size()))
    state.SkipWithError("the deformer left the path as it was");
  ReportOutput(state, out);
  state.SetLabel(kDrawingNames[state.range(0)]);
}
BENCHMARK(BM_WaveDeformer)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// ---- 3D: the engine's transform of a working set by one style ----

void BM_Engine3D(benchmark::State& state) {
  InstallHostTables();
  const int style = static_cast<int>(state.range(0));
  const std::vector<Path>& paths = Drawing(static_cast<int>(state.range(1)));
  PathsInfo3D set;
  testing::BuildPaths3D(paths, set);
  _3DTFilterParams params = testing::DefaultParams3D(style);
  Setup3DTransform(params, set);
  const auto transform = [&] {
    if (Transform3DByType(params, set, params.style) != sdk::kNoError) state.SkipWithError("transform failed");
  };
  FirstWork(state, WorkKey(state, transform, std::string("/") + std::to_string(state.range(1))), transform);
  for (auto _ : state) transform();
  if (!AnyPathTransformed(set)) state.SkipWithError("the transform left every path as it was");
  ReportOutput(state, ResultSegmentCount(set));
  state.SetLabel(std::string("style ") + std::to_string(style) + " " + kDrawingNames[state.range(1)]);
  Free3DPathsInfo(set);
}
BENCHMARK(BM_Engine3D)
    ->ArgsProduct({{kRotate3D, kWaveHV3D, kSphere3D, kTorus3D}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kaleidon::bench
