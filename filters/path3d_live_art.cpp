#include "filters/path3d_live_art.h"

#include <cmath>

#include "core/alerts.h"
#include "core/art_access.h"
#include "core/host_call.h"
#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/pg_filter_table.h"
#include "geometry/path_engine_3d.h"
#include "geometry/rotate_guide_3d.h"
#include "suites/host_suites.h"

namespace kaleidon {

sdk::ArtHandle rotateTargetArt = nullptr;

namespace {

constexpr double kDegreesPerPixel = 0.5;
constexpr double kFullTurn = 360;

const PGFilter& Path3D() { return *FindPGFilter(kPG3DPath); }
_3DTFilterParams& Current3DRecord() { return *PGParamsAs<_3DTFilterParams>(); }
sdk::PluginGroupHandle Path3DGroup() { return gGlobals->groupHandles[kPG3DPath]; }

bool HasExtent(const sdk::RealRect& bounds) { return bounds.left != bounds.right || bounds.top != bounds.bottom; }

// Disposes of the art when it goes; `disposed` tells whether the host did.
class Disposal {
 public:
  explicit Disposal(sdk::ArtHandle& art) : art_(art) {}
  ~Disposal() { Dispose(); }
  Disposal(const Disposal&) = delete;
  Disposal& operator=(const Disposal&) = delete;
  bool Dispose() {
    if (art_ != nullptr) {
      disposed_ = sArt->disposeArt(art_) == sdk::kNoError;
      art_ = nullptr;
    }
    return disposed_;
  }

 private:
  sdk::ArtHandle& art_;
  bool disposed_ = false;
};

// What the walk of _3DTransMakeLiveArtFromSelection ended with.
enum class MakeOutcome { kMade, kNothingSelected, kTakeBack };

MakeOutcome WrapSelection() {
  const SelectedArt selection;
  if (selection.count() < 2) return MakeOutcome::kNothingSelected;
  // The wrapper goes into the last of the layers that head the list, else into entry 0's.
  int32_t i = 1;
  sdk::ArtHandle container = selection[0];
  while (i < selection.count() && ArtTypeOf(selection[i]) == sdk::kArtGroup && IsLayerGroup(selection[i])) {
    container = selection[i++];
  }
  if (i == selection.count()) return MakeOutcome::kNothingSelected;
  sdk::ArtHandle wrapper = nullptr;
  sdk::check(sArt->newArt(sdk::kArtGroup, sdk::kPlaceInsideOnTop, container, &wrapper));
  sdk::check(sTag->setTag(wrapper, kWrapperTagName, kWrapperTagType, kWrapperTagValue));

  int32_t moved = 0;
  for (; i < selection.count(); ++i) {
    const sdk::ArtHandle art = selection[i];
    switch (ArtTypeOf(art)) {
      case sdk::kArtGroup:
      case sdk::kArtCompoundPath: {
        // One that is only partly selected stays; its selected art comes after it.
        if (IsLayerGroup(art) || !sArt->validArt(art, false) || !IsFullySelected(art)) continue;
        // Its descendants follow it in the list and go with it.
        const sdk::ErrorCode counted = CountArtInGroup(Path3D(), art, i);
        if (counted == kForeignLiveObjectInside) ShowForeignLiveObjectWarning();
        if (counted != sdk::kNoError) return MakeOutcome::kTakeBack;
        break;
      }
      case sdk::kArtPath:
        if (IsClippingPath(art)) continue;
        break;
      case sdk::kArtPlugin:
        if (PluginGroupOf(art) == Path3DGroup()) continue;
        ShowForeignLiveObjectWarning();
        return MakeOutcome::kTakeBack;
      case sdk::kArtTextFrame:
        break;
      default:
        continue;
    }
    sdk::check(sArt->reorderArt(art, sdk::kPlaceInsideOnBottom, wrapper));
    ++moved;
  }
  if (moved == 0) return MakeOutcome::kTakeBack;

  sdk::ArtHandle live = nullptr;
  sdk::check(sArt->newArt(sdk::kArtPlugin, sdk::kPlaceAbove, wrapper, &live));
  sdk::check(sPluginGroup->setArtPluginGroup(live, Path3DGroup()));
  gGlobals->editPG = kPG3DPath;
  sdk::check(WriteLiveArtData(live, Current3DRecord().header));
  SetAndClearLocked(wrapper);
  sdk::ArtHandle editGroup = nullptr;
  sdk::check(sPluginGroup->getEditArt(live, &editGroup));
  sdk::check(sArt->reorderArt(wrapper, sdk::kPlaceInsideOnBottom, editGroup));
  // The wrapper holds selected art only: the live object is selected, as it was.
  sdk::check(sArt->setArtUserAttributes(live, sdk::kArtSelected, sdk::kArtFullySelected));
  return MakeOutcome::kMade;
}

// The rotate tool's preparation for one live object: its record becomes the current one, and a
// converted copy of its source, read into the working set, gives the bounds the drag turns about.
void PrepareRotateTarget(sdk::ArtHandle art, _3DTFilterParams& record) {
  PathsInfo3D& paths = gGlobals->paths3D;
  sdk::check(ReadLiveArtData(art, record.header));
  Setup3DTransform(record, paths);
  sdk::ArtHandle editGroup = nullptr;
  sdk::check(sPluginGroup->getEditArt(art, &editGroup));
  sdk::ArtHandle copy = nullptr;
  sdk::check(sArt->duplicateArt(FirstChildOf(editGroup), sdk::kPlaceAbove, art, &copy));
  Disposal disposal(copy);
  if (sArtConverter != nullptr) sdk::check(sArtConverter->convertArt(&copy));
  {
    ArtHandleList list;
    sdk::RealRect bounds;
    // A source the engine cannot read leaves no working set; the press still picks the object.
    bool read = CollectPathsAndBounds(copy, list, bounds) == sdk::kNoError && HasExtent(bounds);
    if (read) {
      paths.bounds = bounds;
      read = Build3DPathsInfo(list, paths) == sdk::kNoError;
    }
    if (read) {
      Set3DBounds(record, bounds);
      Update3DOriginOffset(record);
    } else {
      Free3DPathsInfo(paths);
    }
  }
  rotateTargetArt = disposal.Dispose() ? art : nullptr;
}

sdk::RealPoint DeformationOrigin(const _3DTFilterParams& record) {
  return {record.boundsCentre.h + record.originOffset.h, record.boundsCentre.v + record.originOffset.v};
}

// Turns one of the record's angles by the drag step (dx, dy) in degrees and rebuilds its matrix.
void TurnAngles(_3DTFilterParams& record, double dx, double dy, bool aboutZ) {
  const bool afterDeformation = TurnsAfterDeformation(record);
  double* angles = afterDeformation ? record.outputAngles : record.inputAngles;
  double* radians = afterDeformation ? record.outputAnglesRad : record.inputAnglesRad;
  int axis = 0;
  double turn = -dy;
  if (aboutZ) {
    axis = 2;
    turn = std::fabs(dx) > std::fabs(dy) ? dx : dy;
  } else if (std::fabs(dx) > std::fabs(dy)) {
    axis = 1;
    turn = dx;
  }
  angles[axis] += turn;
  if (angles[axis] < -kFullTurn || angles[axis] > kFullTurn) angles[axis] = 0;
  radians[axis] = sRealMath->degreesToRadians(angles[axis]);
  BuildRotationXYZ(afterDeformation ? record.outputMatrix : record.inputMatrix, radians[0], radians[1], radians[2]);
}

}  // namespace

bool TurnsAfterDeformation(const _3DTFilterParams& record) {
  return record.stage != 0 && gGlobals->current3DStage != 0;
}

sdk::ErrorCode _3DTransMakeLiveArtFromSelection() {
  // A host error leaves the outcome at taking everything back.
  MakeOutcome outcome = MakeOutcome::kTakeBack;
  FirstHostError([&] { outcome = WrapSelection(); });
  // The wrapper and every art moved into it go again, with whatever else the action did.
  if (outcome == MakeOutcome::kTakeBack) sUndo->undoChanges();
  return sdk::kNoError;
}

sdk::ErrorCode _3DTransSyncSelection(Sync3D mode) {
  _3DTFilterParams& record = Current3DRecord();
  const sdk::ErrorCode error = FirstHostError([&] {
    const SelectedArt selection;
    for (int32_t i = 1; i < selection.count(); ++i) {
      const sdk::ArtHandle art = selection[i];
      if (!IsPluginArtOf(art, Path3DGroup())) continue;
      gGlobals->editPG = kPG3DPath;
      if (mode == Sync3D::kStore) {
        sdk::check(StoreParamsInLiveArt(Path3D(), art, record.header));
      } else {
        PrepareRotateTarget(art, record);
      }
    }
  });
  if (error != sdk::kNoError && mode == Sync3D::kPrepareRotateTool) rotateTargetArt = nullptr;
  return error;
}

sdk::ErrorCode _3DTransGenerateArt(const GenerationTarget& target, _3DTFilterParams& record) {
  // The render takes its bounds from the source's paths.
  Setup3DTransform(record, PathsInfo3D{});
  return Render3DPaths(target.source, record);
}

sdk::ErrorCode _3DTransRegenerateLiveArt(sdk::ArtHandle art) {
  // While the rotate tool drags, its preview stands for the object; the mouse up rebuilds it.
  if (gGlobals->annotationRequested != 0) return sdk::kNoError;
  return RegenerateLiveArt(Path3D(), art);
}

sdk::ErrorCode Drag3DRotateTool(sdk::ToolMessage& message) {
  ToolDragState& drag = gGlobals->dragState;
  if (rotateTargetArt == nullptr) {
    drag.dragPending = 0;
    return sdk::kNoError;
  }
  _3DTFilterParams& record = Current3DRecord();
  const sdk::RealPoint cursor = message.cursor;
  const auto replaceGuide = [&] {
    Build3DRotateGuide(rotateTargetArt, DeformationOrigin(record), drag.feedbackArt);
  };
  if ((message.modifiers & sdk::kModifierAlt) != 0) {
    Update3DOffsetFromDrag(record, cursor);
    drag.notifyAtMouseUp = 1;
    // The guide of the previous step goes with the rest of that step.
    if (drag.dragPending == 0) {
      sUndo->undoChanges();
    } else if (drag.feedbackArt != nullptr) {
      sArt->disposeArt(drag.feedbackArt);
    }
    replaceGuide();
  } else {
    sdk::IntPoint now;
    sdk::IntPoint before;
    if (sDocumentView->artworkPointToViewPoint(nullptr, &cursor, &now) == sdk::kNoError &&
        sDocumentView->artworkPointToViewPoint(nullptr, &drag.toolCentre, &before) == sdk::kNoError) {
      if (drag.dragPending != 0) {
        if (drag.feedbackArt != nullptr) sArt->disposeArt(drag.feedbackArt);
        replaceGuide();
      }
      TurnAngles(record, (now.h - before.h) * kDegreesPerPixel, (now.v - before.v) * kDegreesPerPixel,
                 (message.modifiers & sdk::kModifierShift) != 0);
    }
  }
  drag.toolCentre = cursor;
  if (const sdk::ErrorCode error = Transform3DByType(record, gGlobals->paths3D, record.style)) {
    FirstHostError([&] { ShowErrorAlert(error); });
  }
  drag.dragPending = 0;
  return sdk::kNoError;
}

}  // namespace kaleidon
