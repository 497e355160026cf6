// The brush tools at the sizes users meet: one drag step of the craft, broom and rough tools over
// 1,000 and 10,000 paths of 30 segments through the simulated host (each step takes the previous
// one back, then reads, deforms and writes every path), with the work area spanning the whole
// drawing so that every path is worked on; and the craft kernel alone on the same paths.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/tools/tool_bench_support.h"
#include "core/globals.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/user_events.h"
#include "presets/records/tools.h"
#include "tools/brush_kernels.h"
#include "tools/tool_ctrlr.h"

namespace kaleidon::bench {
namespace {

// The tool's record slot and the radius field the benchmark widens.
struct BrushTool {
  const char* title;
  int slot;
};

void SetRadius(const BrushTool& tool, double radius) {
  if (tool.slot == kToolParamSlotOf<CraftToolParams>) ToolParamsAs<CraftToolParams>()->areaRadius = radius;
  if (tool.slot == kToolParamSlotOf<RoughToolParams>) ToolParamsAs<RoughToolParams>()->areaRadius = radius;
  if (tool.slot == kToolParamSlotOf<BroomToolParams>) ToolParamsAs<BroomToolParams>()->areaRadius = radius;
}

// One drag step as the host sends it, in the middle of a drag over every path of the document.
void DragStep(benchmark::State& state, const BrushTool& tool) {
  host::HostApp app{host::HostOptions{}};
  if (!StartOn(app, state, RowBlobsSvg(state.range(0)))) return;
  gGlobals->initialised = 1;
  gGlobals->startupOverride = 1;
  const sdk::ToolHandle handle = app.tools().handleNamed(tool.title);
  host::selectTool(app, handle);
  const sdk::RealRect b = app.document()->artboard();
  SetRadius(tool, std::min(16383.0, std::hypot(b.right - b.left, b.top - b.bottom)));
  app.document()->selectAll();
  sdk::ToolMessage message;
  message.tool = handle;
  message.cursor = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  app.userAction([&] {
    app.send("AI Tool", "AI Mouse Down", message);
    int step = 0;
    for (auto _ : state) {
      message.time += 40;
      message.cursor.h += (++step % 2 ? 6 : -2);
      message.cursor.v += (step % 2 ? 4 : -1);
      if (app.send("AI Tool", "AI Mouse Drag", message) != sdk::kNoError) state.SkipWithError("the drag failed");
    }
    app.send("AI Tool", "AI Mouse Up", message);
  });
  state.counters["paths"] = static_cast<double>(state.range(0));
  app.shutdown();
}

void BM_CraftDragStep_Host(benchmark::State& state) { DragStep(state, {"KALEIDON6: クラフト ツール", 3}); }
void BM_BroomDragStep_Host(benchmark::State& state) { DragStep(state, {"KALEIDON6: ほうき ツール", 5}); }
void BM_RoughDragStep_Host(benchmark::State& state) { DragStep(state, {"KALEIDON6: ラフ ツール", 4}); }
BENCHMARK(BM_CraftDragStep_Host)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BroomDragStep_Host)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoughDragStep_Host)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The craft kernel alone: every path moved by the falloff of an area spanning the drawing.
void BM_CraftKernel(benchmark::State& state) {
  InstallHostTables();
  const std::vector<Path> paths = RowBlobs(state.range(0));
  ToolDragState drag;
  drag.mouseDownPoint = drag.toolCentre = drag.previousPoint = {500, 20 + state.range(0) / 80 * 40.0};
  drag.currentPoint = {drag.mouseDownPoint.h + 30, drag.mouseDownPoint.v + 20};
  TimeKernel(state, paths, [&](const Path& path, sdk::PathSegment* buffer, int32_t& count) {
    CraftSegments(drag, kBrushMove, 2, 16383, path.segments.data(), 30, true, buffer, count);
  });
}
BENCHMARK(BM_CraftKernel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
