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

namespace kaleidon {
namespace {

constexpr PGFilter kFilters[] = {
    {kPGBorder, true, true, SourceCopy::kInsideNewGroup, BorderGenerateArt, BorderRecordAction},
    {kPGCircle, false, true, SourceCopy::kBelowSourceEachArt, CircleGenerateArt, CircleRecordAction,
     SeedLiveObjectRecord<CirclePGParams>},
    {kPGCutout, false, false, SourceCopy::kBelowSource, CutoutGenerateArt, CutoutRecordAction},
    {kPGEmboss, false, false, SourceCopy::kBelowSource, EmbossGenerateArt, EmbossRecordAction},
    {kPGExplosion, false, true, SourceCopy::kBelowSourceEachArt, ExplosionGenerateArt, ExplosionRecordAction,
     SeedLiveObjectRecord<ExplosionPGParams>},
    {kPGFrame, false, true, SourceCopy::kBelowSourceEachArt, FrameGenerateArt, FrameRecordAction,
     SeedLiveObjectRecord<FramePGParams>},
    {kPGGalaxy, false, true, SourceCopy::kBelowSourceEachArt, GalaxyGenerateArt, GalaxyRecordAction,
     SeedLiveObjectRecord<GalaxyPGParams>},
    {kPGGeneration, false, true, SourceCopy::kBelowSourceEachArt, GenerationGenerateArt, GenerationRecordAction},
    {kPGNeon, false, true, SourceCopy::kBelowSource, NeonGenerateArt, NeonRecordAction},
    {kPGReflections, false, true, SourceCopy::kKeptInsideNewGroup, ReflectionsGenerateArt, ReflectionsRecordAction},
    {kPGShadow, true, true, SourceCopy::kBelowSource, DropShadowGenerateArt, DropShadowRecordAction, nullptr, true},
    {kPGTiling, false, true, SourceCopy::kBelowSourceEachArt, TilingGenerateArt},
    {kPG3DPath, false, true, SourceCopy::kKeptInsideNewGroup, _3DTransGenerateArt},
    {kPGTrail, false, true, SourceCopy::kBelowSourceEachArt, TrailGenerateArt, nullptr, nullptr, false, nullptr, true},
    {kPGSymbolPath, false, true, SourceCopy::kKeptInsideNewGroup, MetaBrushGenerateArt, nullptr, SeedMetaBrushRecord,
     false, MetaBrushMadeLiveObject},
};

}  // namespace

const PGFilter* FindPGFilter(PGIndex index) {
  for (const PGFilter& filter : kFilters)
    if (filter.index == index) return &filter;
  return nullptr;
}

}  // namespace kaleidon
