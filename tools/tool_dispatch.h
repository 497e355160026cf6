// The tools' mouse dispatch: the cursor of the current tool, the mouse down of the tool the
// message names (its press routine and the start of the drag), the mouse up (its release routine
// and the undo label), and the drag protocol the deforming tools follow.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/sdk/messages.h"
#include "platform/sdk/types.h"

namespace kaleidon {

struct TraceCopies;

// Modifier bit reported at mouse up when the user cancels the drag: the drag is taken back.
constexpr int32_t kModifierCancel = 0x0002;

// The tool of a tool handle (a ToolIndex), or -1.
int16_t ToolIndexOfHandle(sdk::ToolHandle tool);

// Chooses the cursor from the message's tool, its style and the modifiers; stores it as the drag
// state's cursor id and sets it. Answers 0.
sdk::ErrorCode SetToolCursor(sdk::ToolMessage& message);
sdk::ErrorCode DispatchToolMouseDown(sdk::ToolMessage& message);
sdk::ErrorCode DispatchToolMouseUp(sdk::ToolMessage& message);

// The host's selected art reduced to the art a deforming tool works on (entry 0 the container of
// the selection, then groups, compound paths, paths and plug-in art, each live object followed by
// the selected art it was made from): the drag state's list. The previous list is dropped first;
// '!sel' when nothing of those kinds is selected.
sdk::ErrorCode CollectDragTargets();
// Empties the drag state's list.
void ReleaseDragTargets();

// The first steps of every drag step of a deforming tool: without targets false; when an earlier
// step was applied, its changes are taken back first.
bool BeginDragStep();
// The segment buffer of the path drivers ("g buffer for segments"), made when missing.
sdk::ErrorCode EnsureSegmentBuffer();
void FreeSegmentBuffer();
// The end of a step: the step is applied (the next one takes it back); the buffer stays only
// while some art was deformed.
void EndDragStep(bool deformedSome);

// The point a tool that bends along an axis drags to (Alt: the vertical axis): the cursor; with
// Shift held, the middle of the selection's bounds across the axis.
sdk::RealPoint AxisDragPoint(const sdk::ToolMessage& message, bool vertical);
// Deforms each path of the drag state's list with `deform` and ends the step (the segment buffer
// made first). A failure after some paths were deformed leaves them to be taken back by the next
// step.
sdk::ErrorCode DeformDragPaths(const std::function<sdk::ErrorCode(sdk::ArtHandle path)>& deform);

// The release of a tool that bends along an axis: with a record (`active`) and a moved drag, a
// cancelled drag is taken back; one whose record traces, once the user agrees, is taken back and
// `trace` makes the copies from the drag's current point, which is kept. Then EndRelease.
sdk::ErrorCode ReleaseAxisDrag(const sdk::ToolMessage& message, bool active, bool traceOn,
                               const std::function<sdk::ErrorCode(sdk::RealPoint current)>& trace);
// The trace copies of the drag state's list by `plan`, each deformed by `deform` while the drag's
// current point stands at its trace entry.
sdk::ErrorCode CopyAlongTrace(const TraceCopies& plan, const std::function<sdk::ErrorCode(sdk::ArtHandle copy)>& deform);

// Whether the art carries the selected attribute (a container: it or art inside it is selected).
bool IsSelectedArt(sdk::ArtHandle art);
// The children of a group or compound path, or of a plug-in art's edit art, one by one; the first
// error stops the walk. Other art has none.
sdk::ErrorCode ForEachChild(sdk::ArtHandle art, const std::function<sdk::ErrorCode(sdk::ArtHandle child)>& visit);
// Deforms with `deform` every selected path that is the art or lies under it (see ForEachChild).
sdk::ErrorCode DeformSelectedPaths(sdk::ArtHandle art, const std::function<sdk::ErrorCode(sdk::ArtHandle path)>& deform);

// Whether a release counts as a moved drag: a step was applied and the cursor lies more than 1 pt
// from the previous point on either axis.
bool DragMoved();
// The end of every release: buffers freed, targets dropped, previous point = current point.
void EndRelease();

}  // namespace kaleidon
