#include "filters/neon_actions.h"

#include <cstddef>
#include <string>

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

// The rows with rules of their own: the step count goes as text, and the step style is read when
// it can be.
constexpr bool IsStepCount(const RecordKey& row) { return row.offset == offsetof(R, stepCount); }
constexpr bool IsStepStyle(const RecordKey& row) { return row.offset == offsetof(R, stepStyle); }

std::string StepText(const R& b) {
  return b.stepStyle == kNeonGivenSteps ? std::to_string(b.stepCount) : AutomaticStepsText(b.stepStyle);
}

void Record(const R& b) {
  ActionRecording value;
  ForEachActionRow(NeonAction(), NeonParamKeys(), b.header, [&](const RecordKey& row) {
    if (IsStepCount(row))
      value.PutText(row.action, StepText(b));
    else
      value.Put(row, b.header);
  });
  value.Record(kActionName);
}

void Play(const PlayedAction& value, R& b) {
  ForEachActionRow(NeonAction(), NeonParamKeys(), b.header, [&](const RecordKey& row) {
    if (IsStepStyle(row)) {
      value.ReadIfReadable(row, b.header);
    } else if (IsStepCount(row)) {
      b.stepCount = b.stepStyle == kNeonGivenSteps ? ParseStepCountText(value.Text(row.action), row)
                                                   : static_cast<int32_t>(*row.byDefault);
    } else {
      value.Read(row, b.header);
    }
  });
}

}  // namespace

sdk::ErrorCode NeonRecordAction() {
  return RecordWhileRecording([] { Record(Block()); });
}

sdk::ErrorCode NeonPlayAction(sdk::ActionParamsHandle parameters) {
  if (const sdk::ErrorCode error = PlayIntoCopy(Block(), [&](R& replayed) { Play(PlayedAction(parameters), replayed); }))
    return error;
  const PGFilter& neon = *FindPGFilter(kPGNeon);
  if (const sdk::ErrorCode error = ReleaseOrExpandLiveArt(neon, LiveArtEnd::kRelease)) return error;
  return MakeLiveArtFromSelection(neon);
}

}  // namespace kaleidon
