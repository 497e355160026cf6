// The perspective warp tool at the sizes users meet: one drag step over 1,000 paths of 30 segments
// in every style and over 10,000 and 100,000 in the first, through the simulated host (each step
// takes the previous one back, then reads, warps and writes every path), the warp kernel alone on
// the same paths, and beside it lib2geom's closest map: the cosine envelope without perspective
// (style 7) composed on s-power functions and brought back to Bezier paths at the tolerance whose
// result lies as close to the exact mapped curve as ours. The kernel benchmarks report that largest
// deviation.
#include <benchmark/benchmark.h>

#include <2geom/path.h>
#include <2geom/pathvector.h>
#include <2geom/piecewise.h>
#include <2geom/sbasis-math.h>
#include <2geom/sbasis-to-bezier.h>

#include <cmath>
#include <string>

#include "bench/tools/lib2geom_beside.h"
#include "bench/tools/tool_bench_support.h"
#include "geometry/warp_maps.h"
#include "presets/records/tools.h"
#include "tools/tool_ctrlr.h"

namespace kaleidon::bench {
namespace {

constexpr int kCosEdges = 7;
constexpr double kMargin = 0.05;

// The drag: from the right edge's middle upwards by a fifth of the height.
ToolDragState DragOver(const sdk::RealRect& b) {
  ToolDragState drag;
  drag.selectionBounds = b;
  drag.mouseDownPoint = {b.right, (b.top + b.bottom) / 2};
  drag.currentPoint = {b.right, drag.mouseDownPoint.v + (b.top - b.bottom) / 5};
  return drag;
}

// The style 7 map without perspective, exactly.
sdk::RealPoint ExactCosEdges(const ToolDragState& drag, sdk::RealPoint p) {
  const sdk::RealRect& b = drag.selectionBounds;
  const double k = 1 / (b.top - b.bottom), w = (b.right - b.left) * (1 + kMargin), mid = (b.top + b.bottom) / 2;
  const double dy = drag.currentPoint.v - drag.mouseDownPoint.v, u = std::min(std::fabs(p.h - b.left), w) / w;
  return {p.h, p.v + k * dy * (p.v - mid) * (1 - std::cos(M_PI * u))};
}

std::vector<sdk::PathSegment> WarpOurs(const WarpSetup& setup, const Path& path, std::vector<sdk::PathSegment>& buffer) {
  int32_t count = 0;
  WarpSegments(setup, kCosEdges, path.segments.data(), static_cast<int32_t>(path.segments.size()), path.closed,
               buffer.data(), count);
  return {buffer.begin(), buffer.begin() + count};
}

Geom::PathVector WarpLib2geom(const Geom::PathVector& paths, const ToolDragState& drag, double tolerance) {
  const sdk::RealRect& b = drag.selectionBounds;
  const double k = 1 / (b.top - b.bottom), w = (b.right - b.left) * (1 + kMargin), mid = (b.top + b.bottom) / 2;
  const double dy = drag.currentPoint.v - drag.mouseDownPoint.v;
  const Geom::D2<Geom::Piecewise<Geom::SBasis>> xy = Geom::make_cuts_independent(Geom::paths_to_pw(paths));
  const Geom::Piecewise<Geom::SBasis> phase = (xy[Geom::X] - b.left) * (M_PI / w);
  const Geom::Piecewise<Geom::SBasis> profile = -Geom::cos(phase, tolerance, 3) + 1.0;
  const Geom::Piecewise<Geom::SBasis> y = xy[Geom::Y] + (xy[Geom::Y] - mid) * profile * (k * dy);
  return Geom::path_from_piecewise(Geom::sectionize(Geom::D2<Geom::Piecewise<Geom::SBasis>>(xy[Geom::X], y)),
                                   tolerance);
}

// Accuracy on every 97th path of the 1,000.
double OursDeviation() {
  static const double deviation = [] {
    InstallHostTables();
    const std::vector<Path> paths = RowBlobs(1000);
    const ToolDragState drag = DragOver(BoundsOf(paths));
    const WarpSetup setup = SetUpWarp(drag, kCosEdges, kMargin, false, false);
    std::vector<sdk::PathSegment> buffer(kSegmentBufferSlots);
    double worst = 0;
    for (size_t i = 0; i < paths.size(); i += 97)
      worst = std::max(worst, Deviation(CurvesOf(WarpOurs(setup, paths[i], buffer), true),
                                        CurvesOf(paths[i].segments, true, [&](sdk::RealPoint p) { return ExactCosEdges(drag, p); })));
    return worst;
  }();
  return deviation;
}

double Lib2geomTolerance(double& deviation) {
  static double found = 0, foundDeviation = 0;
  if (found == 0) {
    const std::vector<Path> paths = RowBlobs(1000);
    const ToolDragState drag = DragOver(BoundsOf(paths));
    found = ClosestTolerance(
        paths, OursDeviation(), [&](const Geom::PathVector& input, double t) { return WarpLib2geom(input, drag, t); },
        [&](sdk::RealPoint p) { return ExactCosEdges(drag, p); }, foundDeviation);
  }
  deviation = foundDeviation;
  return found;
}

void BM_WarpKernel_Ours(benchmark::State& state) {
  InstallHostTables();
  const std::vector<Path> paths = RowBlobs(state.range(0));
  const ToolDragState drag = DragOver(BoundsOf(paths));
  const WarpSetup setup = SetUpWarp(drag, kCosEdges, kMargin, false, false);
  TimeKernel(state, paths, [&](const Path& path, sdk::PathSegment* buffer, int32_t& count) {
    WarpSegments(setup, kCosEdges, path.segments.data(), 30, true, buffer, count);
  });
  state.counters["deviation_pt"] = OursDeviation();
}
BENCHMARK(BM_WarpKernel_Ours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WarpKernel_Lib2geom(benchmark::State& state) {
  const std::vector<Path> paths = RowBlobs(state.range(0));
  const ToolDragState drag = DragOver(BoundsOf(paths));
  double deviation = 0;
  const double tolerance = Lib2geomTolerance(deviation);
  TimeLib2geom(state, paths, [&](const Geom::PathVector& input) { return WarpLib2geom(input, drag, tolerance); });
  state.counters["deviation_pt"] = deviation;
  state.counters["tolerance"] = tolerance;
}
BENCHMARK(BM_WarpKernel_Lib2geom)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One drag step as the host sends it, in the middle of a drag over every path of the document, in
// each style (arguments: paths, style) from the right edge's middle, upwards; the styles that bend
// from the top line take downward drags, the others leave the paths alone on them.
void BM_WarpDragStep_Host(benchmark::State& state) {
  host::HostApp app{host::HostOptions{}};
  const sdk::ToolHandle tool = SelectToolOver(app, state, state.range(0), "KALEIDON6: 遠近法ワープ ツール");
  if (tool == nullptr) return;
  const auto style = static_cast<int16_t>(state.range(1));
  ToolParamsAs<WarpToolParams>()->style = style;
  const bool fromTop = style == 2 || style == 5 || style == 9 || style == 12 || style == 17 || style == 20;
  const sdk::RealRect b = app.document()->artboard();
  TimeDragSteps(
      state, app, tool, {1000, (b.top + b.bottom) / 2},
      [&](int step, sdk::RealPoint& cursor) { cursor.v += (fromTop ? -1 : 1) * (step % 2 ? 30 : -10); },
      DocumentChanged(app));
  state.counters["paths"] = static_cast<double>(state.range(0));
  app.shutdown();
}
BENCHMARK(BM_WarpDragStep_Host)
    ->ArgsProduct({{1000}, benchmark::CreateDenseRange(0, kWarpStyleCount - 1, 1)})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->ArgNames({"paths", "style"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
