/*
 * Connects the generation panel's Apply, Release, Expand and live update to the shared life cycle
 * through the generation entry of the filter table. Loading parameters reads a live object's data
 * into the record currently bound.
 */
#include "filters/generation_pg_ctrlr.h"

#include "core/live_art.h"
#include "filters/generation_pg_view_controller.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"

namespace kaleidon {
namespace {

// Looked up on every call and dereferenced unchecked, so the table must hold a generation entry.
const PGFilter& Generation() { return *FindPGFilter(kPGGeneration); }

}  // namespace

sdk::ErrorCode GenerationPGCtrlr::LoadParamsFromArt(sdk::ArtHandle art) { return ReadLiveArtData(art, *currentRecord); }

void GenerationPGCtrlr::Apply() { ApplyPGFilter(Generation()); }
void GenerationPGCtrlr::Release() { ReleasePGFilter(Generation()); }
void GenerationPGCtrlr::Expand() { ExpandPGFilter(Generation()); }
void GenerationPGCtrlr::LiveUpdate() { LiveUpdatePGFilter(Generation()); }

PGCtrlr* CreateGenerationPGCtrlr(PGIndex index) {
  return BuildPGCtrlr<GenerationPGCtrlr, GenerationPGViewController>(index);
}

}  // namespace kaleidon
