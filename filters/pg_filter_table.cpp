#include "filters/pg_filter_table.h"

#include "filters/border_actions.h"
#include "filters/border_generator.h"
#include "filters/explosion_actions.h"
#include "filters/explosion_generator.h"
#include "filters/galaxy_generator.h"
#include "filters/generation_actions.h"
#include "filters/generation_generator.h"
#include "filters/path3d_live_art.h"

namespace kaleidon {
namespace {

constexpr PGFilter kFilters[] = {
    {kPGBorder, true, true, SourceCopy::kInsideNewGroup, BorderGenerateArt, BorderRecordAction},
    {kPGCircle, false, true, SourceCopy::kBelowSourceEachArt, nullptr},
    {kPGCutout, false, false, SourceCopy::kBelowSource, nullptr},
    {kPGEmboss, false, false, SourceCopy::kBelowSource, nullptr},
    {kPGExplosion, false, true, SourceCopy::kBelowSourceEachArt, ExplosionGenerateArt, ExplosionRecordAction,
     SeedLiveObjectRecord<ExplosionPGParams>},
    {kPGFrame, false, true, SourceCopy::kBelowSourceEachArt, nullptr},
    {kPGGalaxy, false, true, SourceCopy::kBelowSourceEachArt, GalaxyGenerateArt, GalaxyRecordAction,
     SeedLiveObjectRecord<GalaxyPGParams>},
    {kPGGeneration, false, true, SourceCopy::kBelowSourceEachArt, GenerationGenerateArt, GenerationRecordAction},
    {kPGNeon, false, true, SourceCopy::kBelowSource, nullptr},
    {kPGReflections, false, true, SourceCopy::kKeptInsideNewGroup, nullptr},
    {kPGShadow, true, true, SourceCopy::kBelowSourceEachArt, nullptr},
    {kPG3DPath, false, true, SourceCopy::kKeptInsideNewGroup, _3DTransGenerateArt},
};

}  // namespace

const PGFilter* FindPGFilter(PGIndex index) {
  for (const PGFilter& filter : kFilters)
    if (filter.index == index) return &filter;
  return nullptr;
}

}  // namespace kaleidon
