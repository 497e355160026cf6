/*
 * Connects the galaxy panel's Apply, Release, Expand and live update to the shared life cycle
 * through the galaxy entry of the filter table. Loading parameters reads a live object's data into
 * the record currently bound.
 */
#include "filters/galaxy_pg_ctrlr.h"

#include "core/live_art.h"
#include "filters/galaxy_pg_view_controller.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"

namespace kaleidon {
namespace {

// Looked up on every call and dereferenced unchecked, so the table must hold a galaxy entry.
const PGFilter& Galaxy() { return *FindPGFilter(kPGGalaxy); }

}  // namespace

sdk::ErrorCode GalaxyPGCtrlr::LoadParamsFromArt(sdk::ArtHandle art) { return ReadLiveArtData(art, *currentRecord); }

void GalaxyPGCtrlr::Apply() { ApplyPGFilter(Galaxy()); }
void GalaxyPGCtrlr::Release() { ReleasePGFilter(Galaxy()); }
void GalaxyPGCtrlr::Expand() { ExpandPGFilter(Galaxy()); }
void GalaxyPGCtrlr::LiveUpdate() { LiveUpdatePGFilter(Galaxy()); }

PGCtrlr* CreateGalaxyPGCtrlr(PGIndex index) {
  return BuildPGCtrlr<GalaxyPGCtrlr, GalaxyPGViewController>(index);
}

}  // namespace kaleidon
