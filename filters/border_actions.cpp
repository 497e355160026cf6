/*
 * Records the border filter's parameters as a host action and replays them. Each row of the action
 * description is written or read in turn, with the step rows and the style's named choice handled
 * apart from the rest.
 */
#include "filters/border_actions.h"

#include <array>
#include <cstddef>

#include "core/pg_filters.h"
#include "filters/pg_actions.h"
#include "filters/pg_filter_table.h"
#include "presets/records/border.h"

namespace kaleidon {

namespace {

using R = BorderPGParams;

constexpr char kActionName[] = "KdN4_Border_Action";

constexpr std::array<const char*, 2> kStyleNames = {"外側", "内側"};

BorderPGParams& Block() { return *PGParamsAs<BorderPGParams>(); }
const ActionDescription& BorderAction() { return *FindPGAction(kActionBorder); }

// The rows with rules of their own: the steps, and the style's choice goes by name.
constexpr StepRows<R> kSteps{&R::stepMode, &R::stepCount, offsetof(R, stepMode), offsetof(R, stepCount),
                             kGivenStepCount};
constexpr bool IsStyle(const RecordKey& row) { return row.offset == offsetof(R, style); }

void Record(const R& b) {
  ActionRecording value;
  ForEachActionRow(BorderAction(), BorderParamKeys(), b.header, [&](const RecordKey& row) {
    if (kSteps.Record(value, row, b)) return;
    if (IsStyle(row)) {
      // Outside records as the first name; any other style value records as the second.
      value.Put(row, b.header, kStyleNames[b.style != kBorderOutside ? 1 : 0]);
    } else {
      value.Put(row, b.header);
    }
  });
  value.Record(kActionName);
}

void Play(const PlayedAction& value, R& b) {
  ForEachActionRow(BorderAction(), BorderParamKeys(), b.header, [&](const RecordKey& row) {
    // Step rows that the step helper has taken are not read a second time.
    if (!kSteps.Play(value, row, b)) value.Read(row, b.header);
  });
}

}  // namespace

sdk::ErrorCode BorderRecordAction() {
  return RecordWhileRecording([] { Record(Block()); });
}

sdk::ErrorCode BorderPlayAction(sdk::ActionParamsHandle parameters) {
  // The replay fills a copy, and on an error the function returns before the selection's live art
  // is touched.
  if (const sdk::ErrorCode error = PlayIntoCopy(Block(), [&](R& replayed) { Play(PlayedAction(parameters), replayed); }))
    return error;
  const PGFilter& border = *FindPGFilter(kPGBorder);
  // The selection's live border is released and then made anew from the selection with the
  // replayed parameters.
  ReleaseOrExpandLiveArt(border, LiveArtEnd::kRelease);
  MakeLiveArtFromSelection(border);
  return sdk::kNoError;
}

}  // namespace kaleidon
