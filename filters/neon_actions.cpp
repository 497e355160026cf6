/*
 * Records and replays the neon filter's action. Both directions walk the rows of the action's
 * description over the neon block. The step rows go to kSteps, which applies their own rules, and
 * every other row is put or read as it stands. A replay fills a copy of the block. It then
 * releases the neon live objects in the selection and makes new live neon from the selection.
 */
#include "filters/neon_actions.h"

#include <cstddef>

#include "core/pg_filters.h"
#include "filters/pg_actions.h"
#include "filters/pg_filter_table.h"
#include "presets/records/neon.h"

namespace kaleidon {

namespace {

using R = NeonPGParams;

constexpr char kActionName[] = "KdN4_Neon_Action";

R& Block() { return *PGParamsAs<R>(); }
const ActionDescription& NeonAction() { return *FindPGAction(kActionNeon); }

// The rows with rules of their own: the steps.
constexpr StepRows<R> kSteps{&R::stepStyle, &R::stepCount, offsetof(R, stepStyle), offsetof(R, stepCount),
                             kNeonGivenSteps};

void Record(const R& b) {
  ActionRecording value;
  // kSteps.Record returns false for rows that are not its own, and only those rows fall through to
  // the plain Put.
  ForEachActionRow(NeonAction(), NeonParamKeys(), b.header, [&](const RecordKey& row) {
    if (!kSteps.Record(value, row, b)) value.Put(row, b.header);
  });
  value.Record(kActionName);
}

void Play(const PlayedAction& value, R& b) {
  ForEachActionRow(NeonAction(), NeonParamKeys(), b.header, [&](const RecordKey& row) {
    if (!kSteps.Play(value, row, b)) value.Read(row, b.header);
  });
}

}  // namespace

sdk::ErrorCode NeonRecordAction() {
  return RecordWhileRecording([] { Record(Block()); });
}

sdk::ErrorCode NeonPlayAction(sdk::ActionParamsHandle parameters) {
  // An error while reading the action returns here, before any live art is released or made.
  if (const sdk::ErrorCode error = PlayIntoCopy(Block(), [&](R& replayed) { Play(PlayedAction(parameters), replayed); }))
    return error;
  const PGFilter& neon = *FindPGFilter(kPGNeon);
  // Existing live neon is released before the new live art is made from the selection.
  if (const sdk::ErrorCode error = ReleaseOrExpandLiveArt(neon, LiveArtEnd::kRelease)) return error;
  return MakeLiveArtFromSelection(neon);
}

}  // namespace kaleidon
