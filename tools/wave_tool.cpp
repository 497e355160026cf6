/*
 * Runs the multi-wave tool's drag. The press reuses the perspective warp's gathering of targets
 * and bounds. Each drag step reads Alt for the orientation, sets the cursor and bends the selected
 * paths through WavePath. The release builds the trace positions and deforms copies along them.
 * Every entry point fetches the record afresh, and gLastVertical keeps the orientation of the last
 * applied step so that the release traces and deforms the copies the same way.
 */
#include "tools/wave_tool.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/art_access.h"
#include "core/globals.h"
#include "geometry/wave_maps.h"
#include "suites/host_suites.h"
#include "tools/tool_dispatch.h"
#include "tools/trace.h"
#include "tools/warp_tool.h"
#include "tools/deform_tool_view.h"

namespace kaleidon {

// Indexed by trace mode number, so the order must match kWaveTraceOneCycle and the step modes
// (mode - 1) that the release uses.
const char* const kWaveTraceModeTexts[kWaveTraceModeCount] = {
    "ドラッグにしたがって", "１サイクルを", "片道を等速で", "片道を加速して",
    "片道を減速して",       "往復を等速で", "往復を加速して", "往復を減速して",
};

namespace {

constexpr char kWaveRecordName[] = "WaveToolParams";
constexpr char kWavePresetFile[] = "KALEIDON4_PST_WaveTool.txt";

// One cursor id per style; WaveCursorId adds 1 for the vertical variant.
constexpr int16_t kWaveCursorTable[kWaveStyleCount] = {17010, 17020, 17030, 17040, 17050};

constexpr double kMinCycles = 0.1;
constexpr double kMaxCycles = 4000;

// The orientation of the last applied step, which the release traces in.
bool gLastVertical = false;

// May be null; every entry point below checks for null before using it.
WaveToolParams* Record() { return ToolParamsAs<WaveToolParams>(); }

// The option view (dialog 649).
constexpr int32_t kStyleButtons[kWaveStyleCount] = {1315, 1316, 1317, 1318, 1319};
// Each field pairs an edit with its label; the two edits are the same ids as intervalEdit and
// stepsEdit below.
constexpr NumberField kNumbers[] = {{.edit = 1323, .label = 1328}, {.edit = 1324, .label = 1329}};
const DeformToolTable kWaveView{
    .dialogId = 649,
    .rows = WaveToolParamKeys(),
    .styleButtons = kStyleButtons,
    .styleBitmap = [](int32_t style) { return 626 + style; },
    .numbers = kNumbers,
    .traceModes = kWaveTraceModeTexts,
    .traceBox = 1320,
    .traceModeList = 1321,
    .intervalEdit = 1323,
    .stepsEdit = 1324,
};

// A non-finite interval falls back to 10; any other value is held to 1..4000, so 0.5 becomes 1.
double TraceInterval(const WaveToolParams& record) {
  return std::isfinite(record.traceInterval) ? std::clamp(record.traceInterval, 1.0, 4000.0) : 10.0;
}

sdk::ErrorCode WavePath(sdk::ArtHandle path, const WaveToolParams& record, bool vertical) {
  // Picks the map for the orientation and passes it the shared drag state, the style and the
  // clamped cycles.
  return (vertical ? WavePathVertical : WavePathHorizontal)(gGlobals->dragState, path, record.style,
                                                            WaveCycles(record));
}

// The "one cycle" entries: the current point, then steps + 1 positions each a step of P / (steps
// + 1) further along the wave, so that the last one is a whole period past the drag.
sdk::ErrorCode MakeOneCyclePositions(const WaveToolParams& record, int32_t steps, RealPoint current, bool vertical) {
  FreeTrace();
  const sdk::RealRect& box = gGlobals->dragState.selectionBounds;
  const double extent = vertical ? box.top - box.bottom : box.right - box.left;
  const double cycles = WaveCycles(record);
  const bool curl = record.style == kWaveCurlStyle;
  // Curl divides the extent by pi times the cycles: an extent of 200 with 2 cycles gives a period
  // of about 31.8, against 100 for the other styles.
  const double period = curl ? extent / (std::numbers::pi * cycles) : extent / cycles;
  // With a period of 100 and steps of 3, each step is 25, so starting from h = 50 the entries are
  // 50, 75, 100, 125 and 150.
  const double step = period / (steps + 1);
  double along = vertical ? current.v : current.h;
  const double threshold = curl ? extent / 2 + along + period : (vertical ? box.bottom : box.right) + along;
  if (const sdk::ErrorCode error = AddTraceEntry(current)) return error;
  // After the first entry the loop runs steps + 1 times, and the first failed add returns its
  // error at once.
  for (int32_t j = 1; j < steps + 2; ++j) {
    // A position at or past the threshold is moved back one period before it is stepped again.
    if (along >= threshold) along -= period;
    along += step;
    if (const sdk::ErrorCode error = AddTraceEntry(vertical ? RealPoint{current.h, along} : RealPoint{along, current.v}))
      return error;
  }
  return sdk::kNoError;
}

}  // namespace

int16_t WaveCursorId(int16_t style, bool vertical) {
  // Style 2 vertical gives 17031; style 9 horizontal falls back to style 0 and gives 17010.
  const int16_t id = kWaveCursorTable[style >= 0 && style < kWaveStyleCount ? style : 0];
  return static_cast<int16_t>(id + (vertical ? 1 : 0));
}

double WaveCycles(const WaveToolParams& record) {
  // Non-finite cycles fall back to 1; any other value is held to 0.1..4000.
  return std::isfinite(record.cycles) ? std::clamp(record.cycles, kMinCycles, kMaxCycles) : 1.0;
}

KALEIDON4PanelCtrlr* CreateWaveToolCtrlr() {
  auto* controller = new WaveToolCtrlr();
  // If binding the record or building the view throws, the controller is deleted and the exception
  // passed on, so the caller gets either a whole controller or the exception.
  try {
    BindToolRecord<WaveToolParams>(*controller, kWaveRecordName, kWavePresetFile,
                                   SetDefaultWaveToolParams);
    controller->view = DeformToolView::Make(ToolPanelWindow(), controller, kWaveView);
    controller->AttachView();
  } catch (...) {
    delete controller;
    throw;
  }
  return controller;
}

sdk::ErrorCode WaveToolMouseDown(sdk::ToolMessage& message) {
  // The same targets and bounds as the perspective warp.
  return WarpToolMouseDown(message);
}

sdk::ErrorCode WaveToolMouseDrag(sdk::ToolMessage& message) {
  const WaveToolParams* record = Record();
  // Without a record, or when BeginDragStep declines, the step is skipped and no error is
  // returned.
  if (record == nullptr || !BeginDragStep()) return sdk::kNoError;
  ToolDragState& drag = gGlobals->dragState;
  const bool vertical = (message.modifiers & sdk::kModifierAlt) != 0;
  const RealPoint current = AxisDragPoint(message, vertical);
  drag.currentPoint = current;
  drag.cursorId = WaveCursorId(record->style, vertical);
  // The cursor is set before the throttle check, so a change of Alt shows even on skipped steps.
  sUser->setCursor(drag.cursorId, gGlobals->cursorManager);
  if (IsDragStepThrottled(drag, message.time)) return sdk::kNoError;

  if (record->traceOn != 0 && record->traceMode == kTraceFollowDrag) {
    // For the curl style, the press point is added before the first sample of a follow-drag trace.
    if (record->style == kWaveCurlStyle && gTrace.count == 0)
      if (const sdk::ErrorCode error = AddTraceEntry(drag.mouseDownPoint)) return error;
    if (const sdk::ErrorCode error = SampleTrace(current, TraceInterval(*record))) return error;
  }
  if (const sdk::ErrorCode error =
          DeformDragPaths([&](sdk::ArtHandle path) { return WavePath(path, *record, vertical); }))
    return error;
  // Set only after the paths were bent without error, so the release uses the orientation that was
  // actually applied.
  gLastVertical = vertical;
  return sdk::kNoError;
}

sdk::ErrorCode WaveToolMouseUp(sdk::ToolMessage& message) {
  const WaveToolParams* record = Record();
  return ReleaseAxisDrag(message, record != nullptr, record != nullptr && record->traceOn != 0, [&](RealPoint current) {
    const ToolDragState& drag = gGlobals->dragState;
    sdk::ErrorCode result = sdk::kNoError;
    // Clamped so that a damaged record still selects one of the eight modes.
    const int16_t mode = std::clamp<int16_t>(record->traceMode, 0, kWaveTraceModeCount - 1);
    const int32_t steps = TraceStepCount(record->traceSteps);
    const bool curl = record->style == kWaveCurlStyle;
    if (mode == kTraceFollowDrag) {
      // In follow-drag mode the release point is added only if the drag already sampled something.
      if (gTrace.count > 0) result = AddTraceEntry(current);
    } else if (mode == kWaveTraceOneCycle) {
      result = MakeOneCyclePositions(*record, steps, current, gLastVertical);
    } else {
      // Modes 2..7 become step modes 1..6, running from the press point to the release point.
      result = MakeStepPositions(static_cast<int16_t>(mode - 1), steps, drag.mouseDownPoint, current, gLastVertical);
    }
    if (result == sdk::kNoError) {
      const bool oneCycle = mode == kWaveTraceOneCycle;
      // The first field is 0 for curl unless tracing one cycle. The second is set only for
      // round-trip step modes. The third is set for curl or one cycle, and the fourth follows Ctrl
      // at release.
      const TraceCopies plan{curl && !oneCycle ? 0 : 1, !oneCycle && IsRoundTrip(static_cast<int16_t>(mode - 1)),
                             curl || oneCycle, (message.modifiers & sdk::kModifierCtrl) != 0};
      result = CopyAlongTrace(plan, [](sdk::ArtHandle copy) { return WaveToolApplyToArt(copy, gLastVertical); });
    }
    return result;
  });
}

sdk::ErrorCode WaveToolApplyToArt(sdk::ArtHandle art, bool vertical) {
  const WaveToolParams* record = Record();
  if (record == nullptr) return sdk::kNoError;
  // Without a record nothing is bent and no error is returned.
  return DeformSelectedPaths(art, [&](sdk::ArtHandle path) { return WavePath(path, *record, vertical); });
}

}  // namespace kaleidon
