/*
 * Binds the border panel's commands to the shared live-object life cycle. Apply, Release, Expand
 * and live update each pass the border's filter entry to the matching generic routine, and loading
 * reads a live object's data into the current record.
 */
#include "filters/border_pg_ctrlr.h"

#include "core/live_art.h"
#include "filters/border_pg_view_controller.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"

namespace kaleidon {
namespace {

// Looked up again on each call and dereferenced unchecked, so the filter table has to hold
// kPGBorder.
const PGFilter& Border() { return *FindPGFilter(kPGBorder); }

}  // namespace

sdk::ErrorCode BorderPGCtrlr::LoadParamsFromArt(sdk::ArtHandle art) { return ReadLiveArtData(art, *currentRecord); }

void BorderPGCtrlr::Apply() { ApplyPGFilter(Border()); }
void BorderPGCtrlr::Release() { ReleasePGFilter(Border()); }
void BorderPGCtrlr::Expand() { ExpandPGFilter(Border()); }
void BorderPGCtrlr::LiveUpdate() { LiveUpdatePGFilter(Border()); }

PGCtrlr* CreateBorderPGCtrlr(PGIndex index) { return BuildPGCtrlr<BorderPGCtrlr, BorderPGViewController>(index); }

}  // namespace kaleidon
