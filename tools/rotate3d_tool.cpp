/*
 * Drives the 3D rotate tool on a selected 3D path live object. Mouse down switches editing to the
 * 3D path filter, syncs the selection to find rotateTargetArt, and draws a rotate guide as
 * feedback art. Mouse up disposes of the guide, writes the record into the target's live art data,
 * regenerates it and restores the previous edit filter. gDragMode gates mouse up, and
 * gEditPGBeforeDrag holds the filter to restore. The annotation shows the centre offset in percent
 * after an Alt press, otherwise the output or input angles.
 */
#include "tools/rotate3d_tool.h"

#include <string>

#include "core/alerts.h"
#include "core/globals.h"
#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/path3d_live_art.h"
#include "filters/pg_ctrlr.h"
#include "filters/pg_view_controller.h"
#include "geometry/path_engine_3d.h"
#include "geometry/rotate_guide_3d.h"
#include "presets/preset_loading.h"
#include "presets/records/path3d.h"
#include "suites/host_suites.h"
#include "tools/tool_registration.h"
#include "ui/window_utilities.h"

namespace kaleidon {
namespace {

constexpr int32_t kTextPrecision = 3;
constexpr double kPercent = 100;

bool gDragMode = false;
int16_t gEditPGBeforeDrag = kNoPG;

_3DTFilterParams& Current3DRecord() { return *PGParamsAs<_3DTFilterParams>(); }

// The 3D path panel while it is open and shown, else null.
PGViewController* Shown3DPathPanel() {
  const ControllerOwner* owner = CurrentControllerOwner();
  // Returns null when the current filter is not the 3D path one, even if a panel is open.
  if (owner == nullptr || owner->pgCtrlr == nullptr || gGlobals->currentPG != kPG3DPath) return nullptr;
  return owner->pgCtrlr->PanelShown() ? owner->pgCtrlr->View() : nullptr;
}

const char* RotateToolTitle() {
  for (const ToolDescription& tool : kTools)
    if (tool.index == kTool3DRotate) return tool.title;
  // Returns an empty title when the tool is missing from kTools.
  return "";
}

// Appends `value` as the host formats it with three decimals.
sdk::ErrorCode AppendNumber(std::string& text, double value) {
  sdk::HostStringHandle number = nullptr;
  if (const sdk::ErrorCode error = sStringFormatUtils->formatNumber(value, kTextPrecision, &number)) return error;
  int32_t length = 0;
  sdk::ErrorCode error = sUnicodeString->utf8Length(number, &length);
  if (error == sdk::kNoError) {
    // The buffer is one byte longer than the length, to leave room for a terminator; only length
    // bytes are appended. For example, a 3-byte number gets a 4-byte buffer and 3 appended bytes.
    std::string utf8(static_cast<std::size_t>(length) + 1, '\0');
    error = sUnicodeString->getUtf8(number, utf8.data(), length + 1);
    if (error == sdk::kNoError) text.append(utf8.data(), static_cast<std::size_t>(length));
  }
  // The handle is disposed whether or not the conversion worked. A formatNumber failure returns
  // earlier, before any handle exists.
  sUnicodeString->dispose(number);
  return error;
}

// Labelled numbers: label[i], value[i] and the unit each, with ", " between them.
sdk::ErrorCode AppendLabelled(std::string& text, const char* const labels[], const double values[], int count,
                            const char* unit) {
  // A formatting error stops the text partway; the caller then returns that error and makes no
  // string.
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ", ";
    text += labels[i];
    if (const sdk::ErrorCode error = AppendNumber(text, values[i])) return error;
    text += unit;
  }
  return sdk::kNoError;
}

}  // namespace

sdk::ErrorCode _3DPGRotateToolCtrlr::GetAnnotationText(sdk::HostStringHandle* text) {
  *text = nullptr;
  const _3DTFilterParams& record = Current3DRecord();
  std::string built;
  sdk::ErrorCode error = sdk::kNoError;
  // An Alt press sets notifyAtMouseUp after moving the centre offset, so the offset shows as a
  // percentage: 0.25 becomes 25 before the host formats it.
  if (gGlobals->dragState.notifyAtMouseUp != 0) {
    static constexpr const char* kLabels[] = {"H:", "V:"};
    const double ratios[] = {record.centreOffset.h * kPercent, record.centreOffset.v * kPercent};
    error = AppendLabelled(built, kLabels, ratios, 2, "%");
  } else if (TurnsAfterDeformation(record)) {
    static constexpr const char* kLabels[] = {"X:", "Y:", "Z:"};
    error = AppendLabelled(built, kLabels, record.outputAngles, 3, "°");
  } else {
    static constexpr const char* kLabels[] = {"x:", "y:", "z:"};
    error = AppendLabelled(built, kLabels, record.inputAngles, 3, "°");
  }
  if (error != sdk::kNoError) return error;
  return sUnicodeString->newFromUtf8(built.c_str(), text);
}

KALEIDON4PanelCtrlr* Create3DRotateToolCtrlr() { return new _3DPGRotateToolCtrlr(); }

sdk::ErrorCode Rotate3DToolMouseDown(sdk::ToolMessage& message) {
  // This is cleared first, so mouse up does nothing after a press off a 3D path group.
  gDragMode = false;
  if (GetSelectedLiveObjectGroup(false) != gGlobals->groupHandles[kPG3DPath]) return sdk::kNoError;
  ToolDragState& drag = gGlobals->dragState;
  // Editing is switched to the 3D path filter for the drag, and mouse up puts the saved filter
  // back.
  gEditPGBeforeDrag = gGlobals->editPG;
  gGlobals->editPG = kPG3DPath;
  drag.toolCentre = message.cursor;
  gDragMode = true;
  // The kPrepareRotateTool sync is what sets the target. If it is still null afterwards, the press
  // ends with the drag mode on, so mouse up still restores editPG.
  rotateTargetArt = nullptr;
  // The target's record replaces the panel's: the panel's style keeps its values, as when the
  // panel loads a selected object.
  if (Shown3DPathPanel() != nullptr) SavePreset(Current3DRecord().header, kLastSetting);
  // A sync error is shown but not returned; whether a target was found decides what follows.
  if (const sdk::ErrorCode error = _3DTransSyncSelection(Sync3D::kPrepareRotateTool)) ShowErrorAlert(error);
  if (rotateTargetArt == nullptr) return sdk::kNoError;
  _3DTFilterParams& record = Current3DRecord();
  if ((message.modifiers & sdk::kModifierAlt) != 0) {
    // With Alt, the press itself moves the centre offset.
    Update3DOffsetFromDrag(record, message.cursor);
    drag.notifyAtMouseUp = 1;
  } else {
    drag.notifyAtMouseUp = 0;
  }
  Pick3DGuideColor(rotateTargetArt, drag.rotateOutlineColour);
  drag.feedbackArt = nullptr;
  // The guide is centred on the bounds centre moved by the origin offset, and it is kept as
  // feedback art for mouse up to dispose of.
  Build3DRotateGuide(rotateTargetArt,
                     {record.boundsCentre.h + record.originOffset.h, record.boundsCentre.v + record.originOffset.v},
                     drag.feedbackArt);
  drag.dragPending = 1;
  gGlobals->annotationRequested = 1;
  return sdk::kNoError;
}

sdk::ErrorCode Rotate3DToolMouseUp(sdk::ToolMessage& message) {
  if (!gDragMode) return sdk::kNoError;
  gDragMode = false;
  ToolDragState& drag = gGlobals->dragState;
  drag.toolCentre = message.cursor;
  if (drag.feedbackArt != nullptr) sArt->disposeArt(drag.feedbackArt);
  drag.feedbackArt = nullptr;
  // The preview's working set goes whatever happens; the rebuild makes its own.
  Free3DPathsInfo(gGlobals->paths3D);
  // The target is taken and cleared before writing, so a failed write leaves no target behind.
  const sdk::ArtHandle target = rotateTargetArt;
  rotateTargetArt = nullptr;
  sdk::ErrorCode result = sdk::kNoError;
  if (target != nullptr) {
    // Regeneration runs only after the record was written without error.
    result = WriteLiveArtData(target, Current3DRecord().header);
    if (result == sdk::kNoError) result = _3DTransRegenerateLiveArt(target);
  }
  drag.notifyAtMouseUp = 0;
  // The filter is restored before any error return, so a failure still gives editing back to the
  // filter in use before the press.
  gGlobals->editPG = gEditPGBeforeDrag;
  if (result != sdk::kNoError) {
    ShowErrorAlert(result);
    return result;
  }
  // Without a target nothing changed: the step keeps whatever label the host gives it.
  if (target == nullptr) return sdk::kNoError;
  SetUndoText(RotateToolTitle(), false);
  // The shown panel reloads as if from art, picking up the record just written.
  if (PGViewController* panel = Shown3DPathPanel()) panel->UpdateControls(kUpdateLoadedFromArt);
  return sdk::kNoError;
}

bool Rotate3DToolDragging() { return gDragMode; }

}  // namespace kaleidon
