/*
 * The emboss controller hands the emboss filter's table entry to the shared life-cycle calls for
 * each panel command. It also loads a selected live object's parameters into the edited record,
 * and records the emboss action with the style given by name.
 */
#include "filters/emboss_pg_ctrlr.h"

#include <array>

#include "core/live_art.h"
#include "core/pg_filters.h"
#include "filters/emboss_generator.h"
#include "filters/emboss_pg_view_controller.h"
#include "filters/pg_actions.h"
#include "filters/pg_filter_table.h"
#include "filters/pg_life_cycle.h"

namespace kaleidon {
namespace {

const PGFilter& Emboss() { return *FindPGFilter(kPGEmboss); }

// The recorded names of the styles, by `style`.
constexpr std::array<const char*, 3> kStyleNames = {"通常", "明部のみ", "暗部のみ"};

}  // namespace

sdk::ErrorCode EmbossPGCtrlr::LoadParamsFromArt(sdk::ArtHandle art) { return ReadLiveArtData(art, *currentRecord); }

void EmbossPGCtrlr::Apply() { ApplyPGFilter(Emboss()); }
void EmbossPGCtrlr::Release() { ReleasePGFilter(Emboss()); }
void EmbossPGCtrlr::Expand() { ExpandPGFilter(Emboss()); }
void EmbossPGCtrlr::LiveUpdate() { LiveUpdatePGFilter(Emboss()); }

PGCtrlr* CreateEmbossPGCtrlr(PGIndex index) { return BuildPGCtrlr<EmbossPGCtrlr, EmbossPGViewController>(index); }

sdk::ErrorCode EmbossRecordAction() {
  // The error from RecordWhileRecording is passed back to the caller.
  return RecordWhileRecording([] {
    const EmbossPGParams& block = *PGParamsAs<EmbossPGParams>();
    // A style outside the list makes what the normal style makes, and is named so.
    const bool listed = block.style >= 0 && static_cast<std::size_t>(block.style) < kStyleNames.size();
    const char* styleName = kStyleNames[listed ? static_cast<std::size_t>(block.style) : 0];
    ActionRecording value;
    ForEachActionRow(*FindPGAction(kActionEmboss), EmbossParamKeys(), block.header,
                     [&](const RecordKey& row) { value.Put(row, block.header, styleName); });
    value.Record(FindPGAction(kActionEmboss)->name);
  });
}

}  // namespace kaleidon
