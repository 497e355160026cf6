// The live 3D rotate tool at the sizes users meet: one drag step over a live 3D path object whose
// source holds 1,000 and 10,000 paths of 30 segments, as the host sends it: the angles turned and
// every path of the working set mapped again (arguments: paths, whether the annotator then draws
// the preview outline, the style: 0 rotation only, 8 the sphere). The press (the object's source
// read into the working set) and the release (the object rebuilt) happen once per run, outside
// the timing.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/tools/tool_bench_support.h"
#include "core/globals.h"
#include "core/pg_filters.h"
#include "filters/path3d_live_art.h"
#include "platform/host/app.h"
#include "platform/host/doc/document.h"
#include "platform/host/user_events.h"
#include "presets/records/path3d.h"

namespace kaleidon::bench {
namespace {

void BM_Rotate3DDragStep_Host(benchmark::State& state) {
  host::HostApp app{host::HostOptions{}};
  if (!StartOn(app, state, RowBlobsSvg(state.range(0), "blobs"))) return;
  gGlobals->initialised = 1;
  gGlobals->startupOverride = 1;
  _3DTFilterParams& record = *PGParamsAs<_3DTFilterParams>();
  const auto style = static_cast<int16_t>(state.range(2));
  Set3DPathDefaults(record, style);
  record.style = style;
  app.document()->selectAll();
  app.userAction([] { _3DTransMakeLiveArtFromSelection(); });
  app.document()->selectAll();

  const sdk::ToolHandle tool = app.tools().handleNamed("KALEIDON6: Live 3D回転 ツール");
  host::selectTool(app, tool);
  const sdk::RealRect b = app.document()->artboard();
  sdk::ToolMessage message;
  message.tool = tool;
  message.cursor = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  int64_t segments = 0;
  app.userAction([&] {
    app.send("AI Tool", "AI Mouse Down", message);
    int step = 0;
    for (auto _ : state) {
      message.time += 40;
      message.cursor.v += (++step % 2 ? 6 : -4);
      if (app.send("AI Tool", "AI Mouse Drag", message) != sdk::kNoError) state.SkipWithError("the drag failed");
      if (state.range(1) != 0) host::drawAnnotations(app);
    }
    segments = ResultSegmentCount(gGlobals->paths3D);
    app.send("AI Tool", "AI Mouse Up", message);
  });
  ReportOutput(state, segments);
  state.counters["paths"] = static_cast<double>(state.range(0));
  app.shutdown();
}
BENCHMARK(BM_Rotate3DDragStep_Host)
    ->ArgsProduct({{1000, 10000}, {0, 1}, {0, 8}})
    ->ArgNames({"paths", "outline", "style"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
