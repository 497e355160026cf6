/*
 * Each panel command looks up the shadow entry of the filter table and passes it to the shared
 * life-cycle routine; loading reads a live object's stored data into the current record.
 */
#include "filters/shadow_pg_ctrlr.h"

#include "core/live_art.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "filters/shadow_pg_view_controller.h"

namespace kaleidon {
namespace {

// Looked up on every call and dereferenced as it comes, so the table must hold a shadow entry.
const PGFilter& Shadow() { return *FindPGFilter(kPGShadow); }

}  // namespace

sdk::ErrorCode ShadowPGCtrlr::LoadParamsFromArt(sdk::ArtHandle art) { return ReadLiveArtData(art, *currentRecord); }

void ShadowPGCtrlr::Apply() { ApplyPGFilter(Shadow()); }
void ShadowPGCtrlr::Release() { ReleasePGFilter(Shadow()); }
void ShadowPGCtrlr::Expand() { ExpandPGFilter(Shadow()); }
void ShadowPGCtrlr::LiveUpdate() { LiveUpdatePGFilter(Shadow()); }

PGCtrlr* CreateShadowPGCtrlr(PGIndex index) { return BuildPGCtrlr<ShadowPGCtrlr, ShadowPGViewController>(index); }

}  // namespace kaleidon
