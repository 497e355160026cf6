/*
 * Connects the explosion panel's commands to the shared life-cycle functions for the explosion's
 * filter-table entry, and reads a selected live object's stored parameters into the current
 * record.
 */
#include "filters/explosion_pg_ctrlr.h"

#include "core/live_art.h"
#include "filters/explosion_pg_view_controller.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"

namespace kaleidon {
namespace {

// Looked up on every call; the dereference requires kPGExplosion to be in the filter table.
const PGFilter& Explosion() { return *FindPGFilter(kPGExplosion); }

}  // namespace

sdk::ErrorCode ExplosionPGCtrlr::LoadParamsFromArt(sdk::ArtHandle art) { return ReadLiveArtData(art, *currentRecord); }

void ExplosionPGCtrlr::Apply() { ApplyPGFilter(Explosion()); }
void ExplosionPGCtrlr::Release() { ReleasePGFilter(Explosion()); }
void ExplosionPGCtrlr::Expand() { ExpandPGFilter(Explosion()); }
void ExplosionPGCtrlr::LiveUpdate() { LiveUpdatePGFilter(Explosion()); }

PGCtrlr* CreateExplosionPGCtrlr(PGIndex index) {
  return BuildPGCtrlr<ExplosionPGCtrlr, ExplosionPGViewController>(index);
}

}  // namespace kaleidon
