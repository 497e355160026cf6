/*
 * The circle controller hands the circle filter's table entry to the shared life-cycle calls for
 * each panel command, and loads a selected live object's stored parameters into the record the
 * panel edits.
 */
#include "filters/circle_pg_ctrlr.h"

#include "core/live_art.h"
#include "filters/circle_pg_view_controller.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"

namespace kaleidon {
namespace {

// Looked up in the filter table on every call.
const PGFilter& Circle() { return *FindPGFilter(kPGCircle); }

}  // namespace

sdk::ErrorCode CirclePGCtrlr::LoadParamsFromArt(sdk::ArtHandle art) { return ReadLiveArtData(art, *currentRecord); }

void CirclePGCtrlr::Apply() { ApplyPGFilter(Circle()); }
void CirclePGCtrlr::Release() { ReleasePGFilter(Circle()); }
void CirclePGCtrlr::Expand() { ExpandPGFilter(Circle()); }
void CirclePGCtrlr::LiveUpdate() { LiveUpdatePGFilter(Circle()); }

PGCtrlr* CreateCirclePGCtrlr(PGIndex index) { return BuildPGCtrlr<CirclePGCtrlr, CirclePGViewController>(index); }

}  // namespace kaleidon
