#include "filters/neon_actions.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "core/host_call.h"
#include "core/pg_filters.h"
#include "filters/pg_actions.h"
#include "filters/pg_filter_table.h"
#include "presets/records/neon.h"
#include "suites/host_suites.h"

namespace kaleidon {

namespace {

using R = NeonPGParams;

constexpr char kActionName[] = "KdN4_Neon_Action";

constexpr std::array<const char*, 3> kAutomaticStepTexts = {"自動（高密度）", "自動（中密度）", "自動（低密度）"};

R& Block() { return *PGParamsAs<R>(); }
const ActionDescription& NeonAction() { return *FindPGAction(kActionNeon); }

// The rows with rules of their own: the step count goes as text, and the step style is read when
// it can be.
constexpr bool IsStepCount(const RecordKey& row) { return row.offset == offsetof(R, stepCount); }
constexpr bool IsStepStyle(const RecordKey& row) { return row.offset == offsetof(R, stepStyle); }

std::string StepText(const R& b) {
  if (b.stepStyle == kNeonGivenSteps) return std::to_string(b.stepCount);
  const int32_t automatic = std::clamp<int32_t>(b.stepStyle, kNeonHighDensity, kNeonLowDensity);
  return kAutomaticStepTexts[static_cast<std::size_t>(automatic)];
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
      // Its result is not looked at: a step style that cannot be read leaves the block's.
      static_cast<void>(FirstHostError([&] { value.Read(row, b.header); }));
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
