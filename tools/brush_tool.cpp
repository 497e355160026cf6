/*
 * Runs the press, drag and release shared by the brush tools. BrushMouseDown resets the drag
 * state, builds one BrushTarget per selected art (measuring path boxes when the tool asks) and
 * draws a grey circle for the work area. BrushDragStep either resizes the area or, after taking
 * back the last step unless the tool works incrementally, applies the Shift axis lock, updates the
 * scale and angle accumulators, records trace samples and calls the tool's deform callback;
 * DeformSelectedPaths is a helper for that callback. BrushMouseUp removes the circle and, when
 * tracing is accepted, takes the drag back and makes one copy per trace sample, using either the
 * samples recorded along the drag or steps built by MakeBrushSteps. The samples live in a host
 * block held in gBrushTrace, which is freed at both press and release.
 */
#include "tools/brush_tool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/art_access.h"
#include "core/globals.h"
#include "core/host_string.h"
#include "geometry/art_utilities.h"
#include "suites/host_suites.h"
#include "tools/tool_dispatch.h"
#include "tools/trace.h"

namespace kaleidon {

// Samples of the current drag's trace: `count` entries are used out of `capacity`, in a block from
// sBlocks.
BrushTrace gBrushTrace;

namespace {

// Handle length as a fraction of the radius for a cubic Bezier quarter circle; with r = 50 each
// handle lies 27.6 from its anchor.
constexpr double kCircleHandle = 0.55229;
constexpr int32_t kRadiusDigits = 3;
// The first trace block holds 501 samples. When it is full it is replaced by one 100 larger, so
// the 502nd sample moves all entries into a block of 601.
constexpr int32_t kFirstSampleCapacity = 501;
constexpr int32_t kSampleGrowth = 100;
// A release within 1 unit of the press on both axes counts as a click.
constexpr double kClickDistance = 1;
constexpr double kDefaultTraceAngle = 0.5235987755982988;  // 30 degrees
constexpr char kInternalNotifier[] = "ZvBT KALEIDON4 Internal Notifier";
constexpr char kToolSendData[] = "Tool Send Data";

// The drag's own state: the Shift axis lock (0 undecided, 1 horizontal, 2 vertical) and where
// and at which angle the last sample was taken.
struct BrushDrag {
  int16_t axisLock = 0;
  // Set to the press cursor in BrushMouseDown, so the first trace interval is measured from the
  // press.
  RealPoint lastSamplePoint;
  double lastSampleAngle = 0;
};
BrushDrag gBrushDrag;

// One entry per drag.selectedArt, in the same order. It is emptied at press and release, and
// filled only after CollectDragTargets.
std::vector<BrushTarget> gBrushTargets;

// Measures the targets' paths at the press; a path that cannot be read is left to the steps, which
// read it and answer its error.
void MeasureTargets() {
  const ToolDragState& drag = gGlobals->dragState;
  BrushPathCopy source;
  for (int32_t i = 0; i < drag.selectedArtCount; ++i) {
    // Only paths of two or more segments that read without error get a box. The rest keep measured
    // false, so DeformSelectedPaths never skips them.
    if (ArtTypeOf(drag.selectedArt[i]) != sdk::kArtPath || source.Read(drag.selectedArt[i], "buffer 2 for segments") ||
        source.count < 2)
      continue;
    BrushTarget& target = gBrushTargets[static_cast<std::size_t>(i)];
    for (int32_t k = 0; k < source.count; ++k)
      for (const RealPoint p : {source.segments[k].p, source.segments[k].in, source.segments[k].out}) target.box.Add(p);
    target.measured = true;
  }
}

void DisposeFeedback() {
  ToolDragState& drag = gGlobals->dragState;
  // Disposes the circle only while the host still reports it as valid art. The handle is cleared
  // in every case.
  if (drag.feedbackArt != nullptr && sArt->validArt(drag.feedbackArt, false)) sArt->disposeArt(drag.feedbackArt);
  drag.feedbackArt = nullptr;
}

// Takes back every change since the press; the circle goes with them.
void RevertSincePress() {
  sUndo->undoChanges();
  gGlobals->dragState.feedbackArt = nullptr;
  // Marks each target as back at its press state, so DeformSelectedPaths may skip it again while
  // its box is clear of the reach.
  for (BrushTarget& target : gBrushTargets) target.asPressed = true;
}

void FreeSamples() {
  if (gBrushTrace.entries != nullptr) sBlocks->freeBlock(gBrushTrace.entries);
  // Zeroes entries, count and capacity, so the next AddSample allocates a fresh block.
  gBrushTrace = {};
}

sdk::ErrorCode ReserveSamples(int32_t capacity, const char* name) {
  void* block = nullptr;
  if (const sdk::ErrorCode error =
          sBlocks->allocateBlock(sizeof(BrushSample) * static_cast<std::size_t>(capacity), name, &block))
    return error;
  // Copies the `count` used samples into the new block. If allocation fails, the old block and its
  // samples stay as they were. Callers only grow the capacity, so count always fits.
  if (gBrushTrace.entries != nullptr) {
    std::memcpy(block, gBrushTrace.entries, sizeof(BrushSample) * static_cast<std::size_t>(gBrushTrace.count));
    sBlocks->freeBlock(gBrushTrace.entries);
  }
  gBrushTrace.entries = static_cast<BrushSample*>(block);
  gBrushTrace.capacity = capacity;
  return sdk::kNoError;
}

sdk::ErrorCode AddSample(const BrushSample& sample) {
  if (gBrushTrace.entries == nullptr) {
    if (const sdk::ErrorCode error = ReserveSamples(kFirstSampleCapacity, "g buffer for trace")) return error;
  } else if (gBrushTrace.count >= gBrushTrace.capacity) {
    if (const sdk::ErrorCode error = ReserveSamples(gBrushTrace.capacity + kSampleGrowth, "g buffer2 for trace"))
      return error;
  }
  gBrushTrace.entries[gBrushTrace.count++] = sample;
  return sdk::kNoError;
}

// The sample of the step just made, when the interval (or the angle) was passed.
sdk::ErrorCode RecordSample(int16_t mode, const BrushSettings& settings) {
  const ToolDragState& drag = gGlobals->dragState;
  const RealPoint current = drag.currentPoint;
  // The interval is passed when the move exceeds traceInterval on either axis. With interval 10
  // and the last sample at (0,0), a point at (6,11) passes.
  const bool passed = std::fabs(current.h - gBrushDrag.lastSamplePoint.h) > settings.traceInterval ||
                      std::fabs(current.v - gBrushDrag.lastSamplePoint.v) > settings.traceInterval;
  BrushSample sample{current, drag.previousPoint, 0, 0};
  switch (mode) {
    case kBrushSweep:
      // Sweep records every step and marks with `reached` the ones that passed the interval. Only
      // those move lastSamplePoint.
      sample.reached = passed ? 1 : 0;
      if (const sdk::ErrorCode error = AddSample(sample)) return error;
      if (passed) gBrushDrag.lastSamplePoint = current;
      return sdk::kNoError;
    case kBrushRotate:
      // Written as a negated >= so that a NaN angle difference records nothing. With the default
      // 30 degrees, a sample is taken each time the accumulated angle has moved 0.5236 radians
      // from the last sample.
      if (!(std::fabs(drag.angleAccumulator - gBrushDrag.lastSampleAngle) >= settings.traceAngle)) return sdk::kNoError;
      sample.amount = drag.angleAccumulator;
      gBrushDrag.lastSampleAngle = drag.angleAccumulator;
      break;
    default:
      if (!passed) return sdk::kNoError;
      // Move mode also lands here. Its scaleAccumulator stays at the 0 set at the press, because
      // BrushDragStep grows it only in scale mode.
      sample.amount = drag.scaleAccumulator;
      break;
  }
  if (const sdk::ErrorCode error = AddSample(sample)) return error;
  gBrushDrag.lastSamplePoint = current;
  return sdk::kNoError;
}

// The last sample of a drag traced as it went, taken at the release.
sdk::ErrorCode FinalSample(int16_t mode, double scaleRate) {
  ToolDragState& drag = gGlobals->dragState;
  if (gBrushTrace.count == 0) return sdk::kNoError;
  const BrushSample& last = gBrushTrace.entries[gBrushTrace.count - 1];
  BrushSample sample{drag.currentPoint, drag.previousPoint, 0, 1};
  if (mode == kBrushScale) {
    // Extrapolates from the last sample to the release. With last amount 0.2 at v = 100, release v
    // = 130 and scaleRate 0.01, the amount is 0.5. A non-finite result falls back to the last
    // amount.
    sample.amount = last.amount + (drag.currentPoint.v - last.current.v) * scaleRate;
  } else if (mode == kBrushRotate) {
    sample.amount = last.amount + BrushDragAngle(drag.toolCentre, last.current, drag.currentPoint);
  }
  if (!std::isfinite(sample.amount)) sample.amount = last.amount;
  return AddSample(sample);
}

void SendToolDataWhenAsked() {
  ToolDragState& drag = gGlobals->dragState;
  // notifyAtMouseUp is set only by an area resize, so the notification goes out at most once per
  // drag.
  if (drag.notifyAtMouseUp == 0) return;
  drag.notifyAtMouseUp = 0;
  sNotifier->notify(kInternalNotifier, const_cast<char*>(kToolSendData));
}

}  // namespace

BrushPathCopy::~BrushPathCopy() {
  if (segments != nullptr) sBlocks->freeBlock(segments);
}

// With fewer than two segments it answers no error without reading segments or `closed`, so
// callers must check `count`. The block only grows, which lets one copy serve every path of a
// loop.
sdk::ErrorCode BrushPathCopy::Read(sdk::ArtHandle path, const char* blockName) {
  if (const sdk::ErrorCode error = sPath->getPathSegmentCount(path, &count)) return error;
  if (count < 2) return sdk::kNoError;
  if (count > capacity_) {
    void* block = nullptr;
    if (const sdk::ErrorCode error =
            sBlocks->allocateBlock(sizeof(PathSegment) * static_cast<std::size_t>(count), blockName, &block))
      return error;
    if (segments != nullptr) sBlocks->freeBlock(segments);
    segments = static_cast<PathSegment*>(block);
    capacity_ = count;
  }
  if (const sdk::ErrorCode error = sPath->getPathSegments(path, 0, count, segments)) return error;
  return sPath->getPathClosed(path, &closed);
}

// Changes the segment count only when it differs from the source, then writes the buffer and marks
// the path fully selected.
sdk::ErrorCode WriteBrushPath(sdk::ArtHandle path, const BrushPathCopy& source, const PathSegment* buffer,
                              int32_t count) {
  if (count != source.count)
    if (const sdk::ErrorCode error = sPath->setPathSegmentCount(path, count)) return error;
  if (const sdk::ErrorCode error = sPath->setPathSegments(path, 0, count, buffer)) return error;
  return sArt->setArtUserAttributes(path, sdk::kArtSelected, sdk::kArtFullySelected);
}

// Exact comparison of anchors, both handles and the corner flag. With == a NaN coordinate never
// matches, so such a path always counts as different.
bool SameSegments(const PathSegment* a, int32_t n, const PathSegment* b, int32_t m) {
  if (n != m) return false;
  for (int32_t k = 0; k < n; ++k) {
    const auto same = [](RealPoint p, RealPoint q) { return p.h == q.h && p.v == q.v; };
    if (!same(a[k].p, b[k].p) || !same(a[k].in, b[k].in) || !same(a[k].out, b[k].out) || a[k].corner != b[k].corner)
      return false;
  }
  return true;
}

sdk::ErrorCode BrushToolCtrlr::GetAnnotationText(sdk::HostStringHandle* text) {
  *text = nullptr;
  // The area radius is shown with 3 digits through the host's length formatter.
  return sStringFormatUtils->formatLength(AreaRadius(), kRadiusDigits, text);
}

double ClampAreaRadius(double radius) {
  // Non-finite radii become 100; finite ones are clamped to the area limits. The trace interval
  // below is clamped the same way to 1..4000, with 10 in place of a non-finite value.
  return std::isfinite(radius) ? std::clamp(radius, kMinAreaRadius, kMaxAreaRadius) : 100;
}
double ClampTraceInterval(double interval) {
  return std::isfinite(interval) ? std::clamp(interval, 1.0, 4000.0) : 10;
}
double ClampTraceAngle(double angle) { return std::isfinite(angle) && angle > 0 ? angle : kDefaultTraceAngle; }

// Builds the circle from four anchors (top, right, bottom, left) whose handles run along the
// tangents. The slot is nulled first, so any failure leaves no handle.
void MakeAreaCircle(sdk::ArtHandle& slot, RealPoint c, double r) {
  slot = nullptr;
  const double k = r * kCircleHandle;
  const PathSegment segments[4] = {
      {{c.h, c.v + r}, {c.h - k, c.v + r}, {c.h + k, c.v + r}, false},
      {{c.h + r, c.v}, {c.h + r, c.v + k}, {c.h + r, c.v - k}, false},
      {{c.h, c.v - r}, {c.h + k, c.v - r}, {c.h - k, c.v - r}, false},
      {{c.h - r, c.v}, {c.h - r, c.v - k}, {c.h - r, c.v + k}, false},
  };
  // A huge radius or centre makes non-finite points; then no circle is drawn.
  for (const PathSegment& s : segments)
    if (!Finite(s.p) || !Finite(s.in) || !Finite(s.out)) return;
  // An unfilled thin grey line: the circle must not hide the art it works on.
  sdk::PathStyle style;
  if (sPathStyle->getCurrentPathStyle(&style) != sdk::kNoError) return;
  style.fillPaint = false;
  style.strokePaint = true;
  style.stroke.color = sdk::Color{};
  style.stroke.color.kind = sdk::kColorGray;
  style.stroke.color.c[0] = 0.6;  // ink
  style.stroke.width = 1;
  sdk::ArtHandle layer = nullptr, path = nullptr;
  if (sLayer->getCurrentLayer(&layer) != sdk::kNoError ||
      sArt->newArt(sdk::kArtPath, sdk::kPlaceInsideOnTop, layer, &path) != sdk::kNoError)
    return;
  if (sPath->setPathSegmentCount(path, 4) != sdk::kNoError || sPath->setPathSegments(path, 0, 4, segments) != sdk::kNoError ||
      sPath->setPathClosed(path, true) != sdk::kNoError || sPathStyle->setPathStyle(path, &style) != sdk::kNoError) {
    // A path the host created but could not set up is disposed rather than left in the layer.
    sArt->disposeArt(path);
    return;
  }
  slot = path;
}

BrushTarget* BrushTargetAt(int32_t i) {
  const ToolDragState& drag = gGlobals->dragState;
  // Answers nullptr while the list was not built for the current selection, for example after an
  // Alt press, which returns before the targets are assigned.
  if (gBrushTargets.size() != static_cast<std::size_t>(std::max(drag.selectedArtCount, 0)) || i < 0 ||
      i >= drag.selectedArtCount)
    return nullptr;
  return &gBrushTargets[static_cast<std::size_t>(i)];
}

sdk::ErrorCode BrushMouseDown(const sdk::ToolMessage& message, const BrushToolTraits& traits, double radius) {
  ToolDragState& drag = gGlobals->dragState;
  // Emptied first, so an Alt press leaves no targets for the later steps or the release.
  gBrushTargets = {};
  // Whatever an earlier drag left behind was disposed or taken back with it.
  drag.feedbackArt = nullptr;
  drag.resizeFeedback = 0;
  drag.notifyAtMouseUp = 0;
  drag.toolCentre = message.cursor;
  drag.scaleAccumulator = drag.angleAccumulator = 0;
  drag.roughSize = drag.roughAmount = 0;
  drag.incrementalMove = 0;
  // The axis lock starts undecided, and the sample point and angle start at the press.
  gBrushDrag = {0, message.cursor, 0};
  FreeSamples();
  // With Alt the drag resizes the area; Alt with Shift (craft and rough) only adds an anchor.
  if ((message.modifiers & sdk::kModifierAlt) != 0)
    return drag.cursorId == kAddAnchorCursorId ? InsertAnchorAtPress(message.cursor) : sdk::kNoError;
  if (const sdk::ErrorCode error = CollectDragTargets()) return error;
  // Sized after CollectDragTargets, because that call supplies selectedArtCount.
  gBrushTargets.assign(static_cast<std::size_t>(drag.selectedArtCount), BrushTarget{});
  if (traits.measuresPaths) MeasureTargets();
  MakeAreaCircle(drag.feedbackArt, message.cursor, radius);
  return sdk::kNoError;
}

sdk::ErrorCode BrushDragStep(const sdk::ToolMessage& message, const BrushToolTraits& traits, const BrushSettings& settings,
                             double& radius, const std::function<sdk::ErrorCode(bool& changed)>& deform) {
  ToolDragState& drag = gGlobals->dragState;
  drag.resizeFeedback = 0;
  if (drag.cursorId == kAltResizeCursorId) {
    // The new radius is the cursor's distance from the press centre, clamped to the area limits. A
    // non-finite distance keeps the old radius.
    const double distance = sRealMath->pointDistance(drag.toolCentre, message.cursor);
    if (std::isfinite(distance)) radius = std::clamp(distance, kMinAreaRadius, kMaxAreaRadius);
    // When the last step changed nothing (dragPending set), the paths are already at their press
    // state and only the circle goes. Otherwise the undo takes back the deformation and the circle
    // together.
    if (drag.dragPending != 0)
      DisposeFeedback();
    else
      RevertSincePress();
    MakeAreaCircle(drag.feedbackArt, drag.toolCentre, radius);
    drag.resizeFeedback = 1;
    drag.notifyAtMouseUp = 1;
    gGlobals->annotationRequested = 1;
    drag.dragPending = traits.pendingAfterResize ? 1 : 0;
    FreeSegmentBuffer();
    return sdk::kNoError;
  }
  if (drag.selectedArt == nullptr || drag.selectedArtCount < 2) return sdk::kNoError;
  const bool sweep = traits.hasModes && settings.mode == kBrushSweep;
  drag.incrementalMove = sweep ? 1 : 0;
  // Non-sweep modes redo the whole deformation from the press state on every step, so the previous
  // step's changes are undone first. Sweep deforms incrementally from where the last step left the
  // paths.
  if (!sweep && drag.dragPending == 0) RevertSincePress();
  DisposeFeedback();
  // The circle follows the cursor in sweep mode and stays at the press centre in the other modes.
  MakeAreaCircle(drag.feedbackArt, sweep ? message.cursor : drag.toolCentre, settings.radius);
  RealPoint current = message.cursor;
  drag.currentPoint = current;
  // A throttled step still moves the circle and currentPoint but keeps previousPoint, so the next
  // step's delta covers both steps.
  if (IsDragStepThrottled(drag, message.time)) return sdk::kNoError;

  if (traits.hasModes) {
    if ((message.modifiers & sdk::kModifierShift) != 0) {
      // The axis is chosen on the first Shift step by the larger move: a move of (8, -3) locks to
      // horizontal and pins v to the previous point. Releasing Shift unlocks it.
      if (gBrushDrag.axisLock == 0)
        gBrushDrag.axisLock = std::fabs(current.h - drag.previousPoint.h) > std::fabs(current.v - drag.previousPoint.v)
                                  ? 1
                                  : 2;
      if (gBrushDrag.axisLock == 1)
        current.v = drag.previousPoint.v;
      else
        current.h = drag.previousPoint.h;
    } else {
      gBrushDrag.axisLock = 0;
    }
    drag.currentPoint = current;
  }
  drag.cursorId = traits.deformCursor;
  sUser->setCursor(drag.cursorId, gGlobals->cursorManager);
  if (traits.hasModes) {
    if (settings.mode == kBrushScale) {
      // Vertical motion times scaleRate: 20 units up at a rate of 0.01 adds 0.2. A non-finite sum
      // leaves the accumulator as it was.
      const double grown = drag.scaleAccumulator + (current.v - drag.previousPoint.v) * traits.scaleRate;
      if (std::isfinite(grown)) drag.scaleAccumulator = grown;
    } else if (settings.mode == kBrushRotate) {
      // The angle accumulates the swept angle of each step, so the total can go past pi.
      drag.angleAccumulator += BrushDragAngle(drag.toolCentre, drag.previousPoint, current);
    }
    if (settings.traceOn && (settings.traceMode == kTraceFollowDrag || sweep))
      if (const sdk::ErrorCode error = RecordSample(settings.mode, settings)) return error;
  }
  bool changed = false;
  const sdk::ErrorCode error = deform(changed);
  // Updated even when deform fails, so the next step measures from this point.
  drag.previousPoint = drag.currentPoint;
  // A step that wrote some paths before failing is taken back by the next one.
  drag.dragPending = traits.pendingAfterResize && !changed ? 1 : 0;
  return error;
}

sdk::ErrorCode DeformSelectedPaths(sdk::ErrorCode (*deform)(sdk::ArtHandle path, BrushPathCopy& source, bool& written),
                                   const sdk::RealRect& reach, bool& changed) {
  const ToolDragState& drag = gGlobals->dragState;
  if (const sdk::ErrorCode error = EnsureSegmentBuffer()) return error;
  BrushPathCopy source;
  for (int32_t i = 0; i < drag.selectedArtCount; ++i) {
    if (ArtTypeOf(drag.selectedArt[i]) != sdk::kArtPath) continue;
    BrushTarget* target = BrushTargetAt(i);
    // A target still at its press state whose measured box is clear of the reach cannot be touched
    // by this step, so its path is not read.
    if (target != nullptr && target->asPressed && target->measured && target->box.ClearOf(reach)) continue;
    bool written = false;
    const sdk::ErrorCode error = deform(drag.selectedArt[i], source, written);
    // OR'd into the caller's value, which therefore must start false for a single step.
    changed = changed || written;
    // A failed write may have left part of its path.
    if (target != nullptr && (written || error)) target->asPressed = false;
    if (error) return error;
  }
  // With nothing written, the buffer is freed. BrushMouseUp's copiesNeedBuffer test then sees that
  // the last step changed nothing.
  if (!changed) FreeSegmentBuffer();
  return sdk::kNoError;
}

void SetBrushSample(int16_t mode, int32_t entry) {
  ToolDragState& drag = gGlobals->dragState;
  // Out-of-range entries are ignored. Sweep restores both points, scale and rotate restore only
  // their accumulator, and other modes restore currentPoint.
  if (entry < 0 || entry >= gBrushTrace.count) return;
  const BrushSample& sample = gBrushTrace.entries[entry];
  switch (mode) {
    case kBrushSweep:
      drag.currentPoint = sample.current;
      drag.previousPoint = sample.previous;
      break;
    case kBrushScale: drag.scaleAccumulator = sample.amount; break;
    case kBrushRotate: drag.angleAccumulator = sample.amount; break;
    default: drag.currentPoint = sample.current; break;
  }
}

sdk::ErrorCode MakeBrushSteps(int16_t traceMode, int32_t steps, const BrushSample& start, const BrushSample& total) {
  FreeSamples();
  if (const sdk::ErrorCode error = ReserveSamples(steps + 1, "g buffer for trace")) return error;
  // Trace modes 1, 4, ... are constant, 2, 5, ... accelerate, and 3, 6, ... decelerate.
  const int16_t ease = static_cast<int16_t>((traceMode - 1) % 3);  // 0 constant, 1 accelerating, 2 decelerating
  BrushSample entry = start;
  gBrushTrace.entries[0] = entry;
  double f = 0;
  for (int32_t i = 1; i <= steps; ++i) {
    f += 1.0 / steps;
    if (ease == 0) {
      // The constant mode adds equal parts: with 4 steps and a total of (40, 0), h grows by 10 per
      // entry. The eased modes recompute from the start each time, using g = f squared (0.25 at f
      // = 0.5) or 1 - (f - 1) squared (0.75 at f = 0.5).
      entry.current = {entry.current.h + total.current.h / steps, entry.current.v + total.current.v / steps};
      entry.amount += total.amount / steps;
    } else {
      const double g = ease == 1 ? f * f : 1 - (f - 1) * (f - 1);
      entry.current = {start.current.h + total.current.h * g, start.current.v + total.current.v * g};
      entry.amount = start.amount + total.amount * g;
    }
    entry.previous = entry.current;
    gBrushTrace.entries[i] = entry;
  }
  gBrushTrace.count = steps + 1;
  return sdk::kNoError;
}

sdk::ErrorCode BrushMouseUp(const sdk::ToolMessage& message, const BrushToolTraits& traits, const BrushSettings& settings,
                            const std::function<sdk::ErrorCode(int32_t entry, sdk::ArtHandle copy)>& apply) {
  ToolDragState& drag = gGlobals->dragState;
  const bool resized = drag.resizeFeedback != 0;
  // After a resize, the undo removes the circle along with any changes. Otherwise only the circle
  // is disposed.
  if (resized)
    RevertSincePress();
  else
    DisposeFeedback();
  sdk::ErrorCode result = sdk::kNoError;
  const bool altShift = (message.modifiers & (sdk::kModifierAlt | sdk::kModifierShift)) ==
                        (sdk::kModifierAlt | sdk::kModifierShift);
  const bool click = std::fabs(drag.currentPoint.h - drag.mouseDownPoint.h) <= kClickDistance &&
                     std::fabs(drag.currentPoint.v - drag.mouseDownPoint.v) <= kClickDistance;
  const bool sweep = traits.hasModes && settings.mode == kBrushSweep;
  if (traits.clickMakesNoCopies && click) {
    // Nothing to trace.
  } else if ((message.modifiers & kModifierCancel) != 0) {
    RevertSincePress();
  } else if (!resized && settings.traceOn && !(traits.copiesNeedApplied && drag.dragPending != 0) &&
             !(traits.copiesNeedBuffer && drag.segmentBuffer == nullptr) && !(traits.altShiftMakesNoCopies && altShift) &&
             AskToTrace()) {
    RevertSincePress();
    if (drag.selectedArt != nullptr && drag.selectedArtCount >= 2) {
      const bool followDrag = traits.hasModes && (sweep || settings.traceMode == kTraceFollowDrag);
      const int16_t mode = traits.hasModes ? settings.mode : int16_t{kBrushMove};
      if (followDrag) {
        drag.currentPoint = message.cursor;
        result = FinalSample(mode, traits.scaleRate);
      } else {
        const RealPoint press = drag.mouseDownPoint;
        double amount = drag.roughAmount;
        // Tools without modes trace roughAmount. Scale and rotate trace their accumulators, while
        // move and sweep carry no amount.
        if (traits.hasModes) amount = mode == kBrushScale ? drag.scaleAccumulator : mode == kBrushRotate ? drag.angleAccumulator : 0;
        const BrushSample start{press, press, 0, 1};
        const BrushSample total{{drag.currentPoint.h - press.h, drag.currentPoint.v - press.v}, {}, amount, 1};
        result = MakeBrushSteps(settings.traceMode, settings.traceSteps, start, total);
      }
      if (result == sdk::kNoError) {
        drag.scaleAccumulator = drag.angleAccumulator = 0;
        TraceCopies plan;
        // Built steps start with the press state as entry 0, which gets no copy. A recorded drag
        // copies from its first sample.
        plan.first = followDrag ? 0 : 1;
        plan.roundTrip = !followDrag && IsRoundTrip(settings.traceMode);
        plan.ownLayers = (message.modifiers & sdk::kModifierCtrl) != 0;
        TraceCopyRun run;
        run.count = gBrushTrace.count;
        run.chain = sweep;
        // Sweep copies only the samples that passed the interval, each chained onto the one
        // before.
        if (sweep) run.keep = [](int32_t entry) { return gBrushTrace.entries[entry].reached != 0; };
        result = MakeTraceCopies(
            drag.selectedArt, drag.selectedArtCount, plan,
            [&](int32_t entry, sdk::ArtHandle copy, bool) { return apply(entry, copy); }, &run);
      }
    }
  }
  // Cleanup runs on every branch, including cancel and click: the notification, the samples, the
  // targets and EndRelease.
  SendToolDataWhenAsked();
  FreeSamples();
  gBrushTargets = {};
  EndRelease();
  drag.resizeFeedback = 0;
  return result;
}

sdk::ErrorCode InsertAnchorAtPress(RealPoint point) {
  sdk::HitResult hit;
  if (const sdk::ErrorCode error = sHitTest->hitTestPoint(&point, sdk::kHitAnchorOrSegment, &hit)) return error;
  // Only a hit on a path's segment inserts an anchor. A miss, an anchor hit or other art answers
  // no error and changes nothing.
  if (hit.hit == 0 || hit.objectType != sdk::kArtPath || hit.part != sdk::kHitSegment) return sdk::kNoError;
  return InsertAnchorInPath(hit.object, hit.segmentIndex, hit.point, hit.t);
}

}  // namespace kaleidon
