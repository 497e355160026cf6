/*
 * Holds one constant description for each path-generator filter and looks it up by index. Each
 * entry tells the live-art life cycle how to treat the selection and the source: whether legacy
 * text inside a group blocks it, whether the source is locked, and where the generator's working
 * copy of the source goes. It also names the hooks to call: the generator, the action recorder,
 * the record seeder applied before live data is written, and a hook run once a live object is
 * made. Members an entry leaves out stay null or false, and the life-cycle code checks each hook
 * before calling it.
 */
#include "filters/pg_filter_table.h"

#include <cstddef>

#include "filters/border_actions.h"
#include "filters/border_generator.h"
#include "filters/circle_actions.h"
#include "filters/circle_generator.h"
#include "filters/cutout_generator.h"
#include "filters/cutout_pg_ctrlr.h"
#include "filters/emboss_generator.h"
#include "filters/emboss_pg_ctrlr.h"
#include "filters/explosion_actions.h"
#include "filters/explosion_generator.h"
#include "filters/frame_actions.h"
#include "filters/frame_generator.h"
#include "filters/galaxy_generator.h"
#include "filters/generation_actions.h"
#include "filters/generation_generator.h"
#include "filters/neon_actions.h"
#include "filters/neon_generator.h"
#include "filters/path3d_live_art.h"
#include "filters/reflections_actions.h"
#include "filters/reflections_generator.h"
#include "filters/shadow_actions.h"
#include "filters/shadow_generator.h"
#include "filters/symbol_path_live_art.h"
#include "filters/tiling_generator.h"
#include "filters/trail_generator.h"
#include "presets/records/path3d.h"

namespace kaleidon {
namespace {

// Border and shadow alone skip groups holding legacy text, and after such a group shadow also
// passes over every later group; trail instead cancels the whole Apply when legacy text is
// selected. Cut-out and emboss leave their source unlocked. Reflections, 3D path and symbol path
// keep the converted copy in the result, while border disposes its copy after use. Circle,
// explosion, frame and galaxy seed records through SeedLiveObjectRecord, and symbol path through
// its own seeder and madeLiveObject hook. Tiling, 3D path, trail and symbol path have no
// recordAction, so Apply records nothing for them.
constexpr PGFilter kFilters[] = {
    {.index = kPGBorder, .skipsLegacyText = true, .locksSource = true, .sourceCopy = SourceCopy::kInsideNewGroup,
     .generate = OnRecord<BorderGenerateArt>, .recordAction = BorderRecordAction},
    {.index = kPGCircle, .skipsLegacyText = false, .locksSource = true, .sourceCopy = SourceCopy::kBelowSourceEachArt,
     .generate = OnRecord<CircleGenerateArt>, .recordAction = CircleRecordAction,
     .seedRecord = OnRecord<SeedLiveObjectRecord<CirclePGParams>>},
    {.index = kPGCutout, .skipsLegacyText = false, .locksSource = false, .sourceCopy = SourceCopy::kBelowSource,
     .generate = OnRecord<CutoutGenerateArt>, .recordAction = CutoutRecordAction},
    {.index = kPGEmboss, .skipsLegacyText = false, .locksSource = false, .sourceCopy = SourceCopy::kBelowSource,
     .generate = OnRecord<EmbossGenerateArt>, .recordAction = EmbossRecordAction},
    {.index = kPGExplosion, .skipsLegacyText = false, .locksSource = true,
     .sourceCopy = SourceCopy::kBelowSourceEachArt, .generate = OnRecord<ExplosionGenerateArt>,
     .recordAction = ExplosionRecordAction, .seedRecord = OnRecord<SeedLiveObjectRecord<ExplosionPGParams>>},
    {.index = kPGFrame, .skipsLegacyText = false, .locksSource = true, .sourceCopy = SourceCopy::kBelowSourceEachArt,
     .generate = OnRecord<FrameGenerateArt>, .recordAction = FrameRecordAction,
     .seedRecord = OnRecord<SeedLiveObjectRecord<FramePGParams>>},
    {.index = kPGGalaxy, .skipsLegacyText = false, .locksSource = true, .sourceCopy = SourceCopy::kBelowSourceEachArt,
     .generate = OnRecord<GalaxyGenerateArt>, .recordAction = GalaxyRecordAction,
     .seedRecord = OnRecord<SeedLiveObjectRecord<GalaxyPGParams>>},
    {.index = kPGGeneration, .skipsLegacyText = false, .locksSource = true,
     .sourceCopy = SourceCopy::kBelowSourceEachArt, .generate = OnRecord<GenerationGenerateArt>,
     .recordAction = GenerationRecordAction},
    {.index = kPGNeon, .skipsLegacyText = false, .locksSource = true, .sourceCopy = SourceCopy::kBelowSource,
     .generate = OnRecord<NeonGenerateArt>, .recordAction = NeonRecordAction},
    {.index = kPGReflections, .skipsLegacyText = false, .locksSource = true,
     .sourceCopy = SourceCopy::kKeptInsideNewGroup, .generate = OnRecord<ReflectionsGenerateArt>,
     .recordAction = ReflectionsRecordAction},
    {.index = kPGShadow, .skipsLegacyText = true, .locksSource = true, .sourceCopy = SourceCopy::kBelowSource,
     .generate = OnRecord<DropShadowGenerateArt>, .recordAction = DropShadowRecordAction,
     .legacyTextPassesOverLaterGroups = true},
    {.index = kPGTiling, .skipsLegacyText = false, .locksSource = true, .sourceCopy = SourceCopy::kBelowSourceEachArt,
     .generate = OnRecord<TilingGenerateArt>},
    {.index = kPG3DPath, .skipsLegacyText = false, .locksSource = true, .sourceCopy = SourceCopy::kKeptInsideNewGroup,
     .generate = OnRecord<_3DTransGenerateArt>},
    {.index = kPGTrail, .skipsLegacyText = false, .locksSource = true, .sourceCopy = SourceCopy::kBelowSourceEachArt,
     .generate = OnRecord<TrailGenerateArt>, .legacyTextStopsApply = true},
    {.index = kPGSymbolPath, .skipsLegacyText = false, .locksSource = true,
     .sourceCopy = SourceCopy::kKeptInsideNewGroup, .generate = OnRecord<MetaBrushGenerateArt>,
     .seedRecord = OnRecord<SeedMetaBrushRecord>, .madeLiveObject = MetaBrushMadeLiveObject},
};

}  // namespace

// Searches the table linearly in its order and returns the first entry with that index; an index
// without an entry gives null.
const PGFilter* FindPGFilter(PGIndex index) {
  for (const PGFilter& filter : kFilters)
    if (filter.index == index) return &filter;
  return nullptr;
}

}  // namespace kaleidon
