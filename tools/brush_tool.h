// What the brush tools (craft, broom, rough) share: the circular work area with its feedback
// circle, resizing it by dragging with Alt, the press, the step protocol of a drag (revert, redraw,
// re-apply), the craft and broom drag modes with the Shift axis lock and the samples recorded for
// tracing, and the release with its trace copies.
#pragma once

#include <cstdint>
#include <functional>

#include "geometry/point_box.h"
#include "platform/sdk/messages.h"
#include "tools/brush_kernels.h"
#include "tools/tool_ctrlr.h"
#include "tools/tool_dispatch.h"
#include "tools/trace.h"

namespace kaleidon {

// A brush tool's controller: the text beside the cursor while the area is resized is its radius.
class BrushToolCtrlr : public ToolCtrlr {
 public:
  sdk::ErrorCode GetAnnotationText(sdk::HostStringHandle* text) override;
  virtual double AreaRadius() const = 0;
};

// The tool's record as the frame reads it, every value held to its panel's range.
struct BrushSettings {
  int16_t mode = kBrushMove;  // craft and broom; the rough tool always moves
  int16_t resistance = 2;
  double radius = 100;
  bool traceOn = false;
  int16_t traceMode = 0;  // TraceMode; the rough tool's own modes are moved up by one
  double traceInterval = 10;
  double traceAngle = 0.5235987755982988;
  int32_t traceSteps = 4;
};
double ClampAreaRadius(double radius);
double ClampTraceInterval(double interval);
// The angle spacing of rotate samples: a positive finite angle, else 30 degrees.
double ClampTraceAngle(double angle);

// The settings of a craft or broom record (their fields have the same names).
template <class Record>
BrushSettings BrushSettingsOf(const Record& p) {
  BrushSettings s;
  s.mode = p.mode >= kBrushMove && p.mode <= kBrushRotate ? p.mode : int16_t{kBrushMove};
  s.resistance = p.resistance;
  s.radius = ClampAreaRadius(p.areaRadius);
  s.traceOn = p.traceOn != 0;
  s.traceMode = p.traceMode >= 0 && p.traceMode < kTraceModeCount ? p.traceMode : int16_t{kTraceFollowDrag};
  s.traceInterval = ClampTraceInterval(p.traceInterval);
  s.traceAngle = ClampTraceAngle(p.traceAngle);
  s.traceSteps = TraceStepCount(p.traceSteps);
  return s;
}

// How the tools differ in the frame.
struct BrushToolTraits {
  int16_t deformCursor;
  double scaleRate;          // scale mode: per point of vertical movement
  bool hasModes;             // craft and broom: modes, axis lock and drag samples
  bool pendingAfterResize;   // broom: a resize leaves the next step without revert
  bool clickMakesNoCopies;   // craft and broom: a release within 1 pt of the press
  bool copiesNeedBuffer;     // craft and rough: the last step changed a path
  bool copiesNeedApplied;    // craft and broom: the pending flag is clear
  bool altShiftMakesNoCopies;  // craft
  bool measuresPaths;          // craft and rough: the press measures the targets' paths
};

// One path's segments, copied into a named host block that lives as long as the object. A later
// Read reuses the block, grown when a path needs more, so that a step over many paths asks the
// host for one block rather than one a path.
class BrushPathCopy {
 public:
  BrushPathCopy() = default;
  BrushPathCopy(const BrushPathCopy&) = delete;
  BrushPathCopy& operator=(const BrushPathCopy&) = delete;
  ~BrushPathCopy();
  sdk::ErrorCode Read(sdk::ArtHandle path, const char* blockName);
  PathSegment* segments = nullptr;
  int32_t count = 0;
  bool closed = false;

 private:
  int32_t capacity_ = 0;
};
// Gives the path read into `source` `count` segments of `buffer` and keeps it selected whole.
sdk::ErrorCode WriteBrushPath(sdk::ArtHandle path, const BrushPathCopy& source, const PathSegment* buffer,
                              int32_t count);
// Whether a driver's output is its input: the path needs no writing and counts as unchanged.
bool SameSegments(const PathSegment* a, int32_t n, const PathSegment* b, int32_t m);

// The area circle: four smooth segments about `centre`, on top of the current layer; the slot
// stays empty when the host refuses.
void MakeAreaCircle(sdk::ArtHandle& slot, RealPoint centre, double radius);

// What a drag keeps of each target (by its index among the targets) while the target is as it was
// at the press, so that a step passes by, unread, a path it cannot reach (craft and rough: the box
// of the path's points, measured at the press) or takes a path's reference without asking the host
// for its bounds (broom: the bounds centre, kept at its first use).
struct BrushTarget {
  PointBox box;
  bool measured = false;
  RealPoint centre;
  bool hasCentre = false;
  // No step wrote the target since the document was last as at the press; a step that takes the
  // previous one back makes every target so again.
  bool asPressed = true;
};
// The drag's entry of target i; null where the drag keeps none.
BrushTarget* BrushTargetAt(int32_t i);

// Press: the targets ('!sel' without), measured when the tool does so, the circle at the press
// point and the drag's amounts reset; with Alt only the centre of a resize. Alt+Shift takes no
// targets.
sdk::ErrorCode BrushMouseDown(const sdk::ToolMessage& message, const BrushToolTraits& traits, double radius);

// One drag step. `radius` is the record's field (a resize writes it). `deform` deforms the
// targets with the drag state and tells whether some path changed.
sdk::ErrorCode BrushDragStep(const sdk::ToolMessage& message, const BrushToolTraits& traits, const BrushSettings& settings,
                             double& radius, const std::function<sdk::ErrorCode(bool& changed)>& deform);

// A deforming step's work: `deform(path, source, written)` on each selected path, reading it into
// the step's one `source` copy, in the drag's segment buffer; `changed` is set when one was written.
// A path as at the press and clear of `reach` (what the step's map and walk may touch) is passed by
// unread: the deformer would give it back as it is. Without a change the buffer goes, so that the
// release knows the last step changed nothing.
sdk::ErrorCode DeformSelectedPaths(sdk::ErrorCode (*deform)(sdk::ArtHandle path, BrushPathCopy& source, bool& written),
                                   const sdk::RealRect& reach, bool& changed);

// Sets the drag state to trace entry `entry` (craft and broom) before its copy is deformed.
void SetBrushSample(int16_t mode, int32_t entry);

// The release: the circle removed, the click and cancel tests, the copies when the tool's
// conditions hold and the question is answered yes, then the notification and the buffers freed.
// `steps` fills the step entries (craft and broom: by mode; rough: amounts) and `apply` deforms a
// copy at an entry.
sdk::ErrorCode BrushMouseUp(const sdk::ToolMessage& message, const BrushToolTraits& traits, const BrushSettings& settings,
                            const std::function<sdk::ErrorCode(int32_t entry, sdk::ArtHandle copy)>& apply);

// The trace entries of the drag (the brush tools' "g buffer for trace").
struct BrushSample {
  RealPoint current;
  RealPoint previous;
  double amount = 0;  // scale amount, rotation angle, or rough amount
  int32_t reached = 0;  // sweep: the step passed the trace interval
};
struct BrushTrace {
  BrushSample* entries = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
};
extern BrushTrace gBrushTrace;

// The step entries 0..steps of a step mode (1..6) from `start` to `total`: constant, accelerating
// or decelerating.
sdk::ErrorCode MakeBrushSteps(int16_t traceMode, int32_t steps, const BrushSample& start, const BrushSample& total);

// The craft and rough tools' Alt+Shift cursor: the press puts an anchor on the curve under it.
constexpr int16_t kAddAnchorCursorId = 16510;
// An anchor on the path curve the host finds under `point` (within its hit tolerance), keeping the
// curve's shape; an anchor, other art or nothing there changes nothing.
sdk::ErrorCode InsertAnchorAtPress(RealPoint point);

}  // namespace kaleidon
