// The live 3D rotate tool at the sizes users meet: one drag step over a live 3D path object whose
// source holds 1,000 paths of 30 segments in every style and 10,000 and 100,000 in the rotation and
// the sphere, each with and without the preview outline, as the host sends it: the angles turned
// and every path of the working set mapped again (arguments: paths, whether the annotator then
// draws the preview outline, the style). The press (the object's source read into the working set)
// and the release (the object rebuilt) happen once per run, outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/tools/tool_bench_support.h"
#include "core/pg_filters.h"
#include "filters/path3d_live_art.h"
#include "presets/records/path3d.h"

namespace kaleidon::bench {
namespace {

// Whether the annotator's last drawing holds curves: the outline was drawn.
bool DrewCurves(host::HostApp& app) {
  const host::AnnotationDrawing* drawing = app.annotators().lastDrawing();
  if (drawing == nullptr) return false;
  return std::any_of(drawing->calls().begin(), drawing->calls().end(), [](const host::AnnotationDrawing::Call& call) {
    return call.kind == host::AnnotationDrawing::Kind::kBezier;
  });
}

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
  const bool outline = state.range(1) != 0;
  TimeDragSteps(
      state, app, tool, {(b.left + b.right) / 2, (b.top + b.bottom) / 2},
      [&](int step, sdk::RealPoint& cursor) {
        // The outline is drawn after each step; the move before the next one. Twelve steps down
        // and twelve back turn the art about x from 0 to -180 degrees and back: every run of steps
        // averages the same angles, however many the timing takes.
        if (outline && step > 1) host::drawAnnotations(app);
        cursor.v += (step - 1) % 24 < 12 ? 30 : -30;
      },
      [&](const PathsDigest&) -> int64_t {
        const PathsInfo3D& preview = gGlobals->paths3D;
        // The outline of the last step, drawn here as after every step before it.
        if (outline && (host::drawAnnotations(app) != sdk::kNoError || !DrewCurves(app))) return -1;
        return AnyPathTransformed(preview) ? ResultSegmentCount(preview) : -1;
      });
  state.counters["paths"] = static_cast<double>(state.range(0));
  app.shutdown();
}
BENCHMARK(BM_Rotate3DDragStep_Host)
    ->ArgsProduct({{1000}, {0, 1}, benchmark::CreateDenseRange(0, k3DStyleCount - 1, 1)})
    ->ArgsProduct({{10000, 100000}, {0, 1}, {0, 8}})
    ->ArgNames({"paths", "outline", "style"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kaleidon::bench
