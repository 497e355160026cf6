/*
 * Records an Apply of the generation filter as an action. It walks the filter's action rows over
 * the generation block and puts each value in turn, writing the stacking as one of two words and
 * the feed in the form of its unit. Nothing is recorded unless the host is recording.
 */
#include "filters/generation_actions.h"

#include <cstddef>

#include "core/pg_filters.h"
#include "filters/pg_actions.h"
#include "presets/records/generation.h"

namespace kaleidon {
namespace {

constexpr char kActionName[] = "KdN4_Generation_Action";

void Record(const GenerationPGParams& b) {
  ActionRecording value;
  ForEachActionRow(*FindPGAction(kActionGeneration), GenerationParamKeys(), b.header, [&](const RecordKey& row) {
    // Rows are matched by their field offset within the block.
    if (row.offset == offsetof(GenerationPGParams, stacking)) {
      value.Put(row, b.header, b.stacking == 0 ? "上積み" : "下積み");
    } else if (row.offset == offsetof(GenerationPGParams, feed)) {
      // In percent of the source's width, or in points, by the unit.
      RecordKey feed = row;
      feed.shown = b.feedUnit == kRelativeFeed ? Shown::kPercent : Shown::kPoints;
      value.Put(feed, b.header);
    } else {
      value.Put(row, b.header);
    }
  });
  // All rows are gathered first and then recorded under the action's name in one call.
  value.Record(kActionName);
}

}  // namespace

sdk::ErrorCode GenerationRecordAction() {
  return RecordWhileRecording([] { Record(*PGParamsAs<GenerationPGParams>()); });
}

}  // namespace kaleidon
