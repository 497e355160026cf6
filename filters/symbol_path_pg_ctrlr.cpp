/*
 * Connects the symbol path controller to the shared live-object life cycle. Each panel action
 * looks up the symbol path filter's table entry and passes it to the common routine, except Apply,
 * which goes through the symbol path's own Apply and its symbol list.
 */
#include "filters/symbol_path_pg_ctrlr.h"

#include "core/live_art.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"
#include "filters/symbol_path_live_art.h"
#include "filters/symbol_path_pg_view_controller.h"

namespace kaleidon {
namespace {

const PGFilter& SymbolPath() { return *FindPGFilter(kPGSymbolPath); }

}  // namespace

// Reads the selected live object's stored parameters into the block this controller edits.
sdk::ErrorCode MetaBrushPGCtrlr::LoadParamsFromArt(sdk::ArtHandle art) { return ReadLiveArtData(art, *currentRecord); }

void MetaBrushPGCtrlr::Apply() { MetaBrushApply(SymbolPath()); }
void MetaBrushPGCtrlr::Release() { ReleasePGFilter(SymbolPath()); }
void MetaBrushPGCtrlr::Expand() { ExpandPGFilter(SymbolPath()); }
void MetaBrushPGCtrlr::LiveUpdate() { LiveUpdatePGFilter(SymbolPath()); }

PGCtrlr* CreateMetaBrushPGCtrlr(PGIndex index) {
  return BuildPGCtrlr<MetaBrushPGCtrlr, MetaBrushPGViewController>(index);
}

}  // namespace kaleidon
