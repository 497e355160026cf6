#include "filters/pg_filter_table.h"

#include <cstddef>

#include "filters/border_actions.h"
#include "filters/border_generator.h"
#include "filters/circle_actions.h"
#include "filters/circle_generator.h"
#include "filters/frame_actions.h"
#include "filters/frame_generator.h"
#include "filters/path3d_live_art.h"

namespace kaleidon {
namespace {

constexpr PGFilter kFilters[] = {
    {kPGBorder, true, true, SourceCopy::kInsideNewGroup, BorderGenerateArt, BorderRecordAction},
    {kPGCircle, false, true, SourceCopy::kBelowSourceEachArt, CircleGenerateArt, CircleRecordAction,
     SeedFields{offsetof(CirclePGParams, reproduceRandom), offsetof(CirclePGParams, seed)}},
    {kPGCutout, false, false, SourceCopy::kBelowSource, nullptr},
    {kPGEmboss, false, false, SourceCopy::kBelowSource, nullptr},
    {kPGExplosion, false, true, SourceCopy::kBelowSourceEachArt, nullptr},
    {kPGFrame, false, true, SourceCopy::kBelowSourceEachArt, FrameGenerateArt, FrameRecordAction,
     SeedFields{offsetof(FramePGParams, reproduceRandom), offsetof(FramePGParams, seed)}},
    {kPGGalaxy, false, true, SourceCopy::kBelowSourceEachArt, nullptr},
    {kPGGeneration, false, true, SourceCopy::kBelowSourceEachArt, nullptr},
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
