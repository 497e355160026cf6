/*
 * Routes the host's tool messages. The press and release of each built deforming tool go through
 * its table entry, the live 3D rotate tool goes through its own routines, and the cursor follows
 * the tool and the modifiers. Between press and release the drag state holds the targets collected
 * here, the segment buffer and the pending flag. Every drag step after the first undoes the
 * previous step, so each one deforms the art as it was at the press. At the release the drag is
 * undone, rerun along the trace or kept, and EndRelease then frees the trace, the buffer and the
 * targets.
 */
#include "tools/tool_dispatch.h"

#include <cmath>
#include <vector>

#include "core/alerts.h"
#include "core/art_access.h"
#include "core/globals.h"
#include "geometry/path_segment.h"
#include "presets/records/tools.h"
#include "suites/host_suites.h"
#include "tools/broom_tool.h"
#include "tools/craft_tool.h"
#include "tools/lens_tool.h"
#include "tools/rotate3d_tool.h"
#include "tools/rough_tool.h"
#include "tools/tool_registration.h"
#include "tools/trace.h"
#include "tools/warp_tool.h"
#include "tools/wave_tool.h"

namespace kaleidon {
namespace {

// Returned when the selection yields no target besides its container.
constexpr sdk::ErrorCode kNothingSelected = sdk::fourCC("!sel");

// The press and release routines of the deforming tools that are built, by ToolIndex; the drag
// routines are the core's (one per tool).
struct DeformingTool {
  ToolIndex index;
  sdk::ErrorCode (*press)(sdk::ToolMessage& message);
  sdk::ErrorCode (*release)(sdk::ToolMessage& message);
};
constexpr DeformingTool kDeformingTools[] = {
    {kToolWarp, WarpToolMouseDown, WarpToolMouseUp},
    {kToolWave, WaveToolMouseDown, WaveToolMouseUp},
    {kToolLens, LensCollectTargets, LensToolMouseUp},
    {kToolCraft, CraftToolMouseDown, CraftToolMouseUp},
    {kToolRough, RoughToolMouseDown, RoughToolMouseUp},
    {kToolBroom, BroomToolMouseDown, BroomToolMouseUp},
};

const DeformingTool* DeformingToolOf(int16_t index) {
  for (const DeformingTool& tool : kDeformingTools)
    if (tool.index == index) return &tool;
  return nullptr;
}

// The cursors by tool: without Alt, with Alt, with Alt and Shift. The warp and wave tools take
// theirs from the style (id + 1 is the vertical variant shown with Alt).
struct ToolCursors {
  ToolIndex index;
  int16_t plain, alt, altShift;
};
// Warp and wave are absent here; their cursors come from StyleCursor.
constexpr ToolCursors kToolCursors[] = {
    {kToolLens, 16057, 16050, 16050},  {kToolCraft, 16054, 16050, 16510}, {kToolRough, 16056, 16050, 16510},
    {kToolBroom, 16068, 16050, 16050}, {kTool3DRotate, 17060, 16050, 16050},
};

const char* ToolTitle(int16_t index) {
  for (const ToolDescription& tool : kTools)
    if (tool.index == index) return tool.title;
  return nullptr;
}

// Any index other than warp is treated as wave, and a missing record uses style 0.
int16_t StyleCursor(int16_t index) {
  if (index == kToolWarp) {
    const auto* record = ToolParamsAs<WarpToolParams>();
    return WarpCursorId(record != nullptr ? record->style : 0, false);
  }
  const auto* record = ToolParamsAs<WaveToolParams>();
  return WaveCursorId(record != nullptr ? record->style : 0, false);
}

// Where every drag of a deforming tool starts.
void StartDrag(const sdk::ToolMessage& message) {
  ToolDragState& drag = gGlobals->dragState;
  StartTrace(message.cursor);
  // 1 marks that no step has run yet, so the first BeginDragStep does not undo.
  drag.dragPending = 1;
  // All three points start at the press, so the first step measures from it.
  drag.mouseDownPoint = drag.previousPoint = drag.currentPoint = message.cursor;
  drag.pressTime = message.time;
  // A buffer left from an earlier drag is freed; the first DeformDragPaths makes a new one.
  FreeSegmentBuffer();
}

bool IsTargetType(int16_t type) {
  // The kinds a drag works on: groups, compound paths, paths and live (plug-in) objects.
  return type == sdk::kArtGroup || type == sdk::kArtCompoundPath || type == sdk::kArtPath || type == sdk::kArtPlugin;
}

// The drag's targets (the drag state's list points into it).
std::vector<sdk::ArtHandle> gTargets;

// Adds the selected art of those kinds under `art` (in a live object: in its edit art, the art it
// was made from), in document order, a container before its contents.
sdk::ErrorCode AddSelectedInside(sdk::ArtHandle art) {
  // Recurses into every child, selected or not, so selected art inside an unselected group is
  // still found; a container is pushed before its children.
  return ForEachChild(art, [](sdk::ArtHandle child) {
    if (IsTargetType(ArtTypeOf(child)) && IsSelectedArt(child)) gTargets.push_back(child);
    return AddSelectedInside(child);
  });
}

}  // namespace

int16_t ToolIndexOfHandle(sdk::ToolHandle tool) {
  if (tool == nullptr) return kNoTool;
  // The slot a handle is registered in is its tool index.
  for (int16_t index = 0; index < kToolHandleSlots; ++index)
    if (gGlobals->toolHandles[index] == tool) return index;
  return kNoTool;
}

sdk::ErrorCode SetToolCursor(sdk::ToolMessage& message) {
  const int16_t index = ToolIndexOfHandle(message.tool);
  const bool alt = (message.modifiers & sdk::kModifierAlt) != 0;
  const bool shift = (message.modifiers & sdk::kModifierShift) != 0;
  int16_t id = 0;
  if (index == kToolWarp || index == kToolWave) {
    // With Alt the next cursor id after the style's is used.
    id = static_cast<int16_t>(StyleCursor(index) + (alt ? 1 : 0));
  } else {
    for (const ToolCursors& cursors : kToolCursors)
      if (cursors.index == index) id = alt ? (shift ? cursors.altShift : cursors.alt) : cursors.plain;
  }
  // Id 0 leaves both the cursor and the drag state untouched.
  if (id == 0) return sdk::kNoError;
  gGlobals->dragState.cursorId = id;
  sUser->setCursor(id, gGlobals->cursorManager);
  return sdk::kNoError;
}

sdk::ErrorCode DispatchToolMouseDown(sdk::ToolMessage& message) {
  if (const DeformingTool* tool = DeformingToolOf(ToolIndexOfHandle(message.tool))) {
    // Targets of the earlier drag are dropped before the tool's press collects new ones.
    ReleaseDragTargets();
    // A failing press returns at once, without starting the drag or setting the cursor.
    if (const sdk::ErrorCode error = tool->press(message)) return error;
    StartDrag(message);
  } else if (ToolIndexOfHandle(message.tool) == kTool3DRotate) {
    Rotate3DToolMouseDown(message);
  }
  SetToolCursor(message);
  return sdk::kNoError;
}

sdk::ErrorCode DispatchToolMouseUp(sdk::ToolMessage& message) {
  SetToolCursor(message);
  const int16_t index = ToolIndexOfHandle(message.tool);
  sdk::ErrorCode result = sdk::kNoError;
  if (const DeformingTool* tool = DeformingToolOf(index)) {
    result = tool->release(message);
    // The undo step is labelled with the tool's title only after a successful release.
    if (result == sdk::kNoError) SetUndoText(ToolTitle(index), false);
  } else if (index == kTool3DRotate) {
    result = Rotate3DToolMouseUp(message);
  }
  SetToolCursor(message);
  return result;
}

sdk::ErrorCode CollectDragTargets() {
  ReleaseDragTargets();
  sdk::ArtHandle* arts = nullptr;
  int32_t count = 0;
  if (const sdk::ErrorCode error = sMatchingArt->getSelectedArt(&arts, &count)) return error;
  // Entry 0, the selection's container, stays; the other entries keep the kinds worked on, in
  // their order. The host lists a live object without the art it was made from; the walks of the
  // trace copies deform that art's selected paths in every copy, so a drag deforms them too: they
  // follow their live object, as a selected group's members follow it.
  sdk::ErrorCode error = sdk::kNoError;
  for (int32_t i = 0; i < count && error == sdk::kNoError; ++i) {
    const int16_t type = ArtTypeOf(arts[i]);
    if (i > 0 && !IsTargetType(type)) continue;
    gTargets.push_back(arts[i]);
    if (i > 0 && type == sdk::kArtPlugin) error = AddSelectedInside(arts[i]);
  }
  // The host's list is freed once copied, on the error path too.
  sMemory->disposeMemory(arts);
  // Two entries are the least a drag needs: the container and one target. A selection of the
  // container alone gives kNothingSelected.
  if (error == sdk::kNoError && gTargets.size() < 2) error = kNothingSelected;
  if (error != sdk::kNoError) {
    // On any error the list is emptied and the drag state keeps the null list that
    // ReleaseDragTargets set.
    gTargets.clear();
    return error;
  }
  // The drag state points into gTargets, so gTargets must not grow or change until
  // ReleaseDragTargets.
  gGlobals->dragState.selectedArt = gTargets.data();
  gGlobals->dragState.selectedArtCount = static_cast<int32_t>(gTargets.size());
  return sdk::kNoError;
}

void ReleaseDragTargets() {
  ToolDragState& drag = gGlobals->dragState;
  gTargets = {};
  drag.selectedArt = nullptr;
  drag.selectedArtCount = 0;
}

bool BeginDragStep() {
  ToolDragState& drag = gGlobals->dragState;
  // Without targets the step does nothing, and the caller skips it.
  if (drag.selectedArt == nullptr || drag.selectedArtCount < 2) return false;
  // Each step deforms the art as it was at the press.
  if (drag.dragPending == 0) sUndo->undoChanges();
  return true;
}

sdk::ErrorCode EnsureSegmentBuffer() {
  ToolDragState& drag = gGlobals->dragState;
  // One buffer of kSegmentBufferSlots segments is made per drag and kept across steps until it is
  // freed.
  if (drag.segmentBuffer != nullptr) return sdk::kNoError;
  void* block = nullptr;
  if (const sdk::ErrorCode error =
          sBlocks->allocateBlock(sizeof(PathSegment) * kSegmentBufferSlots, "g buffer for segments", &block))
    return error;
  drag.segmentBuffer = static_cast<PathSegment*>(block);
  return sdk::kNoError;
}

void FreeSegmentBuffer() {
  ToolDragState& drag = gGlobals->dragState;
  if (drag.segmentBuffer != nullptr) sBlocks->freeBlock(drag.segmentBuffer);
  drag.segmentBuffer = nullptr;
}

void EndDragStep(bool deformedSome) {
  gGlobals->dragState.dragPending = 0;
  // A step that deformed nothing frees the buffer, so DragMoved answers false until a later step
  // deforms a path.
  if (!deformedSome) FreeSegmentBuffer();
}

RealPoint AxisDragPoint(const sdk::ToolMessage& message, bool vertical) {
  RealPoint point = message.cursor;
  // Shift pins one axis to the centre of the selection bounds: with left 0 and right 200, h
  // becomes 100.
  if ((message.modifiers & sdk::kModifierShift) != 0) {
    const sdk::RealRect& box = gGlobals->dragState.selectionBounds;
    if (vertical)
      point.v = box.top / 2 + box.bottom / 2;
    else
      point.h = box.left / 2 + box.right / 2;
  }
  return point;
}

sdk::ErrorCode DeformDragPaths(const std::function<sdk::ErrorCode(sdk::ArtHandle path)>& deform) {
  if (const sdk::ErrorCode error = EnsureSegmentBuffer()) return error;
  ToolDragState& drag = gGlobals->dragState;
  bool deformed = false;
  for (int32_t i = 0; i < drag.selectedArtCount; ++i) {
    const sdk::ArtHandle art = drag.selectedArt[i];
    // Only paths among the targets are deformed; members of containers are not reached here.
    if (ArtTypeOf(art) != sdk::kArtPath) continue;
    if (const sdk::ErrorCode error = deform(art)) {
      // When earlier paths were already changed, pending is cleared so the next step undoes them.
      if (deformed) drag.dragPending = 0;
      return error;
    }
    deformed = true;
  }
  EndDragStep(deformed);
  return sdk::kNoError;
}

sdk::ErrorCode ReleaseAxisDrag(const sdk::ToolMessage& message, bool active, bool traceOn,
                               const std::function<sdk::ErrorCode(sdk::RealPoint current)>& trace) {
  sdk::ErrorCode result = sdk::kNoError;
  // Nothing is undone or traced unless a step deformed some path and the last step moved more than
  // one point on an axis.
  if (active && DragMoved()) {
    ToolDragState& drag = gGlobals->dragState;
    if ((message.modifiers & kModifierCancel) != 0) {
      sUndo->undoChanges();
    } else if (traceOn && AskToTrace()) {
      // The live result is undone first, so the copies start from the art as it was at the press;
      // the current point, which the trace moves, is put back afterwards.
      sUndo->undoChanges();
      const RealPoint current = drag.currentPoint;
      result = trace(current);
      drag.currentPoint = current;
    }
  }
  // Runs on every way out, ending the drag.
  EndRelease();
  return result;
}

sdk::ErrorCode CopyAlongTrace(const TraceCopies& plan, const std::function<sdk::ErrorCode(sdk::ArtHandle copy)>& deform) {
  ToolDragState& drag = gGlobals->dragState;
  return MakeTraceCopies(drag.selectedArt, drag.selectedArtCount, plan, [&](int32_t entry, sdk::ArtHandle copy, bool) {
    // Each copy is deformed with its trace entry's point as the current point.
    drag.currentPoint = gTrace.entries[entry];
    return deform(copy);
  });
}

bool IsSelectedArt(sdk::ArtHandle art) {
  // A failing attribute query counts as unselected.
  uint32_t attributes = 0;
  return sArt->getArtUserAttributes(art, sdk::kArtSelected, &attributes) == sdk::kNoError &&
         (attributes & sdk::kArtSelected) != 0;
}

sdk::ErrorCode ForEachChild(sdk::ArtHandle art, const std::function<sdk::ErrorCode(sdk::ArtHandle child)>& visit) {
  // Live objects are walked through their edit art, and groups and compound paths directly; other
  // kinds have no children. The first error a visit returns stops the walk.
  const int16_t type = ArtTypeOf(art);
  sdk::ArtHandle parent = art;
  if (type == sdk::kArtPlugin) {
    if (const sdk::ErrorCode error = sPluginGroup->getEditArt(art, &parent)) return error;
  } else if (type != sdk::kArtGroup && type != sdk::kArtCompoundPath) {
    return sdk::kNoError;
  }
  for (sdk::ArtHandle child = FirstChildOf(parent); child != nullptr; child = NextSiblingOf(child))
    if (const sdk::ErrorCode error = visit(child)) return error;
  return sdk::kNoError;
}

sdk::ErrorCode DeformSelectedPaths(sdk::ArtHandle art, const std::function<sdk::ErrorCode(sdk::ArtHandle path)>& deform) {
  // Paths are deformed only when selected; containers are descended through ForEachChild.
  if (ArtTypeOf(art) == sdk::kArtPath) return IsSelectedArt(art) ? deform(art) : sdk::kNoError;
  return ForEachChild(art, [&](sdk::ArtHandle child) { return DeformSelectedPaths(child, deform); });
}

bool DragMoved() {
  const ToolDragState& drag = gGlobals->dragState;
  // With previous point (10,10), a current point of (11.5,10) counts as moved, but (11,11) does
  // not.
  return drag.segmentBuffer != nullptr && drag.dragPending == 0 &&
         (std::fabs(drag.currentPoint.h - drag.previousPoint.h) > 1 ||
          std::fabs(drag.currentPoint.v - drag.previousPoint.v) > 1);
}

void EndRelease() {
  ToolDragState& drag = gGlobals->dragState;
  FreeTrace();
  FreeSegmentBuffer();
  ReleaseDragTargets();
  // Afterwards previous and current are equal, so DragMoved answers false until the points move
  // again.
  drag.previousPoint = drag.currentPoint;
}

}  // namespace kaleidon
