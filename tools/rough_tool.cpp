/*
 * Runs the rough tool's press, drag and release through the shared brush routines with the rough
 * traits. Each drag step turns mouse movement into the drag state's rough size and amount, reseeds
 * the host random sequence with the drag's counter and roughens every selected path within reach.
 * RoughDeformPath reads one path and has RoughSegments subdivide and displace it into the drag's
 * segment buffer. It writes the path back only when the result differs. The release replays the
 * same roughening on each trace copy through RoughToolApplyToArt, then puts the drag's amount
 * back.
 */
#include "tools/rough_tool.h"

#include <cmath>

#include "core/art_access.h"
#include "core/globals.h"
#include "platform/win/machine.h"
#include "suites/host_suites.h"
#include "tools/rough_tool_view_controller.h"
#include "tools/tool_dispatch.h"
#include "tools/trace.h"

namespace kaleidon {
namespace {

constexpr char kRoughRecordName[] = "RoughToolParams";
constexpr char kRoughPresetFile[] = "KALEIDON4_PST_RoughTool.txt";

// The same traits go to the press, every drag step and the release.
constexpr BrushToolTraits kRoughTraits{.deformCursor = 16056,
                                       .scaleRate = 0,
                                       .hasModes = false,
                                       .pendingAfterResize = false,
                                       .clickMakesNoCopies = false,
                                       .copiesNeedBuffer = true,
                                       .copiesNeedApplied = false,
                                       .altShiftMakesNoCopies = false,
                                       .measuresPaths = true};

// Drag sensitivity: a step of +20 in h and +4 in v from the previous point adds 2 to the size and
// 2 to the amount.
constexpr double kSizeRate = 0.1;
constexpr double kAmountRate = 0.5;
// Stored trace modes outside 0..5 fall back to mode 0.
constexpr int16_t kRoughTraceModes = 6;

RoughToolParams* Record() { return ToolParamsAs<RoughToolParams>(); }

// The stored trace mode 0..5 becomes 1..6 here, so a stored 2 gives 3 and a stored 9 or -1 gives
// 1.
BrushSettings Settings(const RoughToolParams& p) {
  BrushSettings s;
  s.radius = ClampAreaRadius(p.areaRadius);
  s.traceOn = p.traceOn != 0;
  // The rough tool has no tracing as it goes: its modes are the step modes.
  s.traceMode = static_cast<int16_t>((p.traceMode >= 0 && p.traceMode < kRoughTraceModes ? p.traceMode : 0) + 1);
  s.traceSteps = TraceStepCount(p.traceSteps);
  return s;
}

// The press point, size and amount are read from the shared drag state, not from the record.
RoughParams DragRough() {
  const ToolDragState& drag = gGlobals->dragState;
  return {drag.mouseDownPoint, drag.roughSize, drag.roughAmount};
}

}  // namespace

// The view is made only after the record is bound, since it reads the record.
KALEIDON4PanelCtrlr* CreateRoughToolCtrlr() {
  auto* controller = new RoughToolCtrlr();
  try {
    BindToolRecord<RoughToolParams>(*controller, kRoughRecordName, kRoughPresetFile,
                                     SetDefaultRoughToolParams);
    controller->view = new RoughToolViewController(ToolPanelWindow(), controller);
    controller->AttachView();
  } catch (...) {
    delete controller;
    throw;
  }
  return controller;
}

sdk::ErrorCode RoughSegments(const RoughParams& rough, int16_t lineMode, RealPoint toolCentre, double radius,
                             const PathSegment* segments, int32_t n, bool closed, PathSegment* buffer, int32_t& count) {
  count = 0;
  // Fewer than two segments, or a size and amount both 0, leave count at 0, so the path stays as
  // it was.
  if (n < 2 || (rough.size == 0 && rough.amount == 0)) return sdk::kNoError;
  // The square work area has y growing upward: centre (100,50) with radius 20 gives left 80, top
  // 70, right 120, bottom 30.
  const sdk::RealRect box{toolCentre.h - radius, toolCentre.v + radius, toolCentre.h + radius, toolCentre.v - radius};
  const RoughTests tests = RoughTestsOf(rough, radius);
  if (const sdk::ErrorCode error =
          BrushPathInBuffer(segments, n, closed, box, buffer, count, [&](PathSegment pair[2], bool subdivide) {
            const sdk::ErrorCode wanted = RoughNeedsSubdivision(tests, pair);
            // A wanted split is passed on only when subdividing is asked for; otherwise
            // kSegmentSplitWanted becomes no error, and other codes pass through unchanged.
            return wanted == kSegmentSplitWanted && !subdivide ? sdk::kNoError : wanted;
          }))
    return error;
  // An empty result, or one longer than kSubdivisionLimit, counts as no change rather than as an
  // error.
  if (count == 0 || count > kSubdivisionLimit) {
    count = 0;
    return sdk::kNoError;
  }
  // In polyline mode each moved anchor takes its handles: a corner.
  if (const sdk::ErrorCode error = RoughDisplaceMany(tests, buffer, count, lineMode == 0)) {
    // An overflow of the displacement's map leaves the path as it was instead of failing the drag;
    // every other error is passed on.
    if (error != kMapOverflow) return error;
    count = 0;
  }
  return sdk::kNoError;
}

sdk::ErrorCode RoughDeformPath(sdk::ArtHandle path, BrushPathCopy& source, bool& changed) {
  changed = false;
  const RoughToolParams* record = Record();
  ToolDragState& drag = gGlobals->dragState;
  // Without a record, or without a segment buffer, there is nothing to do and changed stays false.
  if (record == nullptr || drag.segmentBuffer == nullptr) return sdk::kNoError;
  const RoughParams rough = DragRough();
  if (rough.size == 0 && rough.amount == 0) return sdk::kNoError;
  if (const sdk::ErrorCode error = source.Read(path, "buffer 2 for segments")) return error;
  if (source.count < 2) return sdk::kNoError;
  int32_t count = 0;
  if (const sdk::ErrorCode error =
          RoughSegments(rough, record->lineMode, drag.toolCentre, ClampAreaRadius(record->areaRadius), source.segments,
                        source.count, source.closed, drag.segmentBuffer, count))
    return error;
  // An identical result is not written back, so the host sees no edit and changed stays false.
  if (count == 0 || SameSegments(source.segments, source.count, drag.segmentBuffer, count)) return sdk::kNoError;
  if (const sdk::ErrorCode error = WriteBrushPath(path, source, drag.segmentBuffer, count)) return error;
  changed = true;
  return sdk::kNoError;
}

sdk::ErrorCode RoughToolMouseDown(sdk::ToolMessage& message) {
  const RoughToolParams* record = Record();
  // Without a bound record the press uses a radius of 100.
  return BrushMouseDown(message, kRoughTraits, record != nullptr ? ClampAreaRadius(record->areaRadius) : 100);
}

sdk::ErrorCode RoughToolMouseDrag(sdk::ToolMessage& message) {
  RoughToolParams* record = Record();
  if (record == nullptr) return sdk::kNoError;
  // Shift is read once per step and captured by the step routine.
  const bool shift = (message.modifiers & sdk::kModifierShift) != 0;
  return BrushDragStep(message, kRoughTraits, Settings(*record), record->areaRadius, [shift, record](bool& changed) {
    ToolDragState& drag = gGlobals->dragState;
    const double size = drag.roughSize + (drag.currentPoint.h - drag.previousPoint.h) * kSizeRate;
    const double amount = drag.roughAmount + (drag.currentPoint.v - drag.previousPoint.v) * kAmountRate;
    // A non-finite sum keeps the old size or amount, so one bad step cannot spoil the rest of the
    // drag.
    if (std::isfinite(size)) drag.roughSize = size;
    if (std::isfinite(amount)) drag.roughAmount = amount;
    // Shift takes a new seed from the tick count, masked to stay non-negative; without Shift the
    // seed from before is kept.
    if (shift) drag.roughCounter = static_cast<int32_t>(win::tickCount() & 0x7FFFFFFFu);
    // Every step draws the same pattern again.
    sRandom->setRandomSeed(drag.roughCounter);
    // RoughReach gives the area to search, and each selected path found in it goes to
    // RoughDeformPath.
    return DeformSelectedPaths(RoughDeformPath,
                               RoughReach(DragRough(), drag.toolCentre, ClampAreaRadius(record->areaRadius)), changed);
  });
}

sdk::ErrorCode RoughToolMouseUp(sdk::ToolMessage& message) {
  const RoughToolParams* record = Record();
  if (record == nullptr) {
    // Without a record nothing is replayed, but the drag still ends.
    EndRelease();
    return sdk::kNoError;
  }
  const BrushSettings s = Settings(*record);
  ToolDragState& drag = gGlobals->dragState;
  // Saved because each trace entry sets its own amount; it is restored after all copies.
  const double amount = drag.roughAmount;
  const bool continueSequence = record->changeRandomSequence != 0;
  // Each entry's copies, one a layer, are called for one after another, and no two entries in a
  // row are the same.
  int32_t lastEntry = -1;
  const sdk::ErrorCode result = BrushMouseUp(message, kRoughTraits, s, [&](int32_t entry, sdk::ArtHandle copy) {
    drag.roughAmount = gBrushTrace.entries[entry].amount;
    // The last forward copy always shows the live result; the others show it growing, or, with
    // "乱数列変更", continue the random sequence. As in a drag step, the sequence is started once
    // and runs on through the copies of every layer.
    if (entry != lastEntry && (!continueSequence || entry == s.traceSteps)) sRandom->setRandomSeed(drag.roughCounter);
    // With two layers, the second copy of an entry carries on the sequence its first copy started.
    // With the box ticked and traceSteps 3, only entry 3 reseeds.
    lastEntry = entry;
    return RoughToolApplyToArt(copy);
  });
  drag.roughAmount = amount;
  return result;
}

// Recurses through groups, compound paths and the edit art of live objects; unselected paths and
// other kinds stay untouched, and each path's changed flag is discarded.
sdk::ErrorCode RoughToolApplyToArt(sdk::ArtHandle art) {
  if (ArtTypeOf(art) == sdk::kArtPath) {
    if (!IsSelectedArt(art)) return sdk::kNoError;
    BrushPathCopy source;
    bool changed = false;
    return RoughDeformPath(art, source, changed);
  }
  return ForEachChild(art, RoughToolApplyToArt);
}

}  // namespace kaleidon
