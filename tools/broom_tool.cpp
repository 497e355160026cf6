#include "tools/broom_tool.h"

#include <cmath>

#include "core/art_access.h"
#include "core/globals.h"
#include "geometry/art_utilities.h"
#include "suites/host_suites.h"
#include "tools/brush_tool_view_controller.h"
#include "tools/tool_dispatch.h"
#include "tools/trace.h"

namespace kaleidon {
namespace {

constexpr char kBroomRecordName[] = "BroomToolParams";
constexpr char kBroomPresetFile[] = "KALEIDON4_PST_BroomTool.txt";

constexpr BrushToolTraits kBroomTraits{.deformCursor = 16068,
                                       .scaleRate = 0.025,
                                       .hasModes = true,
                                       .pendingAfterResize = true,
                                       .clickMakesNoCopies = true,
                                       .copiesNeedBuffer = false,
                                       .copiesNeedApplied = true,
                                       .altShiftMakesNoCopies = false,
                                       .measuresPaths = false};

BroomToolParams* Record() { return ToolParamsAs<BroomToolParams>(); }

// Whether `art` lies inside `ancestor`.
bool IsInside(sdk::ArtHandle art, sdk::ArtHandle ancestor) {
  for (sdk::ArtHandle parent = ParentOf(art); parent != nullptr; parent = ParentOf(parent))
    if (parent == ancestor) return true;
  return false;
}

// The centre of target i's bounds, the reference it moves by; kept while the target is as at the
// press, as the steps that take the previous one back find it.
bool TargetCentre(int32_t i, sdk::ArtHandle art, RealPoint& centre) {
  BrushTarget* target = BrushTargetAt(i);
  if (target != nullptr && target->asPressed && target->hasCentre) {
    centre = target->centre;
    return true;
  }
  if (!BoundsCentre(art, centre)) return false;
  if (target != nullptr && target->asPressed) {
    target->centre = centre;
    target->hasCentre = true;
  }
  return true;
}

// Target i was written (or may have been, by a failed write): its kept centre no longer holds.
void Moved(int32_t i) {
  if (BrushTarget* target = BrushTargetAt(i)) target->asPressed = false;
}

}  // namespace

KALEIDON4PanelCtrlr* CreateBroomToolCtrlr() {
  auto* controller = new BroomToolCtrlr();
  try {
    BindToolRecord<BroomToolParams>(*controller, kBroomRecordName, kBroomPresetFile,
                                     SetDefaultBroomToolParams);
    controller->view = NewBroomToolView(ToolPanelWindow(), controller);
    controller->AttachView();
  } catch (...) {
    delete controller;
    throw;
  }
  return controller;
}

sdk::ErrorCode BroomDeformPath(sdk::ArtHandle path, RealPoint reference, BrushPathCopy& source, bool& changed) {
  changed = false;
  const BroomToolParams* record = Record();
  if (record == nullptr) return sdk::kNoError;
  const BrushSettings s = BrushSettingsOf(*record);
  const ToolDragState& drag = gGlobals->dragState;
  gBrushMapParams = {s.mode == kBrushSweep ? drag.currentPoint : drag.mouseDownPoint, s.resistance,
                     drag.angleAccumulator};
  RealPoint moved = reference;
  const RealPoint vector = s.mode == kBrushSweep
                               ? RealPoint{drag.currentPoint.h - drag.previousPoint.h, drag.currentPoint.v - drag.previousPoint.v}
                               : RealPoint{drag.currentPoint.h - drag.mouseDownPoint.h, drag.currentPoint.v - drag.mouseDownPoint.v};
  if (!BroomMovePoint(moved, s.radius, s.mode, vector, drag.scaleAccumulator)) return sdk::kNoError;
  const double dx = moved.h - reference.h, dy = moved.v - reference.v;
  if (dx == 0 && dy == 0) return sdk::kNoError;
  // Only a path that moves is read.
  if (const sdk::ErrorCode error = source.Read(path, "buffer 1 for segments")) return error;
  if (source.count < 2) return sdk::kNoError;
  for (int32_t k = 0; k < source.count; ++k) {
    PathSegment& segment = source.segments[k];
    for (RealPoint* p : {&segment.p, &segment.in, &segment.out}) *p = {p->h + dx, p->v + dy};
    if (!std::isfinite(segment.p.h) || !std::isfinite(segment.p.v) || !std::isfinite(segment.in.h) ||
        !std::isfinite(segment.in.v) || !std::isfinite(segment.out.h) || !std::isfinite(segment.out.v))
      return sdk::kNoError;
  }
  if (const sdk::ErrorCode error = sPath->setPathSegments(path, 0, source.count, source.segments)) return error;
  changed = true;
  return sdk::kNoError;
}

sdk::ErrorCode BroomToolMouseDown(sdk::ToolMessage& message) {
  const BroomToolParams* record = Record();
  return BrushMouseDown(message, kBroomTraits, record != nullptr ? ClampAreaRadius(record->areaRadius) : 100);
}

sdk::ErrorCode BroomToolMouseDrag(sdk::ToolMessage& message) {
  BroomToolParams* record = Record();
  if (record == nullptr) return sdk::kNoError;
  const bool perGroup = record->perGroup != 0;
  return BrushDragStep(message, kBroomTraits, BrushSettingsOf(*record), record->areaRadius, [perGroup](bool& changed) {
    const ToolDragState& drag = gGlobals->dragState;
    BrushPathCopy source;
    // Entry 0 is the selection's container.
    for (int32_t i = 1; i < drag.selectedArtCount; ++i) {
      const sdk::ArtHandle art = drag.selectedArt[i];
      const int16_t type = ArtTypeOf(art);
      RealPoint centre;
      bool moved = false;
      sdk::ErrorCode error = sdk::kNoError;
      const int32_t entry = i;
      if (perGroup && (IsContainerType(type) || type == sdk::kArtPlugin)) {
        // Only a fully selected group, or a live object, is one unit, as the trace copies move it;
        // a partly selected group lists its selected paths as entries of their own.
        if (!IsFullySelected(art) || !TargetCentre(i, art, centre)) continue;
        // What it holds follows it in the list (a live object's, the art it was made from): each
        // path moves by the unit's centre, once.
        for (; error == sdk::kNoError && i + 1 < drag.selectedArtCount && IsInside(drag.selectedArt[i + 1], art); ++i) {
          bool pathMoved = false;
          if (ArtTypeOf(drag.selectedArt[i + 1]) == sdk::kArtPath)
            error = BroomDeformPath(drag.selectedArt[i + 1], centre, source, pathMoved);
          moved = moved || pathMoved;
          if (pathMoved || error) Moved(i + 1);
        }
      } else if (type == sdk::kArtPath && TargetCentre(i, art, centre)) {
        error = BroomDeformPath(art, centre, source, moved);
      }
      changed = changed || moved;
      if (moved || error) Moved(entry);
      if (error) return error;
    }
    return sdk::kNoError;
  });
}

sdk::ErrorCode BroomToolMouseUp(sdk::ToolMessage& message) {
  const BroomToolParams* record = Record();
  if (record == nullptr) {
    EndRelease();
    return sdk::kNoError;
  }
  const BrushSettings s = BrushSettingsOf(*record);
  return BrushMouseUp(message, kBroomTraits, s, [&](int32_t entry, sdk::ArtHandle copy) {
    SetBrushSample(s.mode, entry);
    return BroomToolApplyToArt(copy, nullptr);
  });
}

sdk::ErrorCode BroomToolApplyToArt(sdk::ArtHandle art, const RealPoint* reference) {
  const BroomToolParams* record = Record();
  if (record == nullptr) return sdk::kNoError;
  const bool perGroup = record->perGroup != 0;
  const int16_t type = ArtTypeOf(art);
  if (IsContainerType(type) || type == sdk::kArtPlugin) {
    // As the drag moves them: the outermost fully selected container is one unit, moved by its
    // centre; a partly selected one (a group gathering the targets too) is none, its selected
    // paths move on their own.
    RealPoint own;
    const RealPoint* passed = nullptr;
    if (perGroup) passed = reference != nullptr ? reference : IsFullySelected(art) && BoundsCentre(art, own) ? &own : nullptr;
    return ForEachChild(art, [&](sdk::ArtHandle child) { return BroomToolApplyToArt(child, passed); });
  }
  if (type != sdk::kArtPath || !IsSelectedArt(art)) return sdk::kNoError;
  BrushPathCopy source;
  bool changed = false;
  if (reference != nullptr) return BroomDeformPath(art, *reference, source, changed);
  RealPoint centre;
  if (!BoundsCentre(art, centre)) return sdk::kNoError;
  return BroomDeformPath(art, centre, source, changed);
}

}  // namespace kaleidon
