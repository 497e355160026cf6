// The brush tools at the sizes users meet: one drag step of the craft, broom and rough tools over
// 1,000 paths of 30 segments in every mode and over 10,000 and 100,000 in the first, through the
// simulated host (each step takes the previous one back, then reads, deforms and writes every path),
// with the work area spanning the whole drawing so that every path is worked on; and the craft and
// rough kernels alone on the same paths.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "bench/tools/tool_bench_support.h"
#include "platform/host/suites/random.h"
#include "presets/records/tools.h"
#include "tools/brush_kernels.h"
#include "tools/rough_tool.h"
#include "tools/tool_ctrlr.h"

namespace kaleidon::bench {
namespace {

// One drag step as the host sends it, in the middle of a drag over every path of the document, in
// each mode (arguments: paths, the record's mode or line mode) with the area widened to the drawing.
template <class Record>
void DragStep(benchmark::State& state, const char* title, sdk::RealPoint reach) {
  host::HostApp app{host::HostOptions{}};
  const sdk::ToolHandle tool = SelectToolOver(app, state, state.range(0), title);
  if (tool == nullptr) return;
  const sdk::RealRect b = app.document()->artboard();
  Record& record = *ToolParamsAs<Record>();
  record.areaRadius = std::min(16383.0, std::hypot(b.right - b.left, b.top - b.bottom));
  if constexpr (std::is_same_v<Record, RoughToolParams>)
    record.lineMode = static_cast<int16_t>(state.range(1));
  else
    record.mode = static_cast<int16_t>(state.range(1));
  // The first step goes `reach` from the press, the others to either side of that point by turns,
  // so that every step does the same work however many the benchmark times: the rough tool's size
  // and amount, and the others' vectors, scale and angle, sum the steps' moves.
  const sdk::RealPoint press{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  TimeDragSteps(
      state, app, tool, press,
      [&](int step, sdk::RealPoint& cursor) {
        const double side = step == 1 ? 0 : step % 2 ? 1 : -1;
        cursor = {press.h + reach.h + 6 * side, press.v + reach.v - 4 * side};
      },
      DocumentChanged(app));
  state.counters["paths"] = static_cast<double>(state.range(0));
  app.shutdown();
}

// Where the drag goes: for the rough tool a size at which every curve of the blobs is split once.
constexpr sdk::RealPoint kReach{30, 20};
constexpr sdk::RealPoint kRoughReach{400, 40};
void BM_CraftDragStep_Host(benchmark::State& state) { DragStep<CraftToolParams>(state, "KALEIDON6: クラフト ツール", kReach); }
void BM_BroomDragStep_Host(benchmark::State& state) { DragStep<BroomToolParams>(state, "KALEIDON6: ほうき ツール", kReach); }
void BM_RoughDragStep_Host(benchmark::State& state) { DragStep<RoughToolParams>(state, "KALEIDON6: ラフ ツール", kRoughReach); }
BENCHMARK(BM_CraftDragStep_Host)
    ->ArgsProduct({{1000}, {0, 1, 2, 3}})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->ArgNames({"paths", "mode"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BroomDragStep_Host)
    ->ArgsProduct({{1000}, {0, 1, 2, 3}})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->ArgNames({"paths", "mode"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoughDragStep_Host)
    ->ArgsProduct({{1000}, {0, 1}})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->ArgNames({"paths", "line"})
    ->Unit(benchmark::kMillisecond);

// The craft kernel alone in each mode over 1,000 paths and in the first over 10,000 (arguments:
// paths, mode): every path moved, scaled or turned by the falloff of an area spanning the drawing,
// with the amounts of a drag like the host's above.
void BM_CraftKernel(benchmark::State& state) {
  InstallHostTables();
  const std::vector<Path> paths = RowBlobs(state.range(0));
  ToolDragState drag;
  drag.mouseDownPoint = drag.toolCentre = drag.previousPoint = {500, 20 + state.range(0) / 80 * 40.0};
  drag.currentPoint = {drag.mouseDownPoint.h + 30, drag.mouseDownPoint.v + 20};
  drag.scaleAccumulator = 0.2;
  drag.angleAccumulator = 0.2;
  const auto mode = static_cast<int16_t>(state.range(1));
  TimeKernel(state, paths, [&](const Path& path, sdk::PathSegment* buffer, int32_t& count) {
    CraftSegments(drag, mode, 2, 16383, path.segments.data(), 30, true, buffer, count);
  });
}
BENCHMARK(BM_CraftKernel)
    ->ArgsProduct({{1000}, {kBrushMove, kBrushSweep, kBrushScale, kBrushRotate}})
    ->Args({10000, kBrushMove})
    ->ArgNames({"paths", "mode"})
    ->Unit(benchmark::kMillisecond);

// The rough kernel alone over 1,000 paths in each line mode and over 10,000 in the first
// (arguments: paths, line mode): every curve split once and every anchor pushed, with the size and
// amount of the first step of the host's drag above.
void BM_RoughKernel(benchmark::State& state) {
  InstallHostTables();
  sRandom = &host::randomSuiteTable();
  const std::vector<Path> paths = RowBlobs(state.range(0));
  const RealPoint press{500, 20 + state.range(0) / 80 * 40.0};
  const RoughParams rough{press, kRoughReach.h * 0.1, kRoughReach.v * 0.5};
  const auto lineMode = static_cast<int16_t>(state.range(1));
  sRandom->setRandomSeed(7);
  TimeKernel(state, paths, [&](const Path& path, sdk::PathSegment* buffer, int32_t& count) {
    RoughSegments(rough, lineMode, press, 16383, path.segments.data(), 30, true, buffer, count);
  });
}
BENCHMARK(BM_RoughKernel)
    ->ArgsProduct({{1000}, {0, 1}})
    ->Args({10000, 0})
    ->ArgNames({"paths", "line"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
