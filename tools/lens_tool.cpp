#include "tools/lens_tool.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/art_access.h"
#include "core/globals.h"
#include "geometry/art_utilities.h"
#include "suites/host_suites.h"
#include "tools/lens_tool_view_controller.h"
#include "tools/tool_dispatch.h"
#include "tools/trace.h"
#include "ui/host_ui.h"

namespace kaleidon {
namespace {

constexpr char kLensRecordName[] = "LensToolParams";
constexpr char kLensPresetFile[] = "KALEIDON4_PST_LensTool.txt";

constexpr int16_t kLensCursorId = 16057;
constexpr char kInternalNotifier[] = "ZvBT KALEIDON4 Internal Notifier";
constexpr char kToolSendData[] = "Tool Send Data";
// The outline's handles: the usual four-arc approximation of an ellipse.
constexpr Real kEllipseHandle = 0.55229;

// Beside each trace entry of the lens (its position, in the shared trace buffer): the lens size
// at a sample (trace mode 0), or the stepped amount (the other modes: the first value for the
// fish-eye, magnifier and twirl, both for the tone lens's factors).
std::vector<RealPoint> gEntryValues;

// What the press measured of each drag target's points (by its index among the targets): every step
// starts from those points again, the previous step taken back, so that a step passes by, unread, each path
// the lens cannot reach, and the paths it reached before are put back by that taking back alone.
std::vector<LensPathExtent> gTargetExtents;

// Measures the targets' paths once at the press; a path that cannot be read is left to the steps,
// which read it and answer its error.
void MeasureTargets() {
  const ToolDragState& drag = gGlobals->dragState;
  gTargetExtents.assign(static_cast<std::size_t>(std::max(drag.selectedArtCount, 0)), LensPathExtent{});
  std::vector<PathSegment> segments;
  for (int32_t i = 0; i < drag.selectedArtCount; ++i) {
    const sdk::ArtHandle art = drag.selectedArt[i];
    bool closed = false;
    if (ArtTypeOf(art) != sdk::kArtPath || ReadPathSegments(art, segments) != sdk::kNoError ||
        sPath->getPathClosed(art, &closed) != sdk::kNoError)
      continue;
    gTargetExtents[static_cast<std::size_t>(i)] =
        LensPathExtentOf(segments.data(), static_cast<int32_t>(segments.size()), closed);
  }
}

LensToolParams* Record() { return ToolParamsAs<LensToolParams>(); }

double TraceInterval(const LensToolParams& record) {
  return std::isfinite(record.traceInterval) ? std::clamp(record.traceInterval, 1.0, 4000.0) : 10.0;
}

// Whether the record's amount leaves the art as it is (the tone lens always goes on).
bool IsNeutral(const LensToolParams& record) {
  return record.lensType != kLensTone && SetUpLens(LensAmountsOf(record)).map == nullptr;
}

// The lens reaches into plug-in art's edit art as into groups.
bool HoldsArt(int16_t type) { return IsContainerType(type) || type == sdk::kArtPlugin; }

// The lens centre for a lens whose right-bottom corner is `corner`.
RealPoint CentreFromCorner(RealPoint corner, RealPoint size) {
  return {corner.h - size.h / 2, corner.v + size.v / 2};
}

// The tone lens over the drag's targets: paths about their own centres, or with "グループ単位"
// about the centre of the top-level group they stand in. Top level is art standing in a layer,
// whichever of the selection's layers (the list holds a partly selected group before its selected
// members, so a member follows its own top-level group). `deformed` tells whether a path was met.
sdk::ErrorCode ToneWalk(const LensToolParams& record, bool& deformed) {
  const ToolDragState& drag = gGlobals->dragState;
  const RealPoint size = ClampLensSize(record.areaSize);
  bool haveGroupCentre = false;
  RealPoint groupCentre;
  for (int32_t i = 0; i < drag.selectedArtCount; ++i) {
    const sdk::ArtHandle art = drag.selectedArt[i];
    const int16_t type = ArtTypeOf(art);
    const sdk::ArtHandle parent = ParentOf(art);
    const bool topLevel = parent != nullptr && IsLayerGroup(parent);
    if (record.perGroup != 0 && HoldsArt(type) && topLevel) {
      haveGroupCentre = BoundsCentre(art, groupCentre);
    } else if (type == sdk::kArtPath) {
      RealPoint centre;
      if (!BoundsCentre(art, centre)) continue;
      if (!topLevel && record.perGroup != 0 && haveGroupCentre) centre = groupCentre;
      if (const sdk::ErrorCode error = LensScaleSegments(drag, art, &centre, kLensTone, record.minSize, size))
        return error;
      deformed = true;
    }
  }
  return sdk::kNoError;
}

// The lens's amounts of trace entry j of a step mode: from neutral to the record's amount.
RealPoint SteppedAmount(int16_t mode, int32_t j, int32_t steps, RealPoint neutral, RealPoint target,
                        RealPoint previous) {
  const double f = static_cast<double>(j) / steps;
  const auto at = [&](double n, double s, double before) {
    switch ((mode - 1) % 3) {
      case 0: return before + (s - n) / steps;
      case 1: return n + (s - n) * f * f;
      default: return n + (s - n) * (1 - (f - 1) * (f - 1));
    }
  };
  return {at(neutral.h, target.h, previous.h), at(neutral.v, target.v, previous.v)};
}

// The amounts of the record's lens type as entry values, and back.
RealPoint AmountOf(const LensToolParams& record) {
  switch (record.lensType) {
    case kLensFishEye: return {record.thickness, 0};
    case kLensMagnify: return {record.magnification, 0};
    case kLensTwirl: return {record.twirlAngle, 0};
    default: return record.minSize;
  }
}
RealPoint NeutralAmountOf(int16_t type) {
  switch (type) {
    case kLensMagnify: return {1, 0};
    case kLensTone: return {1, 1};
    default: return {0, 0};
  }
}
void SetAmount(LensToolParams& record, RealPoint amount) {
  switch (record.lensType) {
    case kLensFishEye: record.thickness = amount.h; break;
    case kLensMagnify: record.magnification = amount.h; break;
    case kLensTwirl: record.twirlAngle = amount.h; break;
    default: record.minSize = amount; break;
  }
}

// The entries of a release: the samples plus the release point (mode 0), or the current lens
// position steps + 1 times with the amounts stepped from neutral (entry 0) to the record's.
sdk::ErrorCode MakeLensEntries(const LensToolParams& record, int16_t mode) {
  const ToolDragState& drag = gGlobals->dragState;
  if (mode == kTraceFollowDrag) {
    if (gTrace.entries == nullptr) return sdk::kNoError;
    if (const sdk::ErrorCode error = AddTraceEntry(drag.currentPoint)) return error;
    gEntryValues.push_back(ClampLensSize(record.areaSize));
    return sdk::kNoError;
  }
  const int32_t steps = TraceStepCount(record.traceSteps);
  FreeTrace();
  gEntryValues.clear();
  const RealPoint neutral = NeutralAmountOf(record.lensType), target = AmountOf(record);
  RealPoint value = neutral;
  for (int32_t j = 0; j <= steps; ++j) {
    if (j > 0) value = SteppedAmount(mode, j, steps, neutral, target, value);
    if (const sdk::ErrorCode error = AddTraceEntry(drag.currentPoint)) return error;
    gEntryValues.push_back(value);
  }
  return sdk::kNoError;
}

// The trace copies of a release answered yes, with the record's values put back afterwards.
sdk::ErrorCode MakeLensCopies(LensToolParams& record, bool ownLayers) {
  ToolDragState& drag = gGlobals->dragState;
  if (drag.selectedArt == nullptr || drag.selectedArtCount < 2) return sdk::kNoError;
  const int16_t mode = std::clamp<int16_t>(record.traceMode, 0, kTraceModeCount - 1);
  if (const sdk::ErrorCode error = MakeLensEntries(record, mode)) return error;
  const LensToolParams saved = record;
  const RealPoint savedCorner = drag.currentPoint, savedCentre = drag.toolCentre;
  const TraceCopies plan{1, IsRoundTrip(mode), false, ownLayers};
  const sdk::ErrorCode result = MakeTraceCopies(
      drag.selectedArt, drag.selectedArtCount, plan,
      [&](int32_t entry, sdk::ArtHandle copy, bool several) -> sdk::ErrorCode {
        if (static_cast<std::size_t>(entry) >= gEntryValues.size()) return sdk::kNoError;
        if (mode == kTraceFollowDrag) {
          drag.currentPoint = gTrace.entries[entry];
          record.areaSize = gEntryValues[entry];
          drag.toolCentre = CentreFromCorner(drag.currentPoint, record.areaSize);
        } else {
          SetAmount(record, gEntryValues[entry]);
        }
        return record.lensType == kLensTone ? LensToolApplyToneToArt(copy, copy, nullptr, several)
                                            : LensToolApplyToArt(copy);
      });
  record.thickness = saved.thickness;
  record.magnification = saved.magnification;
  record.twirlAngle = saved.twirlAngle;
  record.minSize = saved.minSize;
  record.areaSize = saved.areaSize;
  drag.currentPoint = savedCorner;
  drag.toolCentre = savedCentre;
  return result;
}

// Reads a host string made by the host as UTF-8, and disposes of it.
std::string TakeText(sdk::HostStringHandle text) {
  std::string bytes;
  int32_t length = 0;
  if (text != nullptr && sUnicodeString->utf8Length(text, &length) == sdk::kNoError && length > 0) {
    bytes.assign(static_cast<std::size_t>(length) + 1, '\0');
    if (sUnicodeString->getUtf8(text, bytes.data(), length + 1) == sdk::kNoError)
      bytes.resize(static_cast<std::size_t>(length));
    else
      bytes.clear();
  }
  if (text != nullptr) sUnicodeString->dispose(text);
  return bytes;
}

}  // namespace

LensAmounts LensAmountsOf(const LensToolParams& record) {
  LensAmounts amounts;
  amounts.type = record.lensType;
  amounts.thickness = record.thickness;
  amounts.magnification = record.magnification;
  amounts.twirlAngle = record.twirlAngle;
  amounts.cycle = record.twirlCycle;
  amounts.size = record.areaSize;
  return amounts;
}

sdk::ErrorCode LensToolCtrlr::GetAnnotationText(sdk::HostStringHandle* text) {
  *text = nullptr;
  if (sHostUi == nullptr) return sdk::kNoError;
  const RealPoint size = ClampLensSize(Params().areaSize);
  constexpr int32_t kDigits = 3;
  std::string joined;
  for (const Real length : {size.h, size.v}) {
    sdk::HostStringHandle formatted = nullptr;
    if (const sdk::ErrorCode error = sHostUi->formatLength(length, kDigits, &formatted)) return error;
    if (!joined.empty()) joined += ",  ";
    joined += TakeText(formatted);
  }
  return sUnicodeString->newFromUtf8(joined.c_str(), text);
}

KALEIDON4PanelCtrlr* CreateLensToolCtrlr() {
  auto* controller = new LensToolCtrlr();
  try {
    BindToolRecord<LensToolParams>(*controller, kLensRecordName, kLensPresetFile,
                                   SetDefaultLensToolParams);
    controller->view = new LensToolViewController(ToolPanelWindow(), controller);
    controller->AttachView();
  } catch (...) {
    delete controller;
    throw;
  }
  return controller;
}

void LensMakeAreaEllipse(RealPoint centre) {
  ToolDragState& drag = gGlobals->dragState;
  drag.feedbackArt = nullptr;
  const LensToolParams* record = Record();
  if (record == nullptr) return;
  const RealPoint size = ClampLensSize(record->areaSize);
  const Real a = size.h / 2, b = size.v / 2, ka = a * kEllipseHandle, kb = b * kEllipseHandle;
  const Real cx = centre.h, cy = centre.v;
  const PathSegment segments[4] = {
      {{cx, cy + b}, {cx - ka, cy + b}, {cx + ka, cy + b}, false},
      {{cx + a, cy}, {cx + a, cy + kb}, {cx + a, cy - kb}, false},
      {{cx, cy - b}, {cx + ka, cy - b}, {cx - ka, cy - b}, false},
      {{cx - a, cy}, {cx - a, cy - kb}, {cx - a, cy + kb}, false},
  };
  sdk::ArtHandle layer = nullptr, outline = nullptr;
  if (sLayer->getCurrentLayer(&layer) != sdk::kNoError ||
      sArt->newArt(sdk::kArtPath, sdk::kPlaceInsideOnTop, layer, &outline) != sdk::kNoError)
    return;
  if (sPath->setPathSegmentCount(outline, 4) != sdk::kNoError ||
      sPath->setPathSegments(outline, 0, 4, segments) != sdk::kNoError ||
      sPath->setPathClosed(outline, true) != sdk::kNoError) {
    sArt->disposeArt(outline);
    return;
  }
  // Only the outline's line shows, so that the art under the lens stays in view.
  sdk::PathStyle style;
  if (sPathStyle->getPathStyle(outline, &style) == sdk::kNoError) {
    style.fillPaint = false;
    style.strokePaint = true;
    sPathStyle->setPathStyle(outline, &style);
  }
  drag.feedbackArt = outline;
}

sdk::ErrorCode LensCollectTargets(sdk::ToolMessage& message) {
  if (const sdk::ErrorCode error = CollectDragTargets()) return error;
  ToolDragState& drag = gGlobals->dragState;
  gEntryValues.clear();
  MeasureTargets();
  drag.feedbackArt = nullptr;
  const LensToolParams* record = Record();
  if (drag.cursorId == kAltResizeCursorId || record == nullptr) {
    drag.toolCentre = message.cursor;
  } else {
    drag.toolCentre = CentreFromCorner(message.cursor, ClampLensSize(record->areaSize));
    LensMakeAreaEllipse(drag.toolCentre);
  }
  return sdk::kNoError;
}

sdk::ErrorCode LensToolMouseDrag(sdk::ToolMessage& message) {
  LensToolParams* record = Record();
  ToolDragState& drag = gGlobals->dragState;
  if (record == nullptr || drag.selectedArt == nullptr || drag.selectedArtCount < 2) return sdk::kNoError;
  // The outline of the press goes; after an applied step, taking it back removes its outline too.
  if (drag.dragPending != 0) {
    if (drag.feedbackArt != nullptr) sArt->disposeArt(drag.feedbackArt);
  } else {
    sUndo->undoChanges();
  }
  drag.feedbackArt = nullptr;
  const RealPoint cursor = message.cursor;
  drag.currentPoint = cursor;
  if ((message.modifiers & sdk::kModifierAlt) != 0) {
    RealPoint& centre = drag.toolCentre;
    Real w = 2 * std::fabs(centre.h - cursor.h), h = 2 * std::fabs(centre.v - cursor.v);
    if ((message.modifiers & sdk::kModifierShift) != 0) {
      if (w > h) {
        h = w;
        centre.v = cursor.v + w / 2;
      } else {
        w = h;
        centre.h = cursor.h - h / 2;
      }
      // A drag past the range of reals keeps the centre where it was.
      if (!std::isfinite(centre.h) || !std::isfinite(centre.v)) centre = drag.mouseDownPoint;
    }
    record->areaSize = ClampLensSize({w, h});
    drag.notifyAtMouseUp = 1;
    gGlobals->annotationRequested = 1;
    drag.cursorId = kAltResizeCursorId;
  } else {
    record->areaSize = ClampLensSize(record->areaSize);
    drag.toolCentre = CentreFromCorner(cursor, record->areaSize);
    drag.cursorId = kLensCursorId;
  }
  LensMakeAreaEllipse(drag.toolCentre);
  drag.resizeFeedback = 0;
  sUser->setCursor(drag.cursorId, gGlobals->cursorManager);
  if (IsNeutral(*record)) {
    FreeSegmentBuffer();
    return sdk::kNoError;
  }

  if (record->traceOn != 0 && record->traceMode == kTraceFollowDrag) {
    const int32_t before = gTrace.count;
    if (const sdk::ErrorCode error = SampleTrace(cursor, TraceInterval(*record))) return error;
    if (gTrace.count > before) gEntryValues.push_back(record->areaSize);
  }
  if (const sdk::ErrorCode error = EnsureSegmentBuffer()) return error;
  bool deformed = false;
  sdk::ErrorCode result = sdk::kNoError;
  if (record->lensType == kLensTone) {
    result = ToneWalk(*record, deformed);
  } else {
    const LensAmounts amounts = LensAmountsOf(*record);
    const LensSetup setup = SetUpLens(amounts);
    const bool measured = gTargetExtents.size() == static_cast<std::size_t>(drag.selectedArtCount);
    for (int32_t i = 0; i < drag.selectedArtCount && result == sdk::kNoError; ++i) {
      const sdk::ArtHandle art = drag.selectedArt[i];
      if (ArtTypeOf(art) != sdk::kArtPath) continue;
      // A path out of the lens's reach is selected whole, as a deformed one is.
      result = measured && LensPassesBy(drag, setup, gTargetExtents[static_cast<std::size_t>(i)])
                   ? sArt->setArtUserAttributes(art, sdk::kArtSelected, sdk::kArtFullySelected)
                   : LensDeformPath(drag, art, amounts);
      deformed = true;
    }
  }
  if (result != sdk::kNoError) {
    // The paths distorted so far are taken back by the next step.
    if (deformed) drag.dragPending = 0;
    return result;
  }
  EndDragStep(deformed);
  return sdk::kNoError;
}

sdk::ErrorCode LensToolMouseUp(sdk::ToolMessage& message) {
  LensToolParams* record = Record();
  ToolDragState& drag = gGlobals->dragState;
  if (drag.feedbackArt != nullptr) sArt->disposeArt(drag.feedbackArt);
  drag.feedbackArt = nullptr;
  sdk::ErrorCode result = sdk::kNoError;
  if (record != nullptr && drag.dragPending == 0 && drag.segmentBuffer != nullptr) {
    if ((message.modifiers & kModifierCancel) != 0) {
      sUndo->undoChanges();
    } else if (record->traceOn != 0 && AskToTrace()) {
      sUndo->undoChanges();
      if (!IsNeutral(*record)) result = MakeLensCopies(*record, (message.modifiers & sdk::kModifierCtrl) != 0);
    }
  }
  EndRelease();
  gEntryValues.clear();
  gTargetExtents = {};
  if (drag.notifyAtMouseUp != 0) {
    drag.notifyAtMouseUp = 0;
    sNotifier->notify(kInternalNotifier, const_cast<char*>(kToolSendData));
  }
  return result;
}

sdk::ErrorCode LensToolApplyToArt(sdk::ArtHandle art) {
  const LensToolParams* record = Record();
  if (record == nullptr) return sdk::kNoError;
  return DeformSelectedPaths(
      art, [&](sdk::ArtHandle path) { return LensDeformPath(gGlobals->dragState, path, LensAmountsOf(*record)); });
}

sdk::ErrorCode LensToolApplyToneToArt(sdk::ArtHandle root, sdk::ArtHandle art, const RealPoint* centre, bool several) {
  const LensToolParams* record = Record();
  if (record == nullptr) return sdk::kNoError;
  const bool topLevel = several ? ParentOf(art) == root : art == root;
  const bool perGroup = record->perGroup != 0;
  const int16_t type = ArtTypeOf(art);
  if (HoldsArt(type)) {
    RealPoint own;
    const RealPoint* passed = !perGroup ? nullptr : topLevel ? (BoundsCentre(art, own) ? &own : nullptr) : centre;
    sdk::ArtHandle parent = art;
    if (type == sdk::kArtPlugin)
      if (const sdk::ErrorCode error = sPluginGroup->getEditArt(art, &parent)) return error;
    for (sdk::ArtHandle child = FirstChildOf(parent); child != nullptr; child = NextSiblingOf(child))
      if (const sdk::ErrorCode error = LensToolApplyToneToArt(root, child, passed, several)) return error;
    return sdk::kNoError;
  }
  if (type != sdk::kArtPath || !IsSelectedArt(art)) return sdk::kNoError;
  RealPoint own;
  const RealPoint* scaleCentre = topLevel || !perGroup ? (BoundsCentre(art, own) ? &own : nullptr) : centre;
  return LensScaleSegments(gGlobals->dragState, art, scaleCentre, kLensTone, record->minSize,
                           ClampLensSize(record->areaSize));
}

}  // namespace kaleidon
