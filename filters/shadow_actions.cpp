#include "filters/shadow_actions.h"

#include "core/host_call.h"
#include "core/pg_filters.h"
#include "filters/pg_actions.h"
#include "presets/records/shadow.h"
#include "suites/host_suites.h"

namespace kaleidon {

sdk::ErrorCode DropShadowRecordAction() {
  if (sActionManager == nullptr) return sdk::kNoError;
  return FirstHostError([] {
    bool recording = false;
    sdk::check(sActionManager->inRecordMode(&recording));
    if (!recording) return;
    const ParamsHeader& record = PGParamsAs<ShadowPGParams>()->header;
    ActionRecording value;
    ForEachActionRow(*FindPGAction(kActionShadow), ShadowParamKeys(), record,
                     [&](const RecordKey& row) { value.Put(row, record); });
    value.Record("KdN4_DropShadow_Action");
  });
}

}  // namespace kaleidon
