/*
 * Records the shadow block as an action: each row of the shadow action table is taken from the
 * block's header and put into one recording under the action's name.
 */
#include "filters/shadow_actions.h"

#include "core/pg_filters.h"
#include "filters/pg_actions.h"
#include "presets/records/shadow.h"

namespace kaleidon {

sdk::ErrorCode DropShadowRecordAction() {
  return RecordWhileRecording([] {
    const ParamsHeader& record = PGParamsAs<ShadowPGParams>()->header;
    ActionRecording value;
    // Only the rows that the shadow action entry lists are recorded.
    ForEachActionRow(*FindPGAction(kActionShadow), ShadowParamKeys(), record,
                     [&](const RecordKey& row) { value.Put(row, record); });
    value.Record("KdN4_DropShadow_Action");
  });
}

}  // namespace kaleidon
