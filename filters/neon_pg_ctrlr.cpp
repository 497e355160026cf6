/*
 * Connects the neon panel's Apply, Release, Expand and live update to the shared path-generator
 * life cycle, passing the neon entry of the filter table. It also reads a live object's stored
 * parameters into the current record.
 */
#include "filters/neon_pg_ctrlr.h"

#include "core/live_art.h"
#include "filters/neon_pg_view_controller.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"

namespace kaleidon {
namespace {

const PGFilter& Neon() { return *FindPGFilter(kPGNeon); }

}  // namespace

sdk::ErrorCode NeonPGCtrlr::LoadParamsFromArt(sdk::ArtHandle art) { return ReadLiveArtData(art, *currentRecord); }

void NeonPGCtrlr::Apply() { ApplyPGFilter(Neon()); }
void NeonPGCtrlr::Release() { ReleasePGFilter(Neon()); }
void NeonPGCtrlr::Expand() { ExpandPGFilter(Neon()); }
void NeonPGCtrlr::LiveUpdate() { LiveUpdatePGFilter(Neon()); }

PGCtrlr* CreateNeonPGCtrlr(PGIndex index) { return BuildPGCtrlr<NeonPGCtrlr, NeonPGViewController>(index); }

}  // namespace kaleidon
