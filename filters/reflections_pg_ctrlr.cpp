/*
 * Each panel command looks up the reflections entry of the filter table and hands it to the shared
 * life-cycle routine; loading a selected live object reads its stored data into the current
 * record.
 */
#include "filters/reflections_pg_ctrlr.h"

#include "core/live_art.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "filters/reflections_pg_view_controller.h"

namespace kaleidon {
namespace {

// Looked up on every call and dereferenced as it comes, so the table must hold a reflections
// entry.
const PGFilter& Reflections() { return *FindPGFilter(kPGReflections); }

}  // namespace

sdk::ErrorCode ReflectionsPGCtrlr::LoadParamsFromArt(sdk::ArtHandle art) { return ReadLiveArtData(art, *currentRecord); }

void ReflectionsPGCtrlr::Apply() { ApplyPGFilter(Reflections()); }
void ReflectionsPGCtrlr::Release() { ReleasePGFilter(Reflections()); }
void ReflectionsPGCtrlr::Expand() { ExpandPGFilter(Reflections()); }
void ReflectionsPGCtrlr::LiveUpdate() { LiveUpdatePGFilter(Reflections()); }

// Pairs the controller with its view type; the record and view are set up by BuildPGCtrlr.
PGCtrlr* CreateReflectionsPGCtrlr(PGIndex index) { return BuildPGCtrlr<ReflectionsPGCtrlr, ReflectionsPGViewController>(index); }

}  // namespace kaleidon
