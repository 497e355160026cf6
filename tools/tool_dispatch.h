// The tools' mouse dispatch: the cursor of the current tool, the mouse down of the tool the
// message names (its press routine and the start of the drag), the mouse up (its release routine
// and the undo label), and the drag protocol the deforming tools follow.
#pragma once

#include <cstdint>

#include "platform/sdk/messages.h"
#include "platform/sdk/types.h"

namespace kaleidon {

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
// the selection, then groups, compound paths, paths and plug-in art): the drag state's list. The
// previous list is given back first; '!sel' when nothing of those kinds is selected.
sdk::ErrorCode CollectDragTargets();
// Gives the drag state's list back to the host.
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

// Whether a release counts as a moved drag: a step was applied and the cursor lies more than 1 pt
// from the previous point on either axis.
bool DragMoved();
// The end of every release: buffers freed, targets given back, previous point = current point.
void EndRelease();

}  // namespace kaleidon
