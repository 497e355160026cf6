/*
 * Connects the craft tool to the shared brush routines: it creates the tool's controller with its
 * record and view, and its press, drag and release handlers pass the craft traits and the clamped
 * settings to those routines. Each drag step runs DeformSelectedPaths with CraftDeformPath and the
 * step's reach. The release deforms each trace copy through CraftToolApplyToArt after
 * SetBrushSample has set the drag state to that copy's entry. Every handler reads the record
 * afresh and does no deforming when there is none.
 */
#include "tools/craft_tool.h"

#include "core/art_access.h"
#include "core/globals.h"
#include "suites/host_suites.h"
#include "tools/brush_tool_view_controller.h"
#include "tools/tool_dispatch.h"
#include "tools/trace.h"

namespace kaleidon {
namespace {

constexpr char kCraftRecordName[] = "CraftToolParams";
constexpr char kCraftPresetFile[] = "KALEIDON4_PST_CraftTool.txt";

// These traits give the tool modes and the axis lock, measure the paths at the press, and make no
// copies for a click or for Alt+Shift.
constexpr BrushToolTraits kCraftTraits{.deformCursor = 16055,
                                       .scaleRate = 0.05,
                                       .hasModes = true,
                                       .pendingAfterResize = false,
                                       .clickMakesNoCopies = true,
                                       .copiesNeedBuffer = true,
                                       .copiesNeedApplied = true,
                                       .altShiftMakesNoCopies = true,
                                       .measuresPaths = true};

// Null when no record is bound; each caller here checks for that.
CraftToolParams* Record() { return ToolParamsAs<CraftToolParams>(); }

}  // namespace

KALEIDON4PanelCtrlr* CreateCraftToolCtrlr() {
  auto* controller = new CraftToolCtrlr();
  // If binding or making the view throws, the controller is deleted and the exception is passed
  // on, so no half-built controller is returned.
  try {
    BindToolRecord<CraftToolParams>(*controller, kCraftRecordName, kCraftPresetFile,
                                     SetDefaultCraftToolParams);
    controller->view = NewCraftToolView(ToolPanelWindow(), controller);
    controller->AttachView();
  } catch (...) {
    delete controller;
    throw;
  }
  return controller;
}

sdk::ErrorCode CraftDeformPath(sdk::ArtHandle path, BrushPathCopy& source, bool& changed) {
  // Cleared first, so every early return reports the path as unchanged.
  changed = false;
  const CraftToolParams* record = Record();
  const ToolDragState& drag = gGlobals->dragState;
  // Without a record or the drag's segment buffer, the call succeeds and leaves the path
  // untouched.
  if (record == nullptr || drag.segmentBuffer == nullptr) return sdk::kNoError;
  const BrushSettings s = BrushSettingsOf(*record);
  if (const sdk::ErrorCode error = source.Read(path, "buffer 2 for segments")) return error;
  // A path with fewer than two segments is left as it was read.
  if (source.count < 2) return sdk::kNoError;
  int32_t count = 0;
  if (const sdk::ErrorCode error = CraftSegments(drag, s.mode, s.resistance, s.radius, source.segments, source.count,
                                                 source.closed, drag.segmentBuffer, count))
    return error;
  // Empty or identical output writes nothing and leaves changed false, which lets
  // DeformSelectedPaths drop the buffer when no path changed.
  if (count == 0 || SameSegments(source.segments, source.count, drag.segmentBuffer, count)) return sdk::kNoError;
  if (const sdk::ErrorCode error = WriteBrushPath(path, source, drag.segmentBuffer, count)) return error;
  changed = true;
  return sdk::kNoError;
}

sdk::ErrorCode CraftToolMouseDown(sdk::ToolMessage& message) {
  const CraftToolParams* record = Record();
  // Without a record the press uses a radius of 100, the same as the BrushSettings default.
  return BrushMouseDown(message, kCraftTraits, record != nullptr ? ClampAreaRadius(record->areaRadius) : 100);
}

sdk::ErrorCode CraftToolMouseDrag(sdk::ToolMessage& message) {
  CraftToolParams* record = Record();
  if (record == nullptr) return sdk::kNoError;
  const BrushSettings s = BrushSettingsOf(*record);
  // The record's radius field is passed by reference so that an Alt resize writes it, and the
  // reach uses the mode and radius taken at the start of this step.
  return BrushDragStep(message, kCraftTraits, s, record->areaRadius, [&s](bool& changed) {
    return DeformSelectedPaths(CraftDeformPath, CraftReach(gGlobals->dragState, s.mode, s.radius), changed);
  });
}

sdk::ErrorCode CraftToolMouseUp(sdk::ToolMessage& message) {
  const CraftToolParams* record = Record();
  // Even without a record, the release is ended.
  if (record == nullptr) {
    EndRelease();
    return sdk::kNoError;
  }
  const BrushSettings s = BrushSettingsOf(*record);
  return BrushMouseUp(message, kCraftTraits, s, [&](int32_t entry, sdk::ArtHandle copy) {
    // Sets the drag state to the entry's sample so that the copy is deformed as at that point of
    // the trace.
    SetBrushSample(s.mode, entry);
    return CraftToolApplyToArt(copy);
  });
}

sdk::ErrorCode CraftToolApplyToArt(sdk::ArtHandle art) {
  // Selected paths are deformed, and other art is searched through its children; each path gets
  // its own source copy, and the copy's host block lives only as long as that object.
  if (ArtTypeOf(art) == sdk::kArtPath) {
    if (!IsSelectedArt(art)) return sdk::kNoError;
    BrushPathCopy source;
    bool changed = false;
    return CraftDeformPath(art, source, changed);
  }
  return ForEachChild(art, CraftToolApplyToArt);
}

}  // namespace kaleidon
