/*
 * The warp tool: the option panel's table, the cursor per style, and the three mouse phases over
 * the shared drag state. Mouse down collects the targets and the bounds of the selected paths.
 * Each drag step takes back the previous one, bends every target along the horizontal axis, or the
 * vertical one with Alt, and may sample the trace. The release may turn the trace into deformed
 * copies. The orientation of the last applied step is kept in gLastVertical, and the release and
 * the trace copies use it instead of the modifiers at release.
 */
#include "tools/warp_tool.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/art_access.h"
#include "core/globals.h"
#include "geometry/warp_maps.h"
#include "suites/host_suites.h"
#include "tools/tool_dispatch.h"
#include "tools/trace.h"
#include "tools/deform_tool_view.h"

namespace kaleidon {
namespace {

constexpr char kWarpRecordName[] = "WarpToolParams";
constexpr char kWarpPresetFile[] = "KALEIDON4_PST_WarpTool.txt";

// One base cursor per style; WarpCursorId adds 1 for the vertical variant.
constexpr int16_t kWarpCursorTable[kWarpStyleCount] = {16100, 16110, 16120, 16200, 16210, 16220, 16500, 16300,
                                                        16310, 16320, 16400, 16410, 16420, 16600, 16700, 16800,
                                                        16810, 16820, 16900, 16910, 16920, 17000};

// The styles whose copies replace the selected art: the shift of the arc and the skew.
bool ReplacesSelection(int16_t style) { return style == 6 || style == 14; }

// The orientation of the last applied step, which the release traces in.
bool gLastVertical = false;

// It can be null; every caller checks before reading it.
WarpToolParams* Record() { return ToolParamsAs<WarpToolParams>(); }

// The option view (dialog 101): styles 0..17 are buttons 1282 + style, 18..21 buttons 1230 + style - 18;
// the perspective box is usable unless the style has no perspective step.
constexpr int32_t kStyleButtons[kWarpStyleCount] = {1282, 1283, 1284, 1285, 1286, 1287, 1288, 1289, 1290, 1291, 1292,
                                                    1293, 1294, 1295, 1296, 1297, 1298, 1299, 1230, 1231, 1232, 1233};
constexpr NumberField kNumbers[] = {{.edit = 1308, .label = 1313}, {.edit = 1309, .label = 1314}};
const DeformToolTable kWarpView{
    .dialogId = 101,
    .rows = WarpToolParamKeys(),
    .styleButtons = kStyleButtons,
    .styleBitmap = [](int32_t style) { return style == 0 ? 602 : 604 + style; },
    .numbers = kNumbers,
    .traceModes = kTraceModeTexts,
    .traceBox = 1305,
    .traceModeList = 1306,
    .intervalEdit = 1308,
    .stepsEdit = 1309,
    .styleBoundBox = 1304,
    .boxUsable = [](int32_t style) { return style != 13 && style != 21; },
};

// A damaged record may hold anything: the values the drivers get stay in the panel's ranges.
double MarginRatio(const WarpToolParams& record) {
  // A NaN or infinite ratio becomes 0.05, and finite values are clamped, so 55 becomes 40 and -1
  // becomes 0.
  return std::isfinite(record.marginRatio) ? std::clamp(record.marginRatio, 0.0, 40.0) : 0.05;
}
double TraceInterval(const WarpToolParams& record) {
  // For example, 0.5 becomes 1 and NaN becomes 10; this is the distance SampleTrace needs before
  // it takes a new sample.
  return std::isfinite(record.traceInterval) ? std::clamp(record.traceInterval, 1.0, 4000.0) : 10.0;
}

sdk::ErrorCode WarpPath(sdk::ArtHandle path, const WarpToolParams& record, bool vertical) {
  return (vertical ? WarpPathVertical : WarpPathHorizontal)(gGlobals->dragState, path, record.style,
                                                            MarginRatio(record), record.perspective);
}

}  // namespace

int16_t WarpCursorId(int16_t style, bool vertical) {
  // A style outside 0..kWarpStyleCount-1 falls back to entry 0, so the table is never read out of
  // range.
  const int16_t id = kWarpCursorTable[style >= 0 && style < kWarpStyleCount ? style : 0];
  return static_cast<int16_t>(id + (vertical ? 1 : 0));
}

// If binding or building the view throws, the controller is deleted and the exception passes on;
// otherwise the caller owns it.
KALEIDON4PanelCtrlr* CreateWarpToolCtrlr() {
  auto* controller = new WarpToolCtrlr();
  try {
    BindToolRecord<WarpToolParams>(*controller, kWarpRecordName, kWarpPresetFile,
                                   SetDefaultWarpToolParams);
    controller->view = DeformToolView::Make(ToolPanelWindow(), controller, kWarpView);
    controller->AttachView();
  } catch (...) {
    delete controller;
    throw;
  }
  return controller;
}

// Entry 0 of the list is the container, so the union starts at 1 and covers plain paths only. Top
// is the larger y, so merging takes the max of top and the min of bottom. With no measurable path
// the bounds are an empty rect.
sdk::ErrorCode WarpToolMouseDown(sdk::ToolMessage&) {
  if (const sdk::ErrorCode error = CollectDragTargets()) return error;
  ToolDragState& drag = gGlobals->dragState;
  sdk::RealRect bounds;
  bool any = false;
  for (int32_t i = 1; i < drag.selectedArtCount; ++i) {
    const sdk::ArtHandle art = drag.selectedArt[i];
    if (ArtTypeOf(art) != sdk::kArtPath) continue;
    sdk::RealRect box;
    // A path without extent (no segments) adds nothing.
    if (sArt->getArtTransformBounds(art, nullptr, sdk::kBoundsWithoutStroke, &box) != sdk::kNoError) continue;
    if (!any) {
      bounds = box;
      any = true;
    } else {
      bounds = {std::min(bounds.left, box.left), std::max(bounds.top, box.top), std::max(bounds.right, box.right),
                std::min(bounds.bottom, box.bottom)};
    }
  }
  drag.selectionBounds = any ? bounds : sdk::RealRect{};
  return sdk::kNoError;
}

sdk::ErrorCode WarpToolMouseDrag(sdk::ToolMessage& message) {
  const WarpToolParams* record = Record();
  // BeginDragStep already took back the previous step, so a step that ends here leaves the art
  // undeformed.
  if (record == nullptr || !BeginDragStep()) return sdk::kNoError;
  ToolDragState& drag = gGlobals->dragState;
  const bool vertical = (message.modifiers & sdk::kModifierAlt) != 0;
  const RealPoint current = AxisDragPoint(message, vertical);
  drag.currentPoint = current;
  drag.cursorId = WarpCursorId(record->style, vertical);
  sUser->setCursor(drag.cursorId, gGlobals->cursorManager);
  // The point and the cursor are updated before the throttle check, so the release and the cursor
  // follow the mouse even when no deform is done.
  if (IsDragStepThrottled(drag, message.time)) return sdk::kNoError;

  if (record->traceOn != 0 && record->traceMode == kTraceFollowDrag) {
    // Replacing styles copy from entry 0, so their first entry is the press point; the other
    // styles start copying at entry 1.
    if (ReplacesSelection(record->style) && gTrace.count == 0)
      if (const sdk::ErrorCode error = AddTraceEntry(drag.mouseDownPoint)) return error;
    if (const sdk::ErrorCode error = SampleTrace(current, TraceInterval(*record))) return error;
  }
  if (const sdk::ErrorCode error =
          DeformDragPaths([&](sdk::ArtHandle path) { return WarpPath(path, *record, vertical); }))
    return error;
  // This is set only after a successful deform, so the release traces in the orientation that was
  // actually applied.
  gLastVertical = vertical;
  return sdk::kNoError;
}

sdk::ErrorCode WarpToolMouseUp(sdk::ToolMessage& message) {
  const WarpToolParams* record = Record();
  return ReleaseAxisDrag(message, record != nullptr, record != nullptr && record->traceOn != 0, [&](RealPoint current) {
    const ToolDragState& drag = gGlobals->dragState;
    sdk::ErrorCode result = sdk::kNoError;
    if (record->traceMode == kTraceFollowDrag) {
      // The release point is added only to a trace that already has samples; an empty trace makes
      // no copies and, with n = 0, removes no bases.
      if (gTrace.count > 0) result = AddTraceEntry(current);
    } else {
      // For example, 4 steps give 5 positions, from the press to the release along the moving
      // axis.
      result = MakeStepPositions(record->traceMode, TraceStepCount(record->traceSteps), drag.mouseDownPoint,
                                 current, gLastVertical);
    }
    if (result == sdk::kNoError) {
      const bool replace = ReplacesSelection(record->style);
      // Step positions start at the press, where the copy equals the art, so non-replacing plans
      // skip entry 0. Ctrl at release puts each entry's copies on a new layer.
      const TraceCopies plan{replace ? 0 : 1, IsRoundTrip(record->traceMode), replace,
                             (message.modifiers & sdk::kModifierCtrl) != 0};
      result = CopyAlongTrace(plan, [](sdk::ArtHandle copy) { return WarpToolApplyToArt(copy, gLastVertical); });
    }
    return result;
  });
}

// This deforms only the selected paths under the copy with the current record.
sdk::ErrorCode WarpToolApplyToArt(sdk::ArtHandle art, bool vertical) {
  const WarpToolParams* record = Record();
  if (record == nullptr) return sdk::kNoError;
  return DeformSelectedPaths(art, [&](sdk::ArtHandle path) { return WarpPath(path, *record, vertical); });
}

}  // namespace kaleidon
