// The live 3D path filter's live objects and the drag of the live 3D rotate tool. Unlike the other
// filters, Apply makes one live object for the whole selection: the selected art goes into one
// wrapper group, tagged so that release can unwrap it, and a failure takes back everything the
// action did. The record the panel, the live objects and the rotate tool share is the 3D path
// block of `pgParams`.
#pragma once

#include <cstdint>

#include "filters/pg_life_cycle.h"
#include "platform/sdk/messages.h"

namespace kaleidon {

struct _3DTFilterParams;

// The live 3D path object the rotate tool works on: the last one prepared by
// _3DTransSyncSelection(kPrepareRotateTool); null when none was.
extern sdk::ArtHandle rotateTargetArt;

// Wraps the eligible selected art (fully selected groups and compound paths, paths that do not
// clip, text frames; from entry 1 of the selected-art list, layer groups at its head choosing where
// the wrapper goes) into one wrapper group inside one new live object of the 3D path group, with
// the current 3D record stored on it; the live object is selected, as the art it holds was. A
// live object of another filter shows the foreign-live-object warning;
// then, and on any failure or with nothing to wrap, every change of the current host transaction
// is taken back. Always 0.
sdk::ErrorCode _3DTransMakeLiveArtFromSelection();

enum class Sync3D {
  kStore = 0,              // the panel's live update: the current record onto each live object
  kPrepareRotateTool = 1,  // the rotate tool's press: a live object's record, working set and target
};
// Walks the selected live 3D path objects (from entry 1). kStore writes the current 3D record onto
// each, keeping the undo step as the panel's scroll code asks. kPrepareRotateTool reads each one's
// record into the current record, reads a converted copy of its source into the engine's working
// set and makes it `rotateTargetArt`; the last one stays. The first host error ends the walk (and
// clears the target) and is answered.
sdk::ErrorCode _3DTransSyncSelection(Sync3D mode);

// The 3D path's generator in the shared life cycle: the copy of the source, kept as the result,
// is rendered in place through the record.
sdk::ErrorCode _3DTransGenerateArt(const GenerationTarget& target, _3DTFilterParams& record);
// Regenerates one live 3D path object; while a tool drag draws its annotation, nothing (0).
sdk::ErrorCode _3DTransRegenerateLiveArt(sdk::ArtHandle art);

// Whether the rotate tool turns the angles after the deformation (X, Y, Z) rather than those
// before it: the record has both stages and the panel's stage is the later one.
bool TurnsAfterDeformation(const _3DTFilterParams& record);

// One drag step of the live 3D rotate tool on `rotateTargetArt` (without one: nothing but the end
// of the pending first step). With Alt the deformation origin follows the cursor and the guide
// cross moves with it; otherwise half the cursor's movement in view pixels turns the record's
// angles (degrees): vertical movement x, horizontal y, with Shift z (X, Y, Z after the
// deformation), an angle beyond ±360 starting again at 0. The working set's preview paths are
// then recomputed; an engine error is shown and the drag goes on. Always 0.
sdk::ErrorCode Drag3DRotateTool(sdk::ToolMessage& message);

}  // namespace kaleidon
