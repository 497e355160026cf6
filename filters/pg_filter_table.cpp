#include "filters/pg_filter_table.h"

#include "filters/border_actions.h"
#include "filters/border_generator.h"
#include "filters/cutout_generator.h"
#include "filters/cutout_pg_ctrlr.h"
#include "filters/emboss_generator.h"
#include "filters/emboss_pg_ctrlr.h"
#include "filters/neon_actions.h"
#include "filters/neon_generator.h"
#include "filters/path3d_live_art.h"
#include "filters/reflections_actions.h"
#include "filters/reflections_generator.h"
#include "filters/shadow_actions.h"
#include "filters/shadow_generator.h"

namespace kaleidon {
namespace {

constexpr PGFilter kFilters[] = {
    {kPGBorder, true, true, SourceCopy::kInsideNewGroup, BorderGenerateArt, BorderRecordAction},
    {kPGCircle, false, true, SourceCopy::kBelowSourceEachArt, nullptr},
    {kPGCutout, false, false, SourceCopy::kBelowSource, CutoutGenerateArt, CutoutRecordAction},
    {kPGEmboss, false, false, SourceCopy::kBelowSource, EmbossGenerateArt, EmbossRecordAction},
    {kPGExplosion, false, true, SourceCopy::kBelowSourceEachArt, nullptr},
    {kPGFrame, false, true, SourceCopy::kBelowSourceEachArt, nullptr},
    {kPGGalaxy, false, true, SourceCopy::kBelowSourceEachArt, nullptr},
    {kPGGeneration, false, true, SourceCopy::kBelowSourceEachArt, nullptr},
    {kPGNeon, false, true, SourceCopy::kBelowSource, NeonGenerateArt, NeonRecordAction},
    {kPGReflections, false, true, SourceCopy::kKeptInsideNewGroup, ReflectionsGenerateArt, ReflectionsRecordAction},
    {kPGShadow, true, true, SourceCopy::kBelowSource, DropShadowGenerateArt, DropShadowRecordAction, true},
    {kPG3DPath, false, true, SourceCopy::kKeptInsideNewGroup, _3DTransGenerateArt},
};

}  // namespace

const PGFilter* FindPGFilter(PGIndex index) {
  for (const PGFilter& filter : kFilters)
    if (filter.index == index) return &filter;
  return nullptr;
}

}  // namespace kaleidon
