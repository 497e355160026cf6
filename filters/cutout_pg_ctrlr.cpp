/*
 * The cut-out controller hands the cut-out filter's table entry to the shared life-cycle calls for
 * each panel command. It also loads a selected live object's parameters into the edited record,
 * and records the cut-out action from that record's rows.
 */
#include "filters/cutout_pg_ctrlr.h"

#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/cutout_pg_view_controller.h"
#include "filters/pg_actions.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"

namespace kaleidon {
namespace {

// Looked up in the filter table on every call.
const PGFilter& Cutout() { return *FindPGFilter(kPGCutout); }

}  // namespace

sdk::ErrorCode CutoutPGCtrlr::LoadParamsFromArt(sdk::ArtHandle art) { return ReadLiveArtData(art, *currentRecord); }

void CutoutPGCtrlr::Apply() { ApplyPGFilter(Cutout()); }
void CutoutPGCtrlr::Release() { ReleasePGFilter(Cutout()); }
void CutoutPGCtrlr::Expand() { ExpandPGFilter(Cutout()); }
void CutoutPGCtrlr::LiveUpdate() { LiveUpdatePGFilter(Cutout()); }

PGCtrlr* CreateCutoutPGCtrlr(PGIndex index) { return BuildPGCtrlr<CutoutPGCtrlr, CutoutPGViewController>(index); }

sdk::ErrorCode CutoutRecordAction() {
  // The recording's own result is dropped, so the caller always gets kNoError.
  static_cast<void>(RecordWhileRecording([] {
    const CutoutPGParams& block = *PGParamsAs<CutoutPGParams>();
    ActionRecording value;
    ForEachActionRow(*FindPGAction(kActionCutout), CutoutParamKeys(), block.header,
                     [&](const RecordKey& row) { value.Put(row, block.header); });
    value.Record(FindPGAction(kActionCutout)->name);
  }));
  return sdk::kNoError;
}

}  // namespace kaleidon
