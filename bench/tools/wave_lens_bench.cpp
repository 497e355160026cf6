// The multi-wave and lens tools at the sizes users meet: one drag step over 1,000 paths of 30
// segments in every style or lens type and over 10,000 and 100,000 in the first, through the
// simulated host (each step takes the previous one back, then reads, deforms and writes every path
// under the tool), and each kernel alone on them; the effects' Go Live is timed in bench/effects.
// Beside the uniform wave, lib2geom's closest map: y + d cos(phase) composed on s-power functions
// and brought back to Bezier paths at the tolerance whose result lies as close to the exact mapped
// curve as ours (lib2geom has no lens map). The kernel benchmarks report that largest deviation.
#include <benchmark/benchmark.h>

#include <2geom/path.h>
#include <2geom/pathvector.h>
#include <2geom/piecewise.h>
#include <2geom/sbasis-math.h>
#include <2geom/sbasis-to-bezier.h>

#include <cmath>
#include <string>
#include <type_traits>

#include "bench/tools/lib2geom_beside.h"
#include "bench/tools/tool_bench_support.h"
#include "geometry/lens_maps.h"
#include "geometry/wave_maps.h"
#include "presets/records/tools.h"
#include "tools/tool_ctrlr.h"

namespace kaleidon::bench {
namespace {

constexpr int16_t kUniformWave = 3;
constexpr double kWaveCycles = 3;

// The wave's drag: from the box's centre upwards by 20 pt.
ToolDragState WaveDrag(const sdk::RealRect& b) {
  ToolDragState drag;
  drag.selectionBounds = b;
  drag.mouseDownPoint = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  drag.currentPoint = {drag.mouseDownPoint.h, drag.mouseDownPoint.v + 20};
  return drag;
}

sdk::RealPoint ExactUniformWave(const ToolDragState& drag, sdk::RealPoint p) {
  const sdk::RealRect& b = drag.selectionBounds;
  const double w = (b.right - b.left) / 2, d = drag.currentPoint.v - drag.mouseDownPoint.v;
  return {p.h, p.v + d * std::cos(std::fabs(p.h - drag.currentPoint.h) / w * M_PI * kWaveCycles)};
}

// One lens of `size` over the middle of the drawing, as a user drags it.
ToolDragState LensOver(const sdk::RealRect& b, double size) {
  ToolDragState drag;
  drag.toolCentre = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  drag.currentPoint = {drag.toolCentre.h + size / 2, drag.toolCentre.v - size / 2};
  return drag;
}

Geom::PathVector UniformWaveLib2geom(const Geom::PathVector& paths, const ToolDragState& drag, double tolerance) {
  const sdk::RealRect& b = drag.selectionBounds;
  const double w = (b.right - b.left) / 2, d = drag.currentPoint.v - drag.mouseDownPoint.v;
  const Geom::D2<Geom::Piecewise<Geom::SBasis>> xy = Geom::make_cuts_independent(Geom::paths_to_pw(paths));
  // cos is even, so the phase need not be taken absolute.
  const Geom::Piecewise<Geom::SBasis> phase = (xy[Geom::X] - drag.currentPoint.h) * (M_PI * kWaveCycles / w);
  const Geom::Piecewise<Geom::SBasis> y = xy[Geom::Y] + Geom::cos(phase, tolerance, 3) * d;
  return Geom::path_from_piecewise(Geom::sectionize(Geom::D2<Geom::Piecewise<Geom::SBasis>>(xy[Geom::X], y)),
                                   tolerance);
}

std::vector<sdk::PathSegment> WaveOurs(const WaveSetup& setup, const Path& path, std::vector<sdk::PathSegment>& buffer) {
  int32_t count = 0;
  WaveSegments(setup, kUniformWave, path.segments.data(), static_cast<int32_t>(path.segments.size()), path.closed,
               buffer.data(), count);
  return {buffer.begin(), buffer.begin() + count};
}

// Accuracy on every 97th path of the 1,000.
double WaveDeviation() {
  static const double deviation = [] {
    InstallHostTables();
    const std::vector<Path> paths = RowBlobs(1000);
    const ToolDragState drag = WaveDrag(BoundsOf(paths));
    const WaveSetup setup = SetUpWave(drag, kUniformWave, kWaveCycles, false);
    std::vector<sdk::PathSegment> buffer(kSegmentBufferSlots);
    double worst = 0;
    for (size_t i = 0; i < paths.size(); i += 97)
      worst = std::max(worst, Deviation(CurvesOf(WaveOurs(setup, paths[i], buffer), true),
                                        CurvesOf(paths[i].segments, true, [&](sdk::RealPoint p) { return ExactUniformWave(drag, p); })));
    return worst;
  }();
  return deviation;
}

double WaveLib2geomTolerance(double& deviation) {
  static double found = 0, foundDeviation = 0;
  if (found == 0) {
    const std::vector<Path> paths = RowBlobs(1000);
    const ToolDragState drag = WaveDrag(BoundsOf(paths));
    found = ClosestTolerance(
        paths, WaveDeviation(), [&](const Geom::PathVector& input, double t) { return UniformWaveLib2geom(input, drag, t); },
        [&](sdk::RealPoint p) { return ExactUniformWave(drag, p); }, foundDeviation);
  }
  deviation = foundDeviation;
  return found;
}

void BM_WaveKernel_Ours(benchmark::State& state) {
  InstallHostTables();
  const std::vector<Path> paths = RowBlobs(state.range(0));
  const ToolDragState drag = WaveDrag(BoundsOf(paths));
  const WaveSetup setup = SetUpWave(drag, kUniformWave, kWaveCycles, false);
  TimeKernel(state, paths, [&](const Path& path, sdk::PathSegment* buffer, int32_t& count) {
    WaveSegments(setup, kUniformWave, path.segments.data(), 30, true, buffer, count);
  });
  state.counters["deviation_pt"] = WaveDeviation();
}
BENCHMARK(BM_WaveKernel_Ours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WaveKernel_Lib2geom(benchmark::State& state) {
  const std::vector<Path> paths = RowBlobs(state.range(0));
  const ToolDragState drag = WaveDrag(BoundsOf(paths));
  double deviation = 0;
  const double tolerance = WaveLib2geomTolerance(deviation);
  TimeLib2geom(state, paths, [&](const Geom::PathVector& input) { return UniformWaveLib2geom(input, drag, tolerance); });
  state.counters["deviation_pt"] = deviation;
  state.counters["tolerance"] = tolerance;
}
BENCHMARK(BM_WaveKernel_Lib2geom)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The lens kernel: a 300 pt fish-eye (thickness 1) over the drawing's middle; every path is
// mapped, most of them lie outside the lens.
void BM_LensKernel_Ours(benchmark::State& state) {
  InstallHostTables();
  const std::vector<Path> paths = RowBlobs(state.range(0));
  LensAmounts amounts;
  amounts.thickness = 1;
  amounts.size = {300, 300};
  const LensSetup setup = SetUpLens(amounts);
  const ToolDragState drag = LensOver(BoundsOf(paths), 300);
  TimeKernel(state, paths, [&](const Path& path, sdk::PathSegment* buffer, int32_t& count) {
    LensSegments(drag, setup, path.segments.data(), 30, true, buffer, count);
  });
}
BENCHMARK(BM_LensKernel_Ours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One drag step of the tool `title` as the host sends it, in the middle of a drag over every path
// of the document (arguments: paths, style or lens type): the wave dragged up and down from the
// page's middle, the lens (300 pt) moved to and fro across the middle with the record's default lens (a 100 pt
// fish-eye of thickness 1).
template <class Record>
void DragStep(benchmark::State& state, const char* title, bool lens) {
  host::HostApp app{host::HostOptions{}};
  const sdk::ToolHandle tool = SelectToolOver(app, state, state.range(0), title);
  if (tool == nullptr) return;
  if constexpr (std::is_same_v<Record, LensToolParams>)
    ToolParamsAs<Record>()->lensType = static_cast<int16_t>(state.range(1));
  else
    ToolParamsAs<Record>()->style = static_cast<int16_t>(state.range(1));
  const sdk::RealRect b = app.document()->artboard();
  const sdk::RealPoint press{500, (b.top + b.bottom) / 2};
  // Back and forth between two places, so that every step does the same work however many run.
  TimeDragSteps(
      state, app, tool, press,
      [&](int step, sdk::RealPoint& cursor) {
        (lens ? cursor.h : cursor.v) = (lens ? press.h : press.v) + (step % 2 ? 30 : 10);
      },
      DocumentChanged(app));
  state.counters["paths"] = static_cast<double>(state.range(0));
  app.shutdown();
}

void BM_WaveDragStep_Host(benchmark::State& state) {
  DragStep<WaveToolParams>(state, "KALEIDON6: マルチウェーブ ツール", false);
}
BENCHMARK(BM_WaveDragStep_Host)
    ->ArgsProduct({{1000}, benchmark::CreateDenseRange(0, kWaveStyleCount - 1, 1)})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->ArgNames({"paths", "style"})
    ->Unit(benchmark::kMillisecond);

void BM_LensDragStep_Host(benchmark::State& state) { DragStep<LensToolParams>(state, "KALEIDON6: レンズ ツール", true); }
BENCHMARK(BM_LensDragStep_Host)
    ->ArgsProduct({{1000}, benchmark::CreateDenseRange(0, kLensTypeCount - 1, 1)})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->ArgNames({"paths", "lens"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
